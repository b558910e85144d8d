// A scroll view: a clipped window of `viewSize` over a movable container node.
//
// One finger drags the container (after a small threshold), two pinch it between minScale() and
// maxScale(); a released drag glides on and slows down, then the container is brought back
// within its bounds. With bounce on, the container may go past its bounds by a fifth of the view
// while gliding. Derived views override the touch handlers, the bounds and the glide.
//
// Offsets are the container's position in the view's coordinates.
#pragma once

#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Layers.h"

#include <memory>
#include <vector>

namespace eng {

class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    /// A 200 x 200 view over a new container.
    static std::shared_ptr<ScrollView> create();
    /// A view over `container` (a new plain layer anchored at (0, 0) when null).
    static std::shared_ptr<ScrollView> create(Size viewSize, std::shared_ptr<Node> container);
    ScrollView();

    /// Sets the view up over a container (a new one when null): touch on, bounce on, clipping on,
    /// both directions, container at (0, 0), zoom 0.5 to 1.5... as listed in the manual above.
    virtual bool initWithViewSize(Size viewSize, std::shared_ptr<Node> container);

    Node* container() const { return container_.get(); }
    void setViewSize(Size size);
    Size viewSize() const { return viewSize_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    /// Moves the container; animated moves take 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    /// Bounds of the container's position: the largest and smallest offsets that show no gap.
    virtual Vec2 maxContainerOffset() const;
    virtual Vec2 minContainerOffset() const;
    /// Brings the container back within its bounds.
    void relocateContainer(bool animated);

    /// The container's scale; zooming keeps the point at the view's centre in place.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float zoomScale() const;
    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }
    float minScale() const { return minScale_; }
    float maxScale() const { return maxScale_; }

    /// One frame of the glide after a drag.
    virtual void deaccelerateScrolling(float dt);

    void visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) override;

    /// Touch handlers, public so derived views and tests can drive them.
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

    /// Converts points to inches of the screen (for drag thresholds).
    static float pointsToInches(float points);
    /// The distance a finger must move before a drag starts, in inches.
    static constexpr float kMoveInches = 7.0f / 160.0f;
    /// Key of the glide's per-frame callback.
    static constexpr const char* kGlideKey = "ScrollView.deaccelerate";

protected:
    /// The view's rectangle in world points.
    Rect viewRectInWorld() const;
    void updateInset();
    void scheduleGlide();
    void unscheduleGlide();
    bool hasTouch(int id) const;

    std::shared_ptr<Node> container_;
    std::shared_ptr<EventListenerTouchOneByOne> touchListener_;
    Size viewSize_{200, 200};
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    std::vector<Touch> touches_;
    Vec2 touchPoint_;
    float touchLength_ = 0;
    Vec2 scrollDistance_;
    Vec2 minInset_, maxInset_;
    float minScale_ = 0.5f;
    float maxScale_ = 1.5f;
};

} // namespace eng
