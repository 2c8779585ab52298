/*
 * Turns each enabled line into coloured quads for the renderer, one per segment of non-zero
 * length. Enabling puts the line in a shared list of plain pointers, the system's Render walks
 * that list in order of enabling, and Draw projects the points through the main camera and submits
 * polygons. Nothing is kept between frames, so changed points or widths show at the next Draw.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
class LineSystem : public System {
public:
    std::vector<LineRenderer*> lines;
    void Render() override {
        for (LineRenderer* l : lines) l->Draw();
    }
    void Reset() override { lines.clear(); }
};
LineSystem& Sys() {
    static LineSystem s;
    World::AddSystem(&s);
    return s;
}
// Does not clamp t; Draw passes segment midpoints, which stay between 0 and 1.
Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void LineRenderer::Serialize(Archive& ar) {
    ar("startWidth", startWidth);
    ar("endWidth", endWidth);
    ar("startColor", startColor);
    ar("endColor", endColor);
    ar("loop", loop);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("positions", points_);
}

void LineRenderer::OnEnable() { Sys().lines.push_back(this); }
void LineRenderer::OnDisable() {
    auto& v = Sys().lines;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LineRenderer::SetPositionCount(int n) {
    n = std::max(0, n);
    // Copied out before the resize, which may move or drop the last point.
    Vec3 fill = points_.empty() ? Vec3{} : points_.back();
    points_.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        Log::Error("LineRenderer " + gameObject()->name() + ": no position " + std::to_string(i));
        return;
    }
    points_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::Draw() {
    std::vector<Vec3> pts = points_;
    // Two points are not closed, as the extra segment would only retrace the first.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    const Camera2D& cam = Renderer::Get().MainCamera();
    // Counts the closing segment too, so a looped line reaches its end width and colour back at
    // the first point.
    const float segments = static_cast<float>(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = cam.Project(pts[i]), b = cam.Project(pts[i + 1]);
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Coinciding projected points give no direction and would divide by zero below. The
        // skipped segment still uses up its share of the gradient, which runs by index and not by
        // length.
        if (len <= 0) continue;
        const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
        // Halved because the quad extends this far to both sides of the centre line.
        const float w0 = (startWidth + (endWidth - startWidth) * t0) * 0.5f;
        const float w1 = (startWidth + (endWidth - startWidth) * t1) * 0.5f;
        const Vec2 n{-d.y / len, d.x / len};
        DrawCommand cmd;
        cmd.kind = DrawKind::Polygon;
        cmd.space = DrawSpace::World;
        // One flat colour per quad, taken at its middle: with three segments the second runs from
        // 1/3 to 2/3 and gets the even mix.
        cmd.color = Mix(startColor, endColor, (t0 + t1) * 0.5f);
        // The corners go round the outline; swapping the last two would make the quad cross
        // itself.
        cmd.points = {a + n * w0, b + n * w1, b - n * w1, a - n * w0};
        cmd.sortingLayer = sortingLayer;
        cmd.sortingOrder = sortingOrder;
        // Larger z draws first within a layer and order, so the nearer end decides the segment's
        // place.
        cmd.z = std::min(cam.Depth(pts[i]), cam.Depth(pts[i + 1]));
        cmd.owner = gameObject()->name();
        // RenderToImage finds the object's layer by this id and skips commands where it is 0.
        cmd.ownerObject = gameObject()->GetInstanceID();
        Renderer::Get().Submit(std::move(cmd));
    }
}

LF_REGISTER_COMPONENT(LineRenderer)

}  // namespace engine
