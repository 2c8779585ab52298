/*
 * Measures and exports Box2D shapes in world space by carrying their local vertices through the
 * body's transform. Chains are handled edge by edge, with a child index choosing the edge, and
 * share the segment code with single edges. Only circles count their radius; for the other shapes
 * it is a solver margin, so bounds and distances end at the vertices. The functions keep no state
 * between calls.
 */
#include "engine/physics/shape_util.h"

#include <cfloat>
#include <cmath>

namespace engine::shape_util {

// Turning the up axis by an angle a about z gives (-sin a, cos a), so atan2(-x, y) recovers a. A
// quarter turn gives up = (-1, 0) and atan2(1, 0), which is 90 degrees.
float AngleOf(const Transform& t) {
    Vec3 up = t.rotation() * Vec3{0, 1, 0};
    // An up axis pointing along z has no direction in the plane, so the angle is taken as zero and
    // not computed from rounding noise.
    if (std::fabs(up.x) < 1e-7f && std::fabs(up.y) < 1e-7f) return 0;
    return std::atan2(-up.x, up.y);
}

// Each pass removes one full turn, so the cost grows with the number of turns. Exactly pi and -pi
// both stay as they are.
float WrapAngle(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}

bool UsablePolygon(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    // Box2D welds points closer than half the linear slop and drops collinear ones.
    const float weld = 0.5f * b2_linearSlop;
    int distinct = 0;
    // Counts a point only if no earlier one lies within the weld distance, so a near-duplicate
    // pair counts once. Four points with two of them welded still leave a usable three.
    for (size_t i = 0; i < pts.size(); ++i) {
        bool unique = true;
        for (size_t j = 0; j < i; ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < weld * weld) { unique = false; break; }
        if (unique) ++distinct;
    }
    if (distinct < 3) return false;
    // The shoelace sum gives twice the signed area: (0, 0), (1, 0), (0, 1) gives 1. Collinear
    // points give about zero, and the absolute value accepts either winding. The points must be in
    // order around the outline, or parts of the sum cancel.
    float area2 = 0;
    for (size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    return std::fabs(area2) > 1e-6f;
}

b2AABB ChildBounds(const b2Fixture* f, int32 child) {
    b2AABB box;
    const b2Shape* shape = f->GetShape();
    // Computed from the body's current transform, so the box is right even before a step has
    // refreshed the broad phase.
    shape->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
    if (shape->GetType() != b2Shape::e_circle) {
        // Box2D adds its polygon skin; the shape itself ends at its vertices.
        box.lowerBound += b2Vec2(shape->m_radius, shape->m_radius);
        box.upperBound -= b2Vec2(shape->m_radius, shape->m_radius);
    }
    return box;
}

b2AABB FixtureBounds(const std::vector<b2Fixture*>& fixtures) {
    b2AABB out;
    // An inverted box is the neutral start for Combine: the first child replaces both corners.
    out.lowerBound = {FLT_MAX, FLT_MAX};
    out.upperBound = {-FLT_MAX, -FLT_MAX};
    for (const b2Fixture* f : fixtures)
        for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) out.Combine(ChildBounds(f, c));
    // With no fixtures the inverted box would survive, so a zero-size box at the origin is
    // returned instead.
    if (fixtures.empty()) out.lowerBound = out.upperBound = {0, 0};
    return out;
}

float TrueRadius(const b2Shape* shape) {
    return shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
}

namespace {
Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // Projects p onto the line and clamps to the ends. For a = (0, 0), b = (4, 0), p = (6, 3) the
    // ratio is 24 / 16 = 1.5, clamped to 1, which gives b. A zero-length segment yields a.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The distance has no sign, since a segment has no inside, and the normal points from the segment
// towards p, whichever side that is.
float SegmentDistance(Vec2 a, Vec2 b, Vec2 p, Vec2* closest, Vec2* normal) {
    Vec2 q = ClosestOnSegment(a, b, p);
    Vec2 d = p - q;
    float len = d.Length();
    if (closest) *closest = q;
    if (normal) {
        if (len > 1e-9f) *normal = d / len;
        else {
            // With p on the segment there is no direction to normalise, so the left-hand
            // perpendicular of a to b is used: (1, 0) gives (0, 1).
            Vec2 e = (b - a).Normalized();
            *normal = {-e.y, e.x};
        }
    }
    return len;
}
}  // namespace

float SignedDistance(const b2Shape* shape, int32 child, const b2Transform& xf, Vec2 p, Vec2* closest, Vec2* normal) {
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(shape);
        Vec2 center = FromB2(b2Mul(xf, c->m_p));
        Vec2 d = p - center;
        float len = d.Length();
        // At the exact centre every direction is equally near, so up is chosen; the distance is
        // then minus the radius.
        Vec2 n = len > 1e-9f ? d / len : Vec2{0, 1};
        if (closest) *closest = center + n * c->m_radius;
        if (normal) *normal = n;
        return len - c->m_radius;
    }
    case b2Shape::e_polygon: {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        const int n = poly->m_count;
        // Finds the face with the largest separation. If that is not positive, p is inside and
        // this face is the nearest. In a box reaching from -1 to 1, p = (0.5, 0) has separations
        // -0.5, -1.5, -1 and -1, so the result is -0.5 and the closest point (1, 0).
        float maxSep = -FLT_MAX;
        int best = 0;
        Vec2 verts[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i) {
            verts[i] = FromB2(b2Mul(xf, poly->m_vertices[i]));
            Vec2 ni = FromB2(b2Mul(xf.q, poly->m_normals[i]));
            float s = Vec2::Dot(ni, p - verts[i]);
            if (s > maxSep) { maxSep = s; best = i; }
        }
        if (maxSep <= 0) {
            Vec2 nb = FromB2(b2Mul(xf.q, poly->m_normals[best]));
            if (closest) *closest = p - nb * maxSep;
            if (normal) *normal = nb;
            return maxSep;
        }
        // Outside, a face separation can be too small near a corner: for the same box and p = (2,
        // 2) it is 1, while the corner is 1.41 away. So each edge is measured as a segment and the
        // shortest distance wins.
        float bestD = FLT_MAX;
        for (int i = 0; i < n; ++i) {
            Vec2 q, nn;
            float d = SegmentDistance(verts[i], verts[(i + 1) % n], p, &q, &nn);
            if (d < bestD) {
                bestD = d;
                if (closest) *closest = q;
                if (normal) *normal = nn;
            }
        }
        return bestD;
    }
    case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(shape);
        return SegmentDistance(FromB2(b2Mul(xf, e->m_vertex1)), FromB2(b2Mul(xf, e->m_vertex2)), p, closest, normal);
    }
    case b2Shape::e_chain: {
        auto* ch = static_cast<const b2ChainShape*>(shape);
        b2EdgeShape e;
        ch->GetChildEdge(&e, child);
        return SegmentDistance(FromB2(b2Mul(xf, e.m_vertex1)), FromB2(b2Mul(xf, e.m_vertex2)), p, closest, normal);
    }
    default:
        if (closest) *closest = p;
        if (normal) *normal = {0, 1};
        // The largest float makes an unsupported shape lose a search for the nearest one.
        return FLT_MAX;
    }
}

