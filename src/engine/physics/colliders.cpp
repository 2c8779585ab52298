/*
 * Each collider here turns its own fields into local-space geometry: BuildLocal adds circles,
 * boxes or convex polygons to the list it is given, or fills its chain, and the base class takes
 * it from there. Setters store the new value and then call Rebuild, so the order matters: the
 * rebuild must see the new field. Serialize handles the shape's own keys first and then hands over
 * to Collider2D for the shared ones. The world-space getters read the transform directly and do
 * not depend on fixtures having been built.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
Vec2 WorldPoint(const Transform& t, Vec2 local) { return t.TransformPoint({local.x, local.y, 0}).xy(); }
// Subtracting the transformed origin cancels the translation and leaves rotation and scale. At
// position (5, 0) with scale 2, axis (1, 0) gives (7, 0) - (5, 0) = (2, 0).
Vec2 WorldAxis(const Transform& t, Vec2 axis) {
    return (t.TransformPoint({axis.x, axis.y, 0}) - t.TransformPoint({0, 0, 0})).xy();
}
}  // namespace

// ---------------------------------------------------------------- box
void BoxCollider2D::SetSize(Vec2 s) {
    // Setting the size it already has returns early and costs no fixture rebuild.
    if (size_ == s) return;
    size_ = s;
    Rebuild();
}
void BoxCollider2D::BuildLocal(LocalShapes& out) const { out.Box(offset(), size_); }
void BoxCollider2D::Serialize(Archive& ar) {
    ar("size", size_);
    Collider2D::Serialize(ar);
}
Vec2 BoxCollider2D::worldCenter() const { return WorldPoint(transform(), offset()); }
Vec2 BoxCollider2D::worldHalfExtents() const {
    // Taking lengths keeps the extents non-negative under mirroring and independent of rotation:
    // size (2, 1) with scale (3, 1) gives (3, 0.5).
    return {WorldAxis(transform(), {size_.x * 0.5f, 0}).Length(), WorldAxis(transform(), {0, size_.y * 0.5f}).Length()};
}
Vec2 BoxCollider2D::worldAxisX() const { return WorldAxis(transform(), {1, 0}).Normalized(); }
Vec2 BoxCollider2D::worldAxisY() const { return WorldAxis(transform(), {0, 1}).Normalized(); }

// ---------------------------------------------------------------- circle
void CircleCollider2D::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    Rebuild();
}
void CircleCollider2D::BuildLocal(LocalShapes& out) const { out.Circle(offset(), radius_); }
void CircleCollider2D::Serialize(Archive& ar) {
    ar("radius", radius_);
    Collider2D::Serialize(ar);
}
Vec2 CircleCollider2D::worldCenter() const { return WorldPoint(transform(), offset()); }
float CircleCollider2D::worldRadius() const {
    Vec3 s = transform().lossyScale();
    // The absolute values make a mirrored scale count by its magnitude: radius 0.5 at scale (-3,
    // 2) gives 1.5.
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

// ---------------------------------------------------------------- polygon
namespace {
// Shoelace sum over the closed outline: positive when the points run counter-clockwise, negative
// when clockwise, 0 for an empty list.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Expects counter-clockwise points, where a convex corner turns left. The small negative tolerance
// lets collinear points pass, so a square with an extra point mid-side stays one piece.
bool IsConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (Vec2::Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    size_t guard = 0;
    while (p.size() > 3 && guard++ < 10000) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Vec2::Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its boundary and would otherwise block every cut.
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                if (InTriangle(p[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            // Dropping the tip b makes a-c an edge of the remaining outline. The index and n are
            // stale after this, hence the break and a fresh scan. A six-point L shape ends as four
            // triangles.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: keep what was cut
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    Rebuild();
}

void PolygonCollider2D::BuildLocal(LocalShapes& out) const {
    std::vector<Vec2> p;
    for (Vec2 v : points_) {
        Vec2 q = v + offset();
        // Near-coincident neighbours are merged, since a zero-length edge has no direction for the
        // corner tests.
        if (p.empty() || Vec2::Distance(p.back(), q) > 1e-6f) p.push_back(q);
    }
    // An outline that repeats its first point at the end loses the repeat: a square given as five
    // points becomes four.
    if (p.size() > 1 && Vec2::Distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
    if (p.size() < 3) return;
    // IsConvex and Triangulate both read a left turn as convex, so clockwise input must be
    // reversed before either runs.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p)) {
        out.Polygon(std::move(p));
        return;
    }
    for (auto& tri : Triangulate(std::move(p))) out.Polygon(std::move(tri));
}

void PolygonCollider2D::Serialize(Archive& ar) {
    ar("points", points_);
    Collider2D::Serialize(ar);
}

// ---------------------------------------------------------------- edge / chain
void EdgeCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    Rebuild();
}
void EdgeCollider2D::SetLoop(bool on) {
    if (loop_ == on) return;
    loop_ = on;
    Rebuild();
}
void EdgeCollider2D::BuildLocal(LocalShapes& out) const {
    // The links go into the chain, not into pieces, because an edge has no interior to fill.
    out.chain.clear();
    for (Vec2 v : points_) out.chain.push_back(v + offset());
    out.chainLoop = loop_;
}
void EdgeCollider2D::Serialize(Archive& ar) {
    ar("points", points_);
    ar("loop", loop_);
    ar("edgeRadius", edgeRadius_);
    Collider2D::Serialize(ar);
}

// ---------------------------------------------------------------- capsule
void CapsuleCollider2D::SetSize(Vec2 s) {
    if (size_ == s) return;
    size_ = s;
    Rebuild();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    if (direction_ == d) return;
    direction_ = d;
    Rebuild();
}
float CapsuleCollider2D::width() const {
    // The absolute value makes negative sizes act like positive ones. A horizontal capsule of size
    // (3, 1) has width 1 and height 3.
    return std::fabs(direction_ == CapsuleDirection2D::Vertical ? size_.x : size_.y);
}
float CapsuleCollider2D::height() const {
    return std::fabs(direction_ == CapsuleDirection2D::Vertical ? size_.y : size_.x);
}
void CapsuleCollider2D::BuildLocal(LocalShapes& out) const {
    const float w = width(), h = height();
    if (w <= 0) return;
    const float r = w * 0.5f;
    // Size (0.5, 1) upright gives r = 0.25 and half = 0.25: a 0.5 by 0.5 box with circles centred
    // 0.25 above and below, 1 tall in all. A height below the width clamps to 0.
    const float half = std::max(0.0f, h * 0.5f - r);  // half the length of the straight part
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    // Without a straight part the box would be flat and the two circles would coincide, so one
    // circle stands for the whole.
    if (half <= 1e-6f) {
        out.Circle(offset(), r);
        return;
    }
    out.Box(offset(), vertical ? Vec2{w, 2 * half} : Vec2{2 * half, w});
    out.Circle(offset() + axis * half, r);
    out.Circle(offset() - axis * half, r);
}
void CapsuleCollider2D::Serialize(Archive& ar) {
    ar("size", size_);
    ar("direction", direction_);
    Collider2D::Serialize(ar);
}

}  // namespace engine
