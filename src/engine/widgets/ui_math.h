/*
 * Offers stateless access to a vector by axis number, and builds rectangles from points or
 * overlaps.
 */
#pragma once
// Small helpers shared by the widget files.
#include <algorithm>

#include "engine/math.h"

namespace engine::ui_detail {

inline float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Bounds of points.
template <class It>
Rect BoundsOf(It begin, It end) {
    // An empty range has no first point to start from, so it gives a default rectangle.
    if (begin == end) return {};
    Vec2 mn{begin->x, begin->y}, mx = mn;
    for (It it = begin; it != end; ++it) {
        mn.x = std::min(mn.x, it->x); mn.y = std::min(mn.y, it->y);
        mx.x = std::max(mx.x, it->x); mx.y = std::max(mx.y, it->y);
    }
    return Rect::MinMax(mn, mx);
}

inline Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 mx{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    // Rectangles that don't touch give zero size, never a negative one: 0 to 10 and 20 to 30
    // become 20 to 20.
    if (mx.x < mn.x) mx.x = mn.x;
    if (mx.y < mn.y) mx.y = mn.y;
    return Rect::MinMax(mn, mx);
}

}  // namespace engine::ui_detail
