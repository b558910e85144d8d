/*
 * Scrolls and zooms a container node behind a view rectangle of fixed size. The list of touches
 * decides the mode: one finger drags, two pinch, and letting go after a drag starts a glide that
 * slows down by itself. Drags, zooms and glide steps end in setContentOffset(), which holds the
 * container to its limits only when bouncing is off; with bouncing on, the glide ends in
 * relocateContainer(), which animates the container back. initWithViewSize() must come first,
 * because the other methods work on the container it sets.
 */
#include "Engine/Widgets/ScrollView.h"

#include "Engine/Actions/Action.h"
#include "Engine/App/Application.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/View/GLView.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<ScrollView> ScrollView::create() {
    return create({200, 200}, nullptr);
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, std::shared_ptr<Node> container) {
    auto view = std::make_shared<ScrollView>();
    if (!view->initWithViewSize(viewSize, std::move(container))) return nullptr;
    return view;
}

ScrollView::ScrollView() {
    touchListener_ = addTouchListener(true);
    touchListener_->wouldClaim = [this](const Touch& t) {
        return isVisibleWithAncestors() && touchEnabled_ && viewRectInWorld().contains(t.location);
    };
}

bool ScrollView::initWithViewSize(Size viewSize, std::shared_ptr<Node> container) {
    if (container_) removeChild(container_.get());
    const bool fresh = !container;
    container_ = fresh ? Layer::create() : std::move(container);
    // Anchored here, the new layer's position is its lower left corner, which is what the offset
    // limits reckon with.
    if (fresh) container_->setAnchorPoint({0, 0});
    setViewSize(viewSize);
    setTouchEnabled(true);
    touches_.clear();
    dragging_ = touchMoved_ = false;
    bounceable_ = clipping_ = true;
    direction_ = Direction::Both;
    container_->setPosition(0, 0);
    touchLength_ = 0;
    addChild(container_);
    minScale_ = 0.5f;
    maxScale_ = 1.5f;
    return true;
}

// Changes the visible window only; the container keeps its own size.
void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    Layer::setContentSize(size);
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    touchListener_->setEnabled(on);
    if (!on) {
        // Without this reset a touchMoved_ left true would make onTouchBegan() refuse touches
        // after switching on again.
        dragging_ = touchMoved_ = false;
        touches_.clear();
    }
}

bool ScrollView::hasTouch(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
}

