/*
 * Computes rectangle overlap and 2D affine transforms, in which a point maps to (a*x + c*y + tx,
 * b*x + d*y + ty).
 */
#include "engine/Math.h"

#include <algorithm>
#include <numbers>

namespace engine {

Rect Rect::intersection(const Rect& r) const {
    const float minX = std::max(getMinX(), r.getMinX());
    const float minY = std::max(getMinY(), r.getMinY());
    const float maxX = std::min(getMaxX(), r.getMaxX());
    const float maxY = std::min(getMaxY(), r.getMaxY());
    // Rectangles that only touch count as apart: 0..10 and 10..20 meet at 10 and give a zero size.
    if (maxX <= minX || maxY <= minY) return {minX, minY, 0, 0};
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.f;
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {co, -s, s, co, 0, 0};
}

// The right-hand transform f acts first, then this one, so parent * child maps child space
// outwards.
AffineTransform AffineTransform::operator*(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A scale of 0, for example, has no inverse; identity avoids dividing by zero.
    if (det == 0) return identity();
    const float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since after a rotation any of them can be the outermost. The
    // result is the upright box around them.
    const Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
