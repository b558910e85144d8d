/*
 * Shows part of a sprite by cutting the quad the sprite would draw and handing the remainder back
 * to the sprite to render. The percentage, midpoint and rate are only stored by the setters; the
 * visible rectangle is worked out afresh at each draw.
 */
#include "Engine/Nodes/ProgressTimer.h"

#include <algorithm>

namespace eng {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto bar = std::make_shared<ProgressTimer>();
    bar->sprite_ = std::move(sprite);
    if (bar->sprite_) bar->setContentSize(bar->sprite_->contentSize());
    return bar;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

// At 25 percent with rate (1, 0), midpoint (0.5, 0) and a width of 200, shareX is 0.25 and x0 is
// 0.5 * 0.75 = 0.375, so x runs from 75 to 125 while the full height shows.
Rect ProgressTimer::shownArea() const {
    const float alpha = percentage_ / 100.0f;
    const Size s = contentSize();
    // Along each axis the shown share is alpha where the rate is 1 and all of it where it is 0.
    const float shareX = std::clamp(rate_.x * alpha + (1 - rate_.x), 0.0f, 1.0f);
    const float shareY = std::clamp(rate_.y * alpha + (1 - rate_.y), 0.0f, 1.0f);
    const float x0 = std::clamp(midpoint_.x, 0.0f, 1.0f) * (1 - shareX);
    const float y0 = std::clamp(midpoint_.y, 0.0f, 1.0f) * (1 - shareY);
    return {x0 * s.width, y0 * s.height, shareX * s.width, shareY * s.height};
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    if (!sprite_ || percentage_ <= 0) return;
    Rect area, uv;
    if (!sprite_->contentQuad(area, uv)) return;
    // The sprite's content box is the bar's; cut the image's quad to the shown part.
    const Rect cut = area.intersection(shownArea());
    // Besides skipping an empty cut, this guarantees that area has a width and height above zero,
    // which the divisions in mapU and mapV need.
    if (cut.size.width <= 0 || cut.size.height <= 0) return;
    auto mapU = [&](float x) { return uv.minX() + (x - area.minX()) / area.size.width * uv.size.width; };
    auto mapV = [&](float y) { return uv.minY() + (y - area.minY()) / area.size.height * uv.size.height; };
    const Rect cutUv{mapU(cut.minX()), mapV(cut.minY()), mapU(cut.maxX()) - mapU(cut.minX()),
                     mapV(cut.maxY()) - mapV(cut.minY())};
    DrawContext c = context;
    const DrawContext spriteOwn{sprite_->opacity(), sprite_->color()};
    c.opacity = static_cast<uint8_t>(c.opacity * spriteOwn.opacity / 255);
    sprite_->drawArea(renderer, world, c, cut, cutUv);
}

} // namespace eng
