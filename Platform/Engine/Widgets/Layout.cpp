/*
 * Stacks a layout's children along one axis and clips them to its box. visit() runs doLayout()
 * before anything is drawn, so a child's changed size or scale takes effect in the same drawing.
 * With clipping on, clipsAway() tests points against the same content box that visit() pushes as
 * the clip.
 */
#include "Engine/Widgets/Layout.h"

#include "Engine/Render/Renderer.h"

namespace eng {

std::shared_ptr<Layout> Layout::create() {
    return std::make_shared<Layout>();
}

std::shared_ptr<Layout> Layout::createBox(Type type) {
    auto layout = std::make_shared<Layout>();
    layout->setLayoutType(type);
    return layout;
}

Layout::Layout() {
    setTouchEnabled(false);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void Layout::doLayout() {
    if (type_ == Type::Absolute) return;
    const Size box = contentSize();
    float cursor = type_ == Type::Vertical ? box.height : 0;
    // A hidden child keeps its place, since visibility is not looked at.
    for (const auto& child : children()) {
        const Size s = child->contentSize();
        const Vec2 ap = child->anchorPointInPoints();
        const float w = s.width * child->scaleX();
        const float h = s.height * child->scaleY();
        const Vec2 apScaled{ap.x * child->scaleX(), ap.y * child->scaleY()};
        // Only widgets carry a gravity; another kind of node is placed as with None.
        const auto* w_ = dynamic_cast<const Widget*>(child.get());
        const Gravity g = w_ ? w_->layoutGravity() : Gravity::None;
        Vec2 p;
        if (type_ == Type::Vertical) {
            // In a box 100 high, children 30 and 20 high get their lower edges at 70 and 50.
            cursor -= h;
            p = {g == Gravity::CenterHorizontal ? (box.width - w) / 2 : 0, cursor};
        } else {
            // Without centring, a child of a horizontal box lines up with the top edge.
            p = {cursor, g == Gravity::CenterVertical ? (box.height - h) / 2 : box.height - h};
            cursor += w;
        }
        // p is the child's lower left corner, but a position names the anchor point, hence the
        // added scaled anchor.
        child->setPosition(p + apScaled);
    }
}

bool Layout::clipsAway(Vec2 worldPoint) const {
    return clipping_ && !Rect{{0, 0}, contentSize()}.contains(convertToNodeSpace(worldPoint));
}

void Layout::visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) {
    if (!isVisible()) return;
    doLayout();
    if (!clipping_) {
        Widget::visit(renderer, parentWorld, parentContext);
        return;
    }
    const Affine world = parentWorld * nodeToParentTransform();
    const Size s = contentSize();
    renderer.pushClip(world.apply(Rect{0, 0, s.width, s.height}));
    Widget::visit(renderer, parentWorld, parentContext);
    renderer.popClip();
}

} // namespace eng
