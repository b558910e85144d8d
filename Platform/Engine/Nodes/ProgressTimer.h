// A bar that shows part of a sprite: a progress timer of the horizontal or vertical bar kind.
//
// The bar shows `percentage` (0 to 100) of the sprite's image. The midpoint says where the bar
// grows from (0, y: from the left; 1, y: from the right; 0.5: from the middle outwards) and the
// change rate which axes the percentage applies to ((1, 0): horizontally only; the other axis
// then shows whole). Anchored at its middle, as large as the sprite.
#pragma once

#include "Engine/Nodes/Sprite.h"

#include <memory>

namespace eng {

class ProgressTimer : public Node {
public:
    /// A bar over `sprite` (null: an empty bar). Percentage 0, midpoint (0, 0), rate (1, 0).
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    ProgressTimer();

    /// Clamped to 0..100.
    void setPercentage(float percentage);
    float percentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 barChangeRate() const { return rate_; }
    Sprite* sprite() const { return sprite_.get(); }

    /// The part of the content box that shows now, in content coordinates.
    Rect shownArea() const;
    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
};

} // namespace eng
