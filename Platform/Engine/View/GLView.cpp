/*
 * Converts between design points and drawable pixels by way of two rectangles: the visible part of
 * the design and the viewport that shows it. Both are worked out afresh from the backend's sizes
 * on every call, so a resize needs no notification. The two point conversions scale linearly
 * between these rectangles and flip y, because design space counts upwards and drawable positions
 * count downwards.
 */
#include "Engine/View/GLView.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GLView::setDesignResolution(Size design, ResolutionPolicy policy) {
    // Written as negations so that NaN is refused too; scale() divides by these sides.
    if (!(design.width > 0) || !(design.height > 0)) return;
    design_ = design;
    policy_ = policy;
}

float GLView::scale() const {
    const Size frame = frameSize();
    if (policy_ == ResolutionPolicy::FixedWidth) return frame.width / design_.width;
    return frame.height / design_.height;
}

// With a 640 x 1024 design at fixed width and a 1280 x 2272 frame, the scale is 2 and the visible
// area 640 x 1136.
Rect GLView::visibleRect() const {
    const Size frame = frameSize();
    const float s = scale();
    // A frame without size gives no usable scale, so the plain design area is returned instead of
    // dividing by zero.
    if (!(s > 0)) return {Vec2{}, design_};
    if (policy_ == ResolutionPolicy::FixedWidth) return {0, 0, design_.width, frame.height / s};
    return {0, 0, frame.width / s, design_.height};
}

Rect GLView::viewport() const {
    const Size frame = frameSize();
    const Size drawable = drawableSize();
    if (!(frame.width > 0) || !(frame.height > 0)) return {0, 0, drawable.width, drawable.height};
    // The smaller ratio lets the whole frame fit: a 640 x 1136 frame in a 1280 x 1136 drawable
    // keeps its size and starts at x = 320.
    const float fit = std::min(drawable.width / frame.width, drawable.height / frame.height);
    // Whole pixels, so the picture's edges and the bars do not blur into each other.
    const float w = std::round(frame.width * fit);
    const float h = std::round(frame.height * fit);
    return {std::floor((drawable.width - w) / 2), std::floor((drawable.height - h) / 2), w, h};
}

float GLView::pixelsPerPoint() const {
    const Rect visible = visibleRect();
    // Measured on the rounded viewport, so it matches the pixels really covered.
    return visible.size.width > 0 ? viewport().size.width / visible.size.width : 1;
}

Vec2 GLView::drawableToDesign(Vec2 drawablePixel) const {
    const Rect port = viewport();
    const Rect visible = visibleRect();
    const Size drawable = drawableSize();
    // A drawable without size has no pixel to map.
    if (!(port.size.width > 0) || !(port.size.height > 0)) return visible.origin;
    const float fromBottom = drawable.height - drawablePixel.y;
    return {visible.minX() + (drawablePixel.x - port.minX()) * visible.size.width / port.size.width,
            visible.minY() + (fromBottom - port.minY()) * visible.size.height / port.size.height};
}

Vec2 GLView::designToDrawable(Vec2 designPoint) const {
    const Rect port = viewport();
    const Rect visible = visibleRect();
    const Size drawable = drawableSize();
    if (!(visible.size.width > 0) || !(visible.size.height > 0)) return {};
    const float x = port.minX() + (designPoint.x - visible.minX()) * port.size.width / visible.size.width;
    const float fromBottom = port.minY() + (designPoint.y - visible.minY()) * port.size.height / visible.size.height;
    return {x, drawable.height - fromBottom};
}

} // namespace eng
