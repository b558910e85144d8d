/*
 * Moves a strip of side-by-side pages, either with the finger or by a timed scroll. Touches arrive
 * through the view's own handlers or, from a widget inside, through interceptTouch(); both feed
 * trackBegan(), trackMoved() and trackEnded(). A finished drag hands over to scrollToPage(), and
 * update() then moves the strip frame by frame. The current page index changes when that scroll
 * starts, while the Turning event waits for its end.
 */
#include "Engine/Widgets/PageView.h"

#include "Engine/Actions/Action.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
/// Points a finger must travel before a touch counts as a swipe.
constexpr float kSwipeThreshold = 10;
/// Share of a page a swipe must cover to turn it.
constexpr float kTurnShare = 0.25f;
} // namespace

std::shared_ptr<PageView> PageView::create() {
    return std::make_shared<PageView>();
}

PageView::PageView() {
    inner_ = Node::create();
    addChild(inner_);
    setTouchEnabled(true);
    setClippingEnabled(true);
    setSwallowTouches(true);
}

void PageView::setContentSize(Size size) {
    Layout::setContentSize(size);
    inner_->setContentSize(size);
    layoutPages();
}

void PageView::addPage(std::shared_ptr<Node> page) {
    insertPage(std::move(page), pages_.size());
}

// A null page is ignored, and an index past the end appends: 9 with two pages becomes 2.
void PageView::insertPage(std::shared_ptr<Node> page, size_t index) {
    if (!page) return;
    index = std::min(index, pages_.size());
    inner_->addChild(page);
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), std::move(page));
    layoutPages();
}

// With pages 300 wide, page 2 needs the strip at -600.
float PageView::pageOffset(size_t index) const {
    return -static_cast<float>(index) * contentSize().width;
}

void PageView::layoutPages() {
    const float w = contentSize().width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node& p = *pages_[i];
        const Vec2 ap = p.anchorPointInPoints();
        p.setPosition(static_cast<float>(i) * w + ap.x * p.scaleX(), ap.y * p.scaleY());
    }
    // A drag or a running scroll owns the strip's position, so it is left alone then.
    if (!autoScrolling_ && !dragging_) inner_->setPosition(pageOffset(current_), 0);
}

void PageView::emit(ScrollEvent event) {
    if (scrolled_) {
        // Calling a copy lets the listener replace itself while it runs.
        const auto call = scrolled_;
        call(this, event);
    }
}

void PageView::setOffset(float x) {
    inner_->setPosition(x, 0);
    emit(ScrollEvent::Scrolling);
    emit(ScrollEvent::ContainerMoved);
}

// Ends a running scroll on the spot and emits no event, neither for the jump nor for the scroll
// cut short.
void PageView::setCurrentPageIndex(size_t index) {
    if (pages_.empty()) return;
    current_ = std::min(index, pages_.size() - 1);
    autoScrolling_ = false;
    inner_->setPosition(pageOffset(current_), 0);
}

void PageView::scrollToPage(size_t index) {
    if (pages_.empty()) return;
    // A scroll that is redirected on its way keeps its first starting page: going from 0 to 1 and
    // back to 0 before arrival ends without a Turning event.
    if (!autoScrolling_) pageAtAutoStart_ = current_;
    current_ = std::min(index, pages_.size() - 1);
    autoScrolling_ = true;
    // Starting from where the strip is now avoids a jump after a drag or a redirected scroll.
    autoFrom_ = inner_->position().x;
    autoTo_ = pageOffset(current_);
    autoElapsed_ = 0;
}

void PageView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void PageView::update(float dt) {
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    const float t = autoDuration_ <= 0 ? 1 : std::min(1.0f, autoElapsed_ / autoDuration_);
    // The last step takes the target itself, so no rounding error is left in the strip's position.
    // A duration of zero or less arrives at the next update.
    const float x = t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * Easing::out(t, 2);
    if (x != inner_->position().x) setOffset(x);
    if (t >= 1) {
        // Cleared before the events, so a listener already sees the scroll as over.
        autoScrolling_ = false;
        emit(ScrollEvent::AutoScrollEnded);
        if (current_ != pageAtAutoStart_) emit(ScrollEvent::Turning);
    }
}

void PageView::trackBegan(Vec2 world) {
    tracking_ = true;
    dragging_ = false;
    // Measured in the view's space, because the strip's own space moves along with the drag.
    startX_ = lastX_ = convertToNodeSpace(world).x;
    dragStartOffset_ = inner_->position().x;
}

void PageView::trackMoved(Vec2 world, Widget* child) {
    if (!tracking_) return;
    const float x = convertToNodeSpace(world).x;
    if (!dragging_ && std::fabs(x - startX_) > kSwipeThreshold) {
        dragging_ = true;
        // From here on the touch is a swipe, so the widget it began on must not act as clicked.
        if (child) child->cancelPress();
        // Drops the distance travelled up to the threshold, so the strip does not jump when the
        // drag starts.
        lastX_ = x;
    }
    if (!dragging_) return;
    // Past the first or last page the strip follows the finger at a third of its speed.
    float next = inner_->position().x + (x - lastX_);
    const float minX = pageOffset(pages_.empty() ? 0 : pages_.size() - 1);
    // With the strip at 0, a finger moving 30 to the right shifts it by 10.
    if (next > 0 || next < minX) next = inner_->position().x + (x - lastX_) / 3;
    lastX_ = x;
    setOffset(next);
}

void PageView::trackEnded(bool cancelled) {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) return;
    dragging_ = false;
    size_t target = current_;
    // With pages 300 wide the limit is 75: a strip 80 left of its resting place turns to the next
    // page, one exactly 75 left does not.
    const float moved = inner_->position().x - pageOffset(current_);
    const float w = contentSize().width;
    if (!cancelled && moved < -w * kTurnShare && current_ + 1 < pages_.size())
        target = current_ + 1;
    else if (!cancelled && moved > w * kTurnShare && current_ > 0)
        target = current_ - 1;
    // Also runs when the target is the current page, which springs the strip back after a short or
    // cancelled swipe.
    scrollToPage(target);
}

void PageView::interceptTouch(TouchEventType type, Widget* child, const Touch& touch) {
    switch (type) {
    case TouchEventType::Began:
        // Only the start checks the touch switch; later events do nothing unless trackBegan() has
        // set tracking_.
        if (isTouchEnabled()) trackBegan(touch.location);
        break;
    case TouchEventType::Moved:
        trackMoved(touch.location, child);
        break;
    case TouchEventType::Ended:
        trackEnded(false);
        break;
    case TouchEventType::Canceled:
        trackEnded(true);
        break;
    }
}

bool PageView::takesTouchAt(Vec2 worldPoint) const {
    return isTouchEnabled() && isEnabled() && !autoScrolling_ && hitTest(worldPoint);
}

bool PageView::onTouchBegan(const Touch& touch) {
    if (!takesTouchAt(touch.location)) return false;
    trackBegan(touch.location);
    return true;
}

void PageView::onTouchMoved(const Touch& touch) {
    trackMoved(touch.location, nullptr);
}
void PageView::onTouchEnded(const Touch& touch) {
    trackEnded(false);
}
void PageView::onTouchCancelled(const Touch& touch) {
    trackEnded(true);
}

} // namespace eng
