#pragma once
// Triangle lists for the shapes the renderer fills: polygons, circles and thick polylines.
#include <vector>

#include "engine/math.h"

namespace engine::tessellate {

// A triangle list: vertices and three indices per triangle.
struct Mesh {
    std::vector<Vec2> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Triangulates a simple polygon of either winding by ear clipping; repeated and collinear points are
// tolerated. Gives indices into pts, three per triangle, or none when the polygon has no area.
// A self-intersecting outline still gets a fill (the rest is fanned) rather than nothing.
std::vector<int> Polygon(const std::vector<Vec2>& pts);

// Appends a filled circle as a triangle fan.
void Circle(Vec2 center, float radius, int segments, Mesh& out);

// Appends an open polyline of the given width: a quad per segment and a round joint at each inner point.
void Polyline(const std::vector<Vec2>& pts, float width, Mesh& out);

// Segments a circle of this radius (in pixels) needs to look round.
int CircleSegments(float radiusPixels);

}  // namespace engine::tessellate
