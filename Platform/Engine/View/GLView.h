// The GL view: the surface the game draws on, and how design points map onto its pixels.
//
// A platform supplies the backend (a desktop window, an offscreen surface, a phone's view).
// The frame is the device's screen in pixels; the design resolution is fitted into it by a
// policy, and everything the game positions is in design points, origin bottom left.
//
// The drawable may differ from the frame: a desktop window can be resized, and on a
// high-density screen it has more pixels than the window has units. The frame is then scaled
// uniformly into the drawable, centred, with black bars on the two sides that are left over,
// and drawn at the drawable's full resolution so it stays sharp.
#pragma once

#include "Engine/Math/Geometry.h"

#include <string>

namespace eng {

enum class ResolutionPolicy {
    FixedWidth,  // the design width fills the frame; the visible height follows the frame's shape
    FixedHeight, // the design height fills the frame; the visible width follows the frame's shape
};

class GLView {
public:
    virtual ~GLView() = default;

    /// The device's screen, in pixels, as the game sees it.
    virtual Size frameSize() const = 0;
    /// The drawable surface in framebuffer pixels.
    virtual Size drawableSize() const = 0;
    /// Makes the view's GL context current.
    virtual void makeCurrent() = 0;
    /// Shows the frame just drawn.
    virtual void swapBuffers() = 0;
    /// Window title (ignored where there is none).
    virtual void setTitle(const std::string& title) {}

    /// Fits `design` (points) into the frame by `policy`. Sizes that are not positive are ignored.
    void setDesignResolution(Size design, ResolutionPolicy policy);
    /// The design size as set, before the policy stretches one side to the frame's shape.
    Size designResolution() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }
    /// Frame pixels per design point (the same both ways: the policies never distort).
    float scale() const;
    /// The part of the design space that is on screen: origin and size in points. The fixed side
    /// is the design's; the other follows the frame, so it may be longer or shorter than designed.
    Rect visibleRect() const;
    /// Where the frame lands in the drawable, in framebuffer pixels, origin bottom left.
    Rect viewport() const;
    /// Drawable pixels per design point: what text and other rasterised art should be made at.
    float pixelsPerPoint() const;
    /// A point of the drawable (pixels, origin top left, as windows report them) in design points.
    /// Points in the letterbox bars map outside the visible rectangle.
    Vec2 drawableToDesign(Vec2 drawablePixel) const;
    /// A design point in drawable pixels, origin top left: the inverse of drawableToDesign().
    Vec2 designToDrawable(Vec2 designPoint) const;

private:
    Size design_{640, 1024};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

} // namespace eng
