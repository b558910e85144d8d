// Sprites: a node that shows one image, a whole file or a named frame of an atlas.
//
// A sprite is anchored at its middle. Its content size is the frame's untrimmed size in points;
// a trimmed frame is drawn at its offset inside that box, so sprites line up as if untrimmed.
// A sprite whose image is missing has the size zero, draws nothing, and the miss is reported
// once (see Base/Missing.h).
#pragma once

#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <string>

namespace eng {

class Sprite : public Node {
public:
    /// A sprite with no image (it draws nothing until it is given one).
    static std::shared_ptr<Sprite> create();
    /// The image file `file`, looked up along the search paths; one pixel a point.
    static std::shared_ptr<Sprite> create(const std::string& file);
    /// The frame of that name from the loaded atlases ("btn_home.png").
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    Sprite();

    /// Shows another frame; the content size becomes the frame's untrimmed size. Null shows nothing.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    /// Shows the named atlas frame (a miss is reported and shows nothing). Returns false on a miss.
    bool setSpriteFrame(const std::string& frameName);
    /// Shows an image file (a miss is reported and shows nothing). Returns false on a miss.
    bool setTexture(const std::string& file);
    const std::shared_ptr<SpriteFrame>& spriteFrame() const { return frame_; }
    /// Shows only a part of the current texture: `pixelRect` in texture pixels, origin top left.
    /// The content size follows it.
    void setTextureRect(const Rect& pixelRect);

    /// Mirrors the image left to right inside the content box.
    void setFlippedX(bool on) { flipX_ = on; }
    bool isFlippedX() const { return flipX_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode blendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

    /// The quad this sprite draws, in its content coordinates with texture coordinates, or false
    /// when it shows nothing. Progress bars cut it.
    bool contentQuad(Rect& area, Rect& uv) const;
    /// Sends a part of the content as a quad: `area` in content coordinates, `uv` matching it.
    void drawArea(Renderer& renderer, const Affine& world, const DrawContext& context, const Rect& area,
                  const Rect& uv) const;

private:
    std::shared_ptr<SpriteFrame> frame_;
    BlendMode blend_ = BlendMode::Normal;
    bool flipX_ = false;
};

} // namespace eng
