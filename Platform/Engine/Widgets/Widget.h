// Widgets: nodes that take touches themselves. Buttons, layouts and the paged view derive from
// Widget.
//
// A widget with touch on takes a touch that begins inside it (the hit test follows the whole
// transform and any clipping ancestor) when it and all its ancestors are visible and it is
// enabled; opacity does not matter. With swallowing on (the default) nobody behind hears the
// touch. A touch that is lifted inside the widget is a click, unless the press was lost on the
// way: the widget or an ancestor was hidden, switched off or removed, or something that takes
// touches opened over it (the dispatcher's rule). Callbacks are stored by value and receive the
// widget as the sender.
#pragma once

#include "Engine/Input/EventListener.h"
#include "Engine/Scene/Node.h"

#include <functional>
#include <memory>

namespace eng {

class PageView;

/// How a vertical or horizontal layout centres a widget across its direction.
enum class LayoutGravity { None, CenterHorizontal, CenterVertical };

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using ClickCallback = std::function<void(Node* sender)>;
    using TouchCallback = std::function<void(Node* sender, TouchEventType)>;

    Widget();

    /// A disabled widget shows its disabled look and takes no touch; switching it off ends the
    /// press it holds without a click.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// A widget with touch off lets every touch through; switching it off ends the press it holds
    /// without a click.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const;
    /// Called with the widget when a press is released inside it.
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
    /// Called at every stage of a touch the widget took.
    void addTouchEventListener(TouchCallback callback) { touch_ = std::move(callback); }
    /// True while a touch holds the widget down inside it.
    bool isHighlighted() const { return highlighted_; }

    /// True when the world point lies inside the widget's content box (under its whole transform)
    /// and inside every clipping ancestor.
    virtual bool hitTest(Vec2 worldPoint) const;
    /// True when a touch beginning at the world point now would be taken: touch on, enabled,
    /// inside, and not in a paged view that keeps its buttons' touches. It acts on nothing.
    virtual bool takesTouchAt(Vec2 worldPoint) const;
    /// Ends the press without a click (a paged view does this when a swipe starts on the widget).
    void cancelPress();

    /// Where a vertical or horizontal layout places this widget across its direction.
    void setLayoutGravity(LayoutGravity gravity) { gravity_ = gravity; }
    LayoutGravity layoutGravity() const { return gravity_; }

    /// The point where the current touch began and where it is now, in world points.
    Vec2 touchBeganPosition() const { return began_; }
    Vec2 touchMovePosition() const { return moved_; }

    void onExit() override;

protected:
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    /// Look changes; the base does nothing.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// True when the area this widget may be touched in clips to `worldPoint` (for clipping parents).
    virtual bool clipsAway(Vec2 worldPoint) const { return false; }
    /// The paged view this widget lies in, if any.
    PageView* enclosingPageView() const;
    void setHighlighted(bool on);

private:
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    ClickCallback click_;
    TouchCallback touch_;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool pressing_ = false;
    Vec2 began_, moved_;
    LayoutGravity gravity_ = LayoutGravity::None;
};

} // namespace eng
