/*
 * Computes rectangle unions, overlaps and transformed bounds from corner coordinates, and inverts
 * transforms through the determinant.
 */
#include "Engine/Math/Geometry.h"

#include <algorithm>

namespace eng {

Rect Rect::unionWith(const Rect& o) const {
    const float x0 = std::min(minX(), o.minX());
    const float y0 = std::min(minY(), o.minY());
    const float x1 = std::max(maxX(), o.maxX());
    const float y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& o) const {
    const float x0 = std::max(minX(), o.minX());
    const float y0 = std::max(minY(), o.minY());
    const float x1 = std::min(maxX(), o.maxX());
    const float y1 = std::min(maxY(), o.maxY());
    // Rectangles that merely touch count as not overlapping here, unlike in intersects(): x ranges
    // 0 to 10 and 10 to 20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation through the inverted matrix. For scale 2 and tx 10, det is 4 and tx
    // becomes -20 / 4 = -5, so 12 maps back to 1.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::apply(const Rect& r) const {
    // Under rotation or skew any corner can become an extreme, so all four are mapped.
    const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                       apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace eng
