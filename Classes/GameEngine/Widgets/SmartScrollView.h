// A scroll view for a container that zooms about its centre, between 0.5 and 1.5.
//
// The bounds of the container's position take half of the zoom's growth on each side, so both
// edges of a zoomed container can still be shown: with (w, h) the container's content size,
// (sx, sy) its scale and (vw, vh) the view size, the position runs from
//   (vw - w*sx + (w*sx - w)/2, vh - h*sy + (h*sy - h)/2)   up to   ((w*sx - w)/2, (h*sy - h)/2).
// The position is where the container's unscaled bottom-left corner lies.
//
// Dragging one finger moves the container once the finger has gone 7/160 inch; beyond a bound
// the drag is damped to 0.35 of the finger, and in the both-ways mode a vertical over-scroll is
// frozen. Two fingers pinch the zoom; a pinch that starts with both fingers on one point leaves
// the zoom as it is. A released drag or pinch glides on, slowing by 0.95 a frame, and once it is
// down to a point a frame or reaches a bound the container is brought back within its bounds.
//
// Touch-down, content offsets, relocating and the bounce insets are the engine scroll view's.
#pragma once

#include "Engine/Widgets/ScrollView.h"

#include <memory>

class SmartScrollView : public eng::ScrollView {
public:
    /// The slowing of the glide: each frame keeps this much of the last frame's move.
    static constexpr float GLIDE_DECAY = 0.95f;
    /// How much of the finger's move a drag beyond a bound keeps.
    static constexpr float OVERSCROLL_DAMPING = 0.35f;

    /// A 200 x 200 view over a new container; null when it cannot be set up.
    static std::shared_ptr<SmartScrollView> create();
    /// A view of `viewSize` points over `container` (a new plain layer when null); null when it
    /// cannot be set up.
    static std::shared_ptr<SmartScrollView> create(eng::Size viewSize, std::shared_ptr<eng::Node> container);
    ~SmartScrollView() override;

    /// initWithViewSize with a 200 x 200 view and a new container.
    bool init();
    /// Sets the view up over `container`: touch on, bounce on, clipping on, both directions,
    /// container at (0, 0), zoom 0.5 to 1.5.
    bool initWithViewSize(eng::Size viewSize, std::shared_ptr<eng::Node> container) override;

    /// The highest position of the container (see above).
    eng::Vec2 maxContainerOffset() const override;
    /// The lowest position of the container (see above).
    eng::Vec2 minContainerOffset() const override;

    /// One finger drags, two pinch.
    void onTouchMoved(const eng::Touch& touch) override;
    /// Starts the glide after a drag or a pinch and forgets the touch.
    void onTouchEnded(const eng::Touch& touch) override;
    /// One frame of the glide; `dt` plays no part, the glide slows by frames.
    void deaccelerateScrolling(float dt) override;
};
