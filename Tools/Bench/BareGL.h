// The baseline a frame is measured against: the same quads as a captured frame (same textures,
// blend modes, clips and vertices, in the same runs) sent from a vertex buffer filled once, with
// nothing but the GL calls a draw needs.
//
// Construction and every call need the captured frame's GL context current; the textures named
// by the runs must outlive this object.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Renderer.h"

#include <vector>

namespace bench {

class BareQuads {
public:
    /// Uploads the quads. `viewport` is in framebuffer pixels and `visible` in design points, as
    /// the renderer's frame had them.
    BareQuads(const std::vector<eng::Quad>& quads, const std::vector<eng::DrawBatch>& batches, int framebufferWidth,
              int framebufferHeight, const eng::Rect& viewport, const eng::Rect& visible);
    ~BareQuads();
    BareQuads(const BareQuads&) = delete;
    BareQuads& operator=(const BareQuads&) = delete;

    /// Clears and draws the whole frame; the caller finishes it.
    void draw() const;
    /// Draw calls that draw() makes.
    int drawCalls() const { return static_cast<int>(batches_.size()); }

private:
    std::vector<eng::DrawBatch> batches_;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int transform_ = -1;
    int framebufferWidth_, framebufferHeight_;
    eng::Rect viewport_, visible_;
};

} // namespace bench