// Adds to out without clearing it, so several fixtures can be gathered in one list. Shape types
// without a case add nothing.
void AppendWorldShapes(const b2Fixture* f, std::vector<ColliderShape2D>& out) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(shape);
        ColliderShape2D s;
        s.kind = ColliderShape2D::Kind::Circle;
        s.center = FromB2(b2Mul(xf, c->m_p));
        s.radius = c->m_radius;
        out.push_back(std::move(s));
        break;
    }
    case b2Shape::e_polygon: {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        ColliderShape2D s;
        s.kind = ColliderShape2D::Kind::Polygon;
        for (int i = 0; i < poly->m_count; ++i) s.points.push_back(FromB2(b2Mul(xf, poly->m_vertices[i])));
        out.push_back(std::move(s));
        break;
    }
    case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(shape);
        ColliderShape2D s;
        s.kind = ColliderShape2D::Kind::Segment;
        s.points = {FromB2(b2Mul(xf, e->m_vertex1)), FromB2(b2Mul(xf, e->m_vertex2))};
        out.push_back(std::move(s));
        break;
    }
    case b2Shape::e_chain: {
        auto* ch = static_cast<const b2ChainShape*>(shape);
        // Each edge becomes a segment of its own, so a chain with four edges adds four entries.
        for (int32 i = 0; i < ch->GetChildCount(); ++i) {
            b2EdgeShape e;
            ch->GetChildEdge(&e, i);
            ColliderShape2D s;
            s.kind = ColliderShape2D::Kind::Segment;
            s.points = {FromB2(b2Mul(xf, e.m_vertex1)), FromB2(b2Mul(xf, e.m_vertex2))};
            out.push_back(std::move(s));
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace engine::shape_util
