// A polygon's distance is measured four edges at a time; it must give every point the same bits,
// normal included, as measuring its edges one by one in order (the first closest edge wins a tie).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/fluid/particle_fluid.h"

using engine::FluidShape;
using engine::Rect;
using engine::Vec2;

namespace {

// The edge-by-edge distance of p from a finished convex polygon.
float PlainDistance(const FluidShape& s, Vec2 p, Vec2& normal) {
    // Starts below any separation these shapes produce, so edge 0 is always taken first and best
    // names a real edge.
    float maxSep = -1e30f;
    int best = 0;
    for (int i = 0; i < s.count; ++i) {
        float d = Vec2::Dot(s.normals[i], p - s.vertices[i]);
        // Strictly greater keeps the lower edge index on a tie: at the centre of a square all four
        // separations are equal, so best stays 0 and normal 0 is the answer.
        if (d > maxSep) { maxSep = d; best = i; }
    }
    // No positive separation means p is behind every edge, and the largest one belongs to the
    // nearest edge. A point 0.1 inside it gives -0.1, less the radius.
    if (maxSep <= 0) {
        normal = s.normals[best];
        return maxSep - s.radius;
    }
    // Outside, a separation can fall short of the distance. A point 3 and 4 units past the two
    // sides of a square corner has a largest separation of 4, but lies 5 from the vertex.
    float bestD2 = 1e30f;
    Vec2 bestQ;
    for (int i = 0; i < s.count; ++i) {
        Vec2 a = s.vertices[i], b = s.vertices[(i + 1) % s.count];
        Vec2 ab = b - a;
        float len2 = ab.SqrLength();
        // Clamping keeps q on the edge, ends included. A zero-length edge would divide 0 by 0, so
        // it takes t = 0 and its single point.
        float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec2 q = a + ab * t;
        float d2 = (p - q).SqrLength();
        if (d2 < bestD2) { bestD2 = d2; bestQ = q; }
    }
    float len = std::sqrt(bestD2);
    // Practically on the outline the direction to the closest point is rounding noise or 0 / 0, so
    // the normal of the best edge stands in.
    normal = len > 1e-7f ? (p - bestQ) / len : s.normals[best];
    return len - s.radius;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

FluidShape Regular(int n, Vec2 c, float r, float turnDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) pts.push_back(c + Vec2::Rotate({r, 0}, turnDeg + 360.0f * static_cast<float>(i) / n));
    return FluidShape::Polygon(pts.data(), n, 0.01f);
}

TEST(FluidShapeTest, PolygonDistanceMatchesTheEdgeByEdgeDistanceBitForBit) {
    const Vec2 withRepeat[5] = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};  // a zero-length edge
    const Vec2 sliver[3] = {{-2, 0}, {2, 0}, {0, 0.001f}};
    struct Case {
        const char* name;
        FluidShape shape;
    } cases[] = {
        {"box", FluidShape::Box({0.5f, -0.25f}, {2.5f, 0.25f})},
        {"turned box", FluidShape::Box({2.6f, 0.6f}, {0.3f, 0.15f}, 30.0f)},
        {"triangle", Regular(3, {0.2f, 0.1f}, 0.7f, 10.0f)},
        {"pentagon", Regular(5, {-0.3f, 0.4f}, 0.6f, 0.0f)},
        {"octagon", Regular(8, {0.0f, 0.0f}, 0.8f, 22.5f)},
        {"far from the origin", FluidShape::Box({900.0f, -400.0f}, {0.4f, 0.4f}, 45.0f)},
        {"repeated vertex", FluidShape::Polygon(withRepeat, 5)},
        {"sliver", FluidShape::Polygon(sliver, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FluidShape& s = c.shape;
        std::vector<Vec2> points;
        // Vertices, edge midpoints and points straight out from them, where edges tie.
        for (int i = 0; i < s.count; ++i) {
            Vec2 a = s.vertices[i], b = s.vertices[(i + 1) % s.count];
            for (Vec2 p : {a, (a + b) * 0.5f}) {
                points.push_back(p);
                // From vertex a, a step along normal i has that vertex as its closest point, which
                // edge i shares with the edge before it, so both give the same distance.
                for (float out : {0.001f, 0.05f, 0.3f}) points.push_back(p + s.normals[i] * out);
                points.push_back(p + (p - s.bodyCenter) * 0.5f);
            }
        }
        Rect box = s.Bounds();
        // Tenths from -0.6 to 1.6 of the bounds, so the 23 by 23 grid covers the inside and a
        // margin all around.
        for (int y = -6; y <= 16; ++y)
            for (int x = -6; x <= 16; ++x)
                points.push_back({box.x + box.width * static_cast<float>(x) * 0.1f,
                                  box.y + box.height * static_cast<float>(y) * 0.1f});
        for (Vec2 p : points) {
            Vec2 n, m;
            const float got = s.Distance(p, n), want = PlainDistance(s, p, m);
            ASSERT_TRUE(SameBits(got, want) && SameBits(n.x, m.x) && SameBits(n.y, m.y))
                << "at (" << p.x << ", " << p.y << "): " << got << " against " << want;
        }
    }
}

}  // namespace
