// Layouts: containers for widgets. A layout takes no touches (unless its touch is switched on),
// is anchored at (0, 0), and can clip its children to its content box.
//
// An absolute layout leaves its children where they are put. A vertical layout stacks them from
// its top down, a horizontal one from its left rightwards; a child's gravity centres it across.
#pragma once

#include "Engine/Widgets/Widget.h"

#include <memory>

namespace eng {

class Layout : public Widget {
public:
    enum class Type { Absolute, Vertical, Horizontal };
    using Gravity = LayoutGravity;

    static std::shared_ptr<Layout> create();
    /// A vertical or horizontal box.
    static std::shared_ptr<Layout> createBox(Type type);
    Layout();

    void setLayoutType(Type type) { type_ = type; }
    Type layoutType() const { return type_; }
    /// Clips the children to the content box.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    /// Places the children now (done before every drawing as well).
    void doLayout();

    void visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) override;

protected:
    bool clipsAway(Vec2 worldPoint) const override;

private:
    Type type_ = Type::Absolute;
    bool clipping_ = false;
};

} // namespace eng
