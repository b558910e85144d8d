/*
 * Turns touches from the dispatcher into presses, look changes and callbacks. The listener
 * forwards each stage to a virtual handler, and takesTouchAt decides whether a press may start. An
 * enclosing paged view hears each stage before the touch callback and may end the press there, so
 * the handlers look at pressing_ again afterwards. pressing_ means a touch is held, while
 * highlighted_ means it is held inside the box.
 */
#include "Engine/Widgets/Widget.h"

#include "Engine/Widgets/PageView.h"

namespace eng {

Widget::Widget() {
    // The listener is registered even though touchEnabled_ starts false; takesTouchAt refuses
    // every touch until setTouchEnabled(true).
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    listener_->wouldClaim = [this](const Touch& t) { return takesTouchAt(t.location); };
    addEventListener(listener_);
}

void Widget::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Told before the flags change, so a cancel delivered from this call still finds pressing_ set
    // and cancelPress can report it.
    if (!on) EventDispatcher::instance().nodeStoppedTakingTouches(*this, false);
    enabled_ = on;
    pressing_ = false;
    // Cleared directly, because setHighlighted would call a look hook in addition to the one
    // below.
    highlighted_ = false;
    if (on)
        onPressStateChangedToNormal();
    else
        onPressStateChangedToDisabled();
}

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ && !on) EventDispatcher::instance().nodeStoppedTakingTouches(*this, false);
    touchEnabled_ = on;
}

void Widget::setSwallowTouches(bool on) {
    listener_->setSwallowTouches(on);
}
bool Widget::isSwallowTouches() const {
    return listener_->isSwallowTouches();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    if (!Rect{{0, 0}, contentSize()}.contains(p)) return false;
    for (const Node* n = parent(); n; n = n->parent())
        if (const auto* w = dynamic_cast<const Widget*>(n); w && w->clipsAway(worldPoint)) return false;
    return true;
}

bool Widget::takesTouchAt(Vec2 worldPoint) const {
    if (!touchEnabled_ || !enabled_ || !hitTest(worldPoint)) return false;
    const PageView* pv = enclosingPageView();
    return !pv || pv->acceptsChildTouches();
}

// A press that left the scene ends quietly: its node no longer hears the cancel.
void Widget::onExit() {
    // Cleared without calling touch_, so leaving the scene restores the look but reports no
    // Canceled.
    pressing_ = false;
    setHighlighted(false);
    Node::onExit();
}

PageView* Widget::enclosingPageView() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* pv = dynamic_cast<PageView*>(n)) return pv;
    return nullptr;
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    if (!enabled_)
        onPressStateChangedToDisabled();
    else if (on)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::cancelPress() {
    if (!pressing_) return;
    // Cleared before the callback, so a nested cancelPress returns at once and Canceled is
    // reported once.
    pressing_ = false;
    setHighlighted(false);
    if (touch_) {
        // Runs a copy, since the callback may replace touch_ while it is executing.
        const auto call = touch_;
        call(this, TouchEventType::Canceled);
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (pressing_ || !takesTouchAt(touch.location)) return false;
    PageView* pv = enclosingPageView();
    pressing_ = true;
    began_ = moved_ = touch.location;
    setHighlighted(true);
    if (pv) pv->interceptTouch(TouchEventType::Began, this, touch);
    // The paged view may have cancelled the press just above; Began is then skipped, but the touch
    // stays claimed so its later stages still reach that view.
    if (touch_ && pressing_) {
        const auto call = touch_;
        call(this, TouchEventType::Began);
    }
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    moved_ = touch.location;
    if (PageView* pv = enclosingPageView()) pv->interceptTouch(TouchEventType::Moved, this, touch);
    if (!pressing_) return;
    // Sliding out drops the highlight and sliding back restores it, all within one press.
    setHighlighted(hitTest(touch.location));
    if (touch_) {
        const auto call = touch_;
        call(this, TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(const Touch& touch) {
    moved_ = touch.location;
    // Keep this widget alive through its callbacks, which may remove it.
    const std::shared_ptr<Node> keep = self();
    if (PageView* pv = enclosingPageView()) pv->interceptTouch(TouchEventType::Ended, this, touch);
    if (!pressing_) return;
    pressing_ = false;
    // Read before the highlight is cleared. A finger that slid out gives false, so touch_ gets
    // Canceled and click_ is not called.
    const bool clicked = highlighted_;
    setHighlighted(false);
    if (touch_) {
        const auto call = touch_;
        call(this, clicked ? TouchEventType::Ended : TouchEventType::Canceled);
    }
    if (clicked && click_) {
        const auto call = click_; // the callback may replace itself
        call(this);
    }
}

void Widget::onTouchCancelled(const Touch& touch) {
    if (PageView* pv = enclosingPageView()) pv->interceptTouch(TouchEventType::Canceled, this, touch);
    cancelPress();
}

} // namespace eng
