// The GL view: the surface the game draws on, and how design points map onto its pixels.
//
// A platform supplies the backend (a desktop window, an offscreen surface, a phone's view).
// The frame is the device's screen in pixels; the design resolution is fitted into it by a
// policy, and everything the game positions is in design points.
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
    /// The drawable surface in framebuffer pixels. The frame is scaled uniformly into it and
    /// letterboxed, so a desktop window of any shape shows the whole frame, sharply.
    virtual Size drawableSize() const = 0;
    /// Makes the view's GL context current.
    virtual void makeCurrent() = 0;
    /// Shows the frame just drawn.
    virtual void swapBuffers() = 0;
    /// Window title (ignored where there is none).
    virtual void setTitle(const std::string& title) {}

    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size designResolution() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }
    /// Design points per frame pixel's worth of width and height.
    float scale() const;
    /// The part of the design space that is on screen: origin and size in points.
    Rect visibleRect() const;
    /// Where the frame lands in the drawable, in framebuffer pixels, origin bottom left.
    Rect viewport() const;
    /// A point of the drawable (pixels, origin top left, as windows report them) in design points.
    Vec2 drawableToDesign(Vec2 drawablePixel) const;

private:
    Size design_{640, 1024};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

} // namespace eng
