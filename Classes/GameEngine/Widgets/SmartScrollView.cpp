/*
 * Turns finger moves into drags, pinches and a decaying glide of a container that zooms about its
 * centre. A move updates the stored touch, then either shifts the container or changes its zoom,
 * depending on the finger count and dragging_. The last drag step stays in scrollDistance_, which
 * the glide takes as its starting speed when the finger lifts. The offset bounds are worked out
 * from the container's current scale on each call, so they follow the zoom.
 */
#include "GameEngine/Widgets/SmartScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

bool outside(float v, float lo, float hi) {
    return v < lo || v > hi;
}

} // namespace

std::shared_ptr<SmartScrollView> SmartScrollView::create() {
    std::shared_ptr<SmartScrollView> view(new (std::nothrow) SmartScrollView());
    if (!view || !view->init()) return nullptr;
    return view;
}

std::shared_ptr<SmartScrollView> SmartScrollView::create(eng::Size viewSize, std::shared_ptr<eng::Node> container) {
    std::shared_ptr<SmartScrollView> view(new (std::nothrow) SmartScrollView());
    if (!view || !view->initWithViewSize(viewSize, std::move(container))) return nullptr;
    return view;
}

SmartScrollView::~SmartScrollView() = default;

bool SmartScrollView::init() {
    return initWithViewSize({200, 200}, nullptr);
}

// init() and both factories come through here, so the zoom limits hold however the view is made.
bool SmartScrollView::initWithViewSize(eng::Size viewSize, std::shared_ptr<eng::Node> container) {
    if (!eng::ScrollView::initWithViewSize(viewSize, std::move(container))) return false;
    setMinScale(0.5f);
    setMaxScale(1.5f);
    return true;
}

// Half the zoom's growth on each axis: a container 400 wide at scale 1.5 grows by 200, so x may go
// up to 100. Below scale 1 the growth, and so the bound, is negative.
eng::Vec2 SmartScrollView::maxContainerOffset() const {
    const eng::Size s = container()->contentSize();
    const float growX = s.width * container()->scaleX() - s.width;
    const float growY = s.height * container()->scaleY() - s.height;
    return {growX / 2, growY / 2};
}

// With the same 400-wide container at 1.5 in a view 200 wide, the lowest x is 200 - 600 + 100 =
// -300. At scale 1 it is 200 - 400 = -200.
eng::Vec2 SmartScrollView::minContainerOffset() const {
    const eng::Size s = container()->contentSize();
    const float w = s.width * container()->scaleX();
    const float h = s.height * container()->scaleY();
    return {viewSize().width - w + (w - s.width) / 2, viewSize().height - h + (h - s.height) / 2};
}

void SmartScrollView::onTouchMoved(const eng::Touch& touch) {
    if (!isVisible() || !hasTouch(touch.id)) return;
    for (auto& t : touches_)
        if (t.id == touch.id) t = touch;

    if (touches_.size() == 1 && dragging_) {
        const eng::Vec2 p = convertToNodeSpace(touch.location);
        eng::Vec2 m = p - touchPoint_;
        const eng::Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        const eng::Vec2 at = container()->position();
        // The finger's own travel, taken before the damping below, so the start threshold is the
        // same inside and beyond the bounds.
        float d = 0;
        switch (direction()) {
        case Direction::Vertical:
            d = m.y;
            if (outside(at.y, lo.y, hi.y)) m.y *= OVERSCROLL_DAMPING;
            break;
        case Direction::Horizontal:
            d = m.x;
            if (outside(at.x, lo.x, hi.x)) m.x *= OVERSCROLL_DAMPING;
            break;
        default:
            d = m.length();
            if (outside(at.y, lo.y, hi.y)) m.y = 0;
            if (outside(at.x, lo.x, hi.x)) m.x *= OVERSCROLL_DAMPING;
            break;
        }
        // Returns without moving touchPoint_, so slow small moves add up until they pass the
        // threshold together.
        if (!touchMoved_ && std::fabs(pointsToInches(d)) < kMoveInches) return;
        // The first move past the threshold only starts the drag.
        if (!touchMoved_) m = {};
        touchPoint_ = p;
        touchMoved_ = true;
        if (direction() == Direction::Vertical) m.x = 0;
        if (direction() == Direction::Horizontal) m.y = 0;
        // Kept after the axis lock, so the glide has no speed along a locked axis.
        scrollDistance_ = m;
        container()->setPosition(at + m);
    } else if (touches_.size() == 2 && !dragging_) {
        // Two fingers that came down on one point give no length to compare with.
        if (touchLength_ <= 0) return;
        const float length = container()
                                 ->convertToNodeSpace(touches_[0].location)
                                 .distance(container()->convertToNodeSpace(touches_[1].location));
        // With a zoom of 0.8, a touchLength_ of 100 and a new length of 120, this asks for 0.8 *
        // 120 / 100 = 0.96.
        setZoomScale(zoomScale() * length / touchLength_);
    }
}

void SmartScrollView::onTouchEnded(const eng::Touch& touch) {
    if (!isVisible()) return;
    if (hasTouch(touch.id)) {
        // Must come before the erase, which changes the count being tested: a pinch is recognised
        // while both its fingers are still listed.
        if ((touches_.size() == 1 && touchMoved_) || (touches_.size() == 2 && !dragging_)) scheduleGlide();
        touches_.erase(
            std::remove_if(touches_.begin(), touches_.end(), [&](const eng::Touch& t) { return t.id == touch.id; }),
            touches_.end());
    }
    // When one finger of a pinch lifts, dragging_ stays false, so moves of the remaining finger do
    // not drag the container.
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

// Runs once a frame while the glide is scheduled. A new drag ends it at once, so the two never
// move the container together.
void SmartScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unscheduleGlide();
        return;
    }
    container()->setPosition(container()->position() + scrollDistance_);
    updateInset();
    const eng::Vec2 hi = isBounceable() ? maxInset_ : maxContainerOffset();
    const eng::Vec2 lo = isBounceable() ? minInset_ : minContainerOffset();
    // Applied after the move: a last drag step of 20 moves the container by 20, then 19, then
    // 18.05, and falls to 1 or less on the 59th frame.
    scrollDistance_ = scrollDistance_ * GLIDE_DECAY;
    setContentOffset(container()->position());
    // Read again because setContentOffset() may have placed the container elsewhere than asked.
    const eng::Vec2 p = container()->position();
    const bool slow = std::fabs(scrollDistance_.x) <= 1 && std::fabs(scrollDistance_.y) <= 1;
    // Landing exactly on a bound counts as reaching it.
    if (slow || p.x >= hi.x || p.x <= lo.x || p.y >= hi.y || p.y <= lo.y) {
        unscheduleGlide();
        relocateContainer(true);
    }
}
