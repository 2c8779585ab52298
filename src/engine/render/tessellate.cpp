/*
 * Breaks polygons, circles and polylines into triangles, given as three indices each. Polygon
 * clips ears off an outline and returns indices into the caller's own points, while Circle and
 * Polyline append vertices and indices to a mesh, counting from the vertices already there so that
 * shapes can share it. Polyline uses Circle for its joints. Nothing is kept between calls.
 */
#include "engine/render/tessellate.h"

#include <cmath>

namespace engine::tessellate {
namespace {

// Half the sum of the edge cross products: positive when the outline runs counter-clockwise with y
// up. A unit square gives 1 or -1.
float SignedArea(const std::vector<Vec2>& pts, const std::vector<int>& idx) {
    float a = 0;
    for (size_t i = 0, n = idx.size(); i < n; ++i) a += Vec2::Cross(pts[idx[i]], pts[idx[(i + 1) % n]]);
    return a * 0.5f;
}

// p inside or on the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

}  // namespace

std::vector<int> Polygon(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    // Drop repeated points (including a closing point equal to the first).
    std::vector<int> idx;
    // Points closer than about a millionth of a unit count as one. idx keeps places in pts, so the
    // result still fits the caller's array after points are dropped or the order is reversed.
    for (int i = 0; i < static_cast<int>(pts.size()); ++i)
        if (idx.empty() || (pts[i] - pts[idx.back()]).SqrLength() > 1e-12f) idx.push_back(i);
    while (idx.size() > 1 && (pts[idx.front()] - pts[idx.back()]).SqrLength() <= 1e-12f) idx.pop_back();
    if (idx.size() < 3) return out;
    float area = SignedArea(pts, idx);
    if (std::fabs(area) < 1e-12f) return out;
    if (area < 0) std::reverse(idx.begin(), idx.end());  // work counter-clockwise

    out.reserve((idx.size() - 2) * 3);
    // Counts the corners refused in a row; cutting any corner starts it again.
    size_t guard = 0;
    size_t i = 0;
    while (idx.size() > 3) {
        size_t n = idx.size();
        size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        Vec2 a = pts[idx[ip]], b = pts[idx[i]], c = pts[idx[in]];
        // Positive for a left turn, a convex corner in this order; only such a corner can be an
        // ear.
        float turn = Vec2::Cross(b - a, c - b);
        bool ear = turn > 0;
        if (ear) {
            for (size_t k = 0; k < n && ear; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vec2 p = pts[idx[k]];
                // A point lying exactly on a corner, where the outline touches itself, must not
                // block the ear, though InTriangle would count it as inside.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) ear = false;
            }
        }
        if (ear) {
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + static_cast<long>(i));
            // After the erase, i already names the next corner; it wraps only when the last one
            // was cut.
            if (i >= idx.size()) i = 0;
            guard = 0;
        } else if (turn == 0 && n > 3 && guard < n) {
            // A collinear point adds no triangle of its own.
            idx.erase(idx.begin() + static_cast<long>(i));
            if (i >= idx.size()) i = 0;
            guard = 0;
        } else {
            i = (i + 1) % n;
            // Reached after a whole round without a cut.
            if (++guard > n) {
                // No ear left: the outline crosses itself. Fan what remains so it still shows.
                for (size_t k = 1; k + 1 < idx.size(); ++k)
                    out.insert(out.end(), {idx[0], idx[k], idx[k + 1]});
                return out;
            }
        }
    }
    out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

int CircleSegments(float radiusPixels) {
    // A radius of 10 pixels gives 16 segments; tiny circles get 12 and large ones stop at 128.
    int n = static_cast<int>(std::ceil(radiusPixels * 0.6f)) + 10;
    return std::clamp(n, 12, 128);
}

void Circle(Vec2 center, float radius, int segments, Mesh& out) {
    int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back(center);
    for (int k = 0; k < segments; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(segments) * 2.0f * kPi;
        out.vertices.push_back(center + Vec2{std::cos(t), std::sin(t)} * radius);
    }
    // The centre is at base and the rim starts at base + 1. The modulo joins the last rim point to
    // the first.
    for (int k = 0; k < segments; ++k)
        out.indices.insert(out.indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % segments});
}

void Polyline(const std::vector<Vec2>& pts, float width, Mesh& out) {
    float h = width * 0.5f;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        Vec2 a = pts[k], b = pts[k + 1];
        Vec2 d = (b - a).Normalized();
        // Repeated points give no direction to widen along.
        if (d == Vec2{}) continue;
        // The left-hand normal, half the width long: a segment from (0, 0) to (10, 0) of width 4
        // becomes a box from y -2 to 2.
        Vec2 n{-d.y * h, d.x * h};
        int base = static_cast<int>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {a + n, b + n, b - n, a - n});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Round joints keep corners closed; thin lines do not need them.
    if (width > 2.0f)
        for (size_t k = 1; k + 1 < pts.size(); ++k) Circle(pts[k], h, CircleSegments(h) / 2 + 6, out);
}

}  // namespace engine::tessellate
