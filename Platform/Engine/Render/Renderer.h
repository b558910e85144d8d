// The batching renderer. Nodes hand it quads in world coordinates (design points); it maps
// them to the viewport, groups quads that share texture, blend mode and clip, and issues as few
// OpenGL ES 2 draw calls as it can from one vertex buffer.
//
// The caller's order is the z order, and the picture is always the one that drawing the quads in
// that order gives. To save draw calls a quad joins the latest earlier run of its texture, blend
// and clip when the bounding box of no quad in a later run overlaps its own; a quad that overlaps
// something in between starts a run of its own and stays in its place. Colours are
// premultiplied by alpha, as textures are, so a tint with opacity is (r*a, g*a, b*a, a).
//
// One renderer exists per GL context. Construction and every call need that context current.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/TexturePages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

/// How a quad's premultiplied colour is combined with what is already drawn.
enum class BlendMode : uint8_t {
    Normal,   // source over: ONE, ONE_MINUS_SRC_ALPHA
    Additive, // light: ONE, ONE (the source's alpha still scales its colour)
    Multiply, // DST_COLOR, ONE_MINUS_SRC_ALPHA
    Screen,   // ONE, ONE_MINUS_SRC_COLOR
};

/// One corner of a quad.
struct Vertex {
    Vec2 position; // world, design points
    Color4B color; // premultiplied by alpha
    Vec2 uv;       // texture coordinates, 0..1, v down the image
};

/// A quad: corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex v[4];
};

struct FrameStats {
    int drawCalls = 0;
    int quads = 0;
};

/// A run of queued quads that share texture, blend mode and clip, in the order they came: one draw
/// call (or more, past 16384 quads).
struct DrawBatch {
    unsigned texture = 0; // the GL texture name
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0; // scissor, framebuffer pixels, when clipped
    int firstQuad = 0;
    int quadCount = 0;
};

/// A straight colour and an opacity (0..1) as the premultiplied colour a vertex carries.
Color4B premultipliedColor(Color3B color, float opacity);

class Renderer {
public:
    /// Compiles the shader and makes the buffers and the white texture.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame: clears the whole framebuffer to opaque black (the letterbox bars) and maps
    /// the design rectangle `visible` (in points) onto `viewport` (in framebuffer pixels, origin
    /// bottom left).
    void beginFrame(int framebufferWidth, int framebufferHeight, const Rect& viewport, const Rect& visible);
    /// Queues a quad. A null texture draws the colour alone (the white texture). A quad whose four
    /// colours are all zero, or whose bounding box lies outside the visible rectangle, would change
    /// no pixel and is dropped. The texture must live until endFrame().
    void drawQuad(const Texture* texture, BlendMode blend, const Quad& quad);
    /// Restricts drawing to a rectangle in world points, intersected with any enclosing clip.
    /// Clips that are still pushed at endFrame() are dropped.
    void pushClip(const Rect& worldRect);
    void popClip();
    /// Sends what is queued. The frame's counts are then in stats().
    void endFrame();
    /// Counts of the last finished frame.
    const FrameStats& stats() const { return last_; }
    /// The quads of the last finished frame in the order they were sent (run after run), and their
    /// runs, kept until the next beginFrame(): a tool can replay exactly what the frame sent.
    const std::vector<Quad>& lastQuads() const;
    const std::vector<DrawBatch>& lastBatches() const;
    /// Pixels of the whole framebuffer after endFrame(), rows top to bottom. The screen is opaque,
    /// so alpha reads as 255.
    Image readPixels() const;

    /// Pixels per design point in the current frame.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    /// A 1x1 opaque white texture, for colour layers and untextured quads.
    const Texture* whiteTexture() const;
    /// The shared pages that small images made at run time (labels' text) go into, so that their
    /// quads share a texture. They live as long as the renderer.
    TexturePages& pages();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats current_;
    FrameStats last_;
    float pixelsPerPoint_ = 1;
};

} // namespace eng
