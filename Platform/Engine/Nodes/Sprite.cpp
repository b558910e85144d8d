/*
 * Turns a file, an atlas frame or a part of a texture into one textured quad. The ways of choosing
 * an image all end in the setSpriteFrame overload that takes a pointer, which keeps the frame and
 * the content size in step. Drawing first asks contentQuad for the geometry and then passes it to
 * drawArea, the same pair a progress bar uses with a cut between them.
 */
#include "Engine/Nodes/Sprite.h"

#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Texture.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto s = std::make_shared<Sprite>();
    s->setSpriteFrame(frameName);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto s = std::make_shared<Sprite>();
    s->setSpriteFrame(std::move(frame));
    return s;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->originalSize : Size{});
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    auto frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) Missing::report("frame", frameName);
    setSpriteFrame(frame);
    return frame != nullptr;
}

bool Sprite::setTexture(const std::string& file) {
    std::shared_ptr<Texture> texture;
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (!path.empty()) texture = TextureCache::instance().load(path);
    if (!texture) {
        Missing::report("file", file);
        // The empty pointer is written with its type because a bare nullptr could convert to the
        // parameter of either overload.
        setSpriteFrame(std::shared_ptr<SpriteFrame>());
        return false;
    }
    setSpriteFrame(SpriteFrame::wholeTexture(texture));
    return true;
}

void Sprite::setTextureRect(const Rect& pixelRect) {
    if (!frame_ || !frame_->texture) return;
    // The frame is copied before it is changed, since other holders of the same shared frame would
    // otherwise see the new rectangle. The trim offset is cleared because the chosen part now
    // fills the whole content box.
    auto frame = std::make_shared<SpriteFrame>(*frame_);
    frame->pixelRect = pixelRect;
    frame->originalSize = pixelRect.size / frame->scale;
    frame->offset = {};
    setSpriteFrame(frame);
}

// An 80 by 40 pixel frame at scale 2 is 40 by 20 points. In a 60 by 30 box with offset (5, 0) its
// centre is (35, 15), so area spans x 15 to 55 and y 5 to 25. On false, area and uv must not be
// used.
bool Sprite::contentQuad(Rect& area, Rect& uv) const {
    if (!frame_ || !frame_->texture || frame_->scale <= 0) return false;
    const SpriteFrame& f = *frame_;
    const Size trimmed = f.pixelRect.size / f.scale;
    const Size box = contentSize();
    const Vec2 centre{box.width / 2 + f.offset.x, box.height / 2 + f.offset.y};
    area = Rect{centre.x - trimmed.width / 2, centre.y - trimmed.height / 2, trimmed.width, trimmed.height};
    const float tw = static_cast<float>(f.texture->pixelWidth());
    const float th = static_cast<float>(f.texture->pixelHeight());
    if (tw <= 0 || th <= 0) return false;
    // uv's origin is the image's top left; the area's is its bottom left.
    uv = Rect{f.pixelRect.minX() / tw, f.pixelRect.maxY() / th, f.pixelRect.size.width / tw,
              -f.pixelRect.size.height / th};
    return true;
}

// Requires a frame with a texture, as frame_ is dereferenced unchecked; callers go through
// contentQuad first.
void Sprite::drawArea(Renderer& renderer, const Affine& world, const DrawContext& context, const Rect& area,
                      const Rect& uv) const {
    const Color4B c = premultipliedColor(context.color, context.opacity / 255.0f);
    const Size box = contentSize();
    Quad q;
    const float xs[2] = {area.minX(), area.maxX()};
    const float ys[2] = {area.minY(), area.maxY()};
    const float us[2] = {uv.minX(), uv.maxX()};
    // The height of uv is negative, so the second value lies above the first in the image; adding
    // it directly keeps that direction.
    const float vs[2] = {uv.minY(), uv.minY() + uv.size.height};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks left or right and bit 1 bottom or top, giving bottom left, bottom
        // right, top left, top right.
        const int ix = i & 1, iy = i >> 1;
        Vec2 p{xs[ix], ys[iy]};
        // Only the position is mirrored, about the middle of the content box rather than of the
        // image, so a trimmed frame's offset is mirrored as well.
        if (flipX_) p.x = box.width - p.x;
        q.v[i] = Vertex{world.apply(p), c, {us[ix], vs[iy]}};
    }
    renderer.drawQuad(frame_->texture.get(), blend_, q);
}

void Sprite::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    Rect area, uv;
    if (contentQuad(area, uv)) drawArea(renderer, world, context, area, uv);
}

} // namespace eng