// With a view scale of 2 and 160 dpi, 16 points are 32 pixels or 0.2 inches. The drag threshold
// thus means the same finger travel on different screens.
float ScrollView::pointsToInches(float points) {
    float scale = 1;
    if (GLView* view = Director::instance().view()) scale = view->scale();
    const Application* app = Application::instance();
    const float dpi = app ? app->screenDpi() : 160.0f;
    return points * scale / dpi;
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.15f);
        return;
    }
    if (!bounceable_) {
        const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        // A container smaller than the view has its limits reversed: 150 wide in a view of 200
        // gives lo 50 and hi 0. std::clamp needs them in order, hence the min and max.
        offset.x = std::clamp(offset.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        offset.y = std::clamp(offset.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
    }
    container_->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // Two moves at once would fight over the position. This also stops an animated zoom, which
    // runs on the same node.
    container_->stopAllActions();
    container_->runAction(MoveTo::create(seconds, offset));
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

// The offset at which the container's far edges meet the view's: 500 wide in a view of 200 gives
// -300 at scale 1 and -50 at scale 0.5.
Vec2 ScrollView::minContainerOffset() const {
    const Size s = container_->contentSize();
    return {viewSize_.width - s.width * container_->scaleX(), viewSize_.height - s.height * container_->scaleY()};
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 p = container_->position();
    const Vec2 old = p;
    // The two axes nest their limits differently, which matters only for a container smaller than
    // the view: with lo 50 and hi 0, x ends at 50 but y at 0.
    if (direction_ != Direction::Vertical) p.x = std::max(std::min(p.x, hi.x), lo.x);
    if (direction_ != Direction::Horizontal) p.y = std::min(std::max(p.y, lo.y), hi.y);
    // An animated call with nothing to correct starts no action, while a plain one sets the
    // position regardless.
    if (p != old || !animated) setContentOffset(p, animated);
}

// Lets a bouncing glide run a fifth of the view past each limit: a view of 200 over a container of
// 500 gives 40 and -340 instead of 0 and -300. The limits depend on the container's scale, so they
// are recomputed after a zoom and in each glide step.
void ScrollView::updateInset() {
    const Vec2 hi = maxContainerOffset(), lo = minContainerOffset();
    maxInset_ = {hi.x + viewSize_.width * 0.2f, hi.y + viewSize_.height * 0.2f};
    minInset_ = {lo.x - viewSize_.width * 0.2f, lo.y - viewSize_.height * 0.2f};
}

float ScrollView::zoomScale() const {
    return container_->scale();
}

void ScrollView::setZoomScale(float scale) {
    scale = std::clamp(scale, minScale_, maxScale_);
    if (scale == container_->scale()) return;
    // Keep the point under the view's centre where it is.
    const Vec2 centre{viewSize_.width / 2, viewSize_.height / 2};
    // This point must be taken before the scale changes. For a container at 0 in a view 200 wide,
    // going from scale 1 to 1.5 moves the point at 100 to 150, so the container shifts by -50.
    const Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(centre));
    container_->setScale(scale);
    const Vec2 after = convertToNodeSpace(container_->convertToWorldSpace(inContainer));
    setContentOffset(container_->position() + (centre - after));
    updateInset();
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (!animated) {
        setZoomScale(scale);
        return;
    }
    container_->runAction(ScaleTo::create(0.15f, std::clamp(scale, minScale_, maxScale_)));
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().apply(Rect{0, 0, viewSize_.width, viewSize_.height});
}

void ScrollView::scheduleGlide() {
    schedule([this](float dt) { deaccelerateScrolling(dt); }, 0, kGlideKey);
}

void ScrollView::unscheduleGlide() {
    unschedule(kGlideKey);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (!isVisibleWithAncestors() || !touchEnabled_) return false;
    // Once a drag has moved, no further finger is accepted, so a pinch can only start before that.
    if (touches_.size() > 2 || touchMoved_ || !viewRectInWorld().contains(touch.location)) return false;
    if (!hasTouch(touch.id)) touches_.push_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertToNodeSpace(touch.location);
        touchMoved_ = false;
        // Also ends a glide still running: its next step sees the flag and unschedules itself.
        dragging_ = true;
        scrollDistance_ = {};
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        const Vec2 a = container_->convertToNodeSpace(touches_[0].location);
        const Vec2 b = container_->convertToNodeSpace(touches_[1].location);
        touchPoint_ = convertToNodeSpace((touches_[0].location + touches_[1].location) / 2);
        // Measured in the container's own space, so the present scale is already divided out;
        // onTouchMoved() relies on this.
        touchLength_ = a.distance(b);
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    if (!isVisibleWithAncestors() || !hasTouch(touch.id)) return;
    for (auto& t : touches_)
        if (t.id == touch.id) t = touch;
    if (touches_.size() == 1 && dragging_) {
        const Vec2 p = convertToNodeSpace(touch.location);
        Vec2 m = p - touchPoint_;
        const float d = direction_ == Direction::Vertical     ? m.y
                        : direction_ == Direction::Horizontal ? m.x
                                                              : m.length();
        // touchPoint_ stays put until the threshold is reached, so a slow finger adds up its
        // travel instead of never starting a drag.
        if (!touchMoved_ && std::fabs(pointsToInches(d)) < kMoveInches) return;
        // The move that crosses the threshold only sets the new reference point, so the content
        // does not jump by the distance already covered.
        if (!touchMoved_) m = {};
        touchPoint_ = p;
        touchMoved_ = true;
        if (direction_ == Direction::Vertical)
            m.x = 0;
        else if (direction_ == Direction::Horizontal)
            m.y = 0;
        // The latest step doubles as the starting speed of the glide.
        scrollDistance_ = m;
        setContentOffset(container_->position() + m);
    } else if (touches_.size() == 2 && !dragging_ && touchLength_ > 0) {
        const float len = container_->convertToNodeSpace(touches_[0].location)
                              .distance(container_->convertToNodeSpace(touches_[1].location));
        // Fingers 100 apart at scale 1 and then 120 apart give a scale of 1.2. If they rest there,
        // the length in the container's space falls to 120 / 1.2 = 100 and the result is still
        // 1.2, so repeated events do not build up.
        setZoomScale(zoomScale() * len / touchLength_);
    }
}

void ScrollView::onTouchEnded(const Touch& touch) {
    if (!isVisibleWithAncestors()) return;
    if (hasTouch(touch.id)) {
        // Has to come before the touch is erased, since it asks whether this is the last finger. A
        // pinch never sets touchMoved_, so it starts no glide.
        if (touches_.size() == 1 && touchMoved_) scheduleGlide();
        touches_.erase(
            std::remove_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == touch.id; }),
            touches_.end());
    }
    if (touches_.empty()) {
        // The glide scheduled above depends on this: with the flag still set, its first step would
        // stop it.
        dragging_ = false;
        touchMoved_ = false;
    }
}

// Unlike a normal end, a cancelled touch starts no glide.
void ScrollView::onTouchCancelled(const Touch& touch) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == touch.id; }),
                   touches_.end());
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

// One step of the glide: moves by the last drag distance, holds the result within the limits and
// cuts the distance by 5 percent, so 10 becomes 9.5 and then 9.025. Steps do not depend on dt. A
// start of 10 takes 45 steps to fall to 1 or less, unless a limit ends the glide sooner.
void ScrollView::deaccelerateScrolling(float dt) {
    if (dragging_) {
        unscheduleGlide();
        return;
    }
    container_->setPosition(container_->position() + scrollDistance_);
    updateInset();
    const Vec2 hi = bounceable_ ? maxInset_ : maxContainerOffset();
    const Vec2 lo = bounceable_ ? minInset_ : minContainerOffset();
    const Vec2 p = container_->position();
    const float x = std::clamp(p.x, lo.x, hi.x);
    const float y = std::clamp(p.y, lo.y, hi.y);
    scrollDistance_ = scrollDistance_ * 0.95f;
    setContentOffset({x, y});
    if ((std::fabs(scrollDistance_.x) <= 1 && std::fabs(scrollDistance_.y) <= 1) || x >= hi.x || x <= lo.x ||
        y >= hi.y || y <= lo.y) {
        unscheduleGlide();
        // With bouncing on, the glide may stop beyond the container's real limits; this animates
        // it back to them.
        relocateContainer(true);
    }
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentWorld, parentContext);
        return;
    }
    const Affine world = parentWorld * nodeToParentTransform();
    // The clip is the view rectangle placed in the world, whatever the container's size or offset.
    // It must be popped after the children are drawn, or it would go on cutting what is drawn
    // next.
    renderer.pushClip(world.apply(Rect{0, 0, viewSize_.width, viewSize_.height}));
    Layer::visit(renderer, parentWorld, parentContext);
    renderer.popClip();
}

} // namespace eng
