/*
 * Remembers where an object has been for a limited time and submits one four-cornered world-space
 * polygon per stretch between remembered points. Awake enters the component in the effects
 * system's list and OnDestroy takes it out. Track drops and adds points, and Draw joins them to
 * the object's present position, so the strip reaches the object even between two stored points.
 */
#include "engine/fx/trail_renderer.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/fx/fx_system.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"

namespace engine {

void TrailRenderer::Serialize(Archive& ar) {
    ar("time", time);
    ar("startWidth", startWidth);
    ar("endWidth", endWidth);
    ar("startColor", startColor);
    ar("endColor", endColor);
    ar("minVertexDistance", minVertexDistance);
    ar("emitting", emitting);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
}

void TrailRenderer::Awake() { FxSystem::Get().trails.emplace_back(this); }
void TrailRenderer::OnDestroy() {
    std::erase_if(FxSystem::Get().trails, [this](const Ref<TrailRenderer>& r) { return r.get() == this || !r; });
}

void TrailRenderer::Track(double now) {
    // Expiry comes before the `emitting` test, so a trail that stopped emitting still runs out
    // instead of freezing.
    std::erase_if(points_, [&](const Point& p) { return now - p.t > time; });
    if (!emitting) return;
    Vec2 pos = transform().position().xy();
    if (points_.empty() || Vec2::Distance(points_.back().p, pos) >= minVertexDistance) points_.push_back({pos, now});
}

void TrailRenderer::Draw() {
    if (points_.empty()) return;
    // Oldest first; the head of the trail is the object itself.
    std::vector<Vec2> pts;
    for (const Point& p : points_) pts.push_back(p.p);
    Vec2 head = transform().position().xy();
    // A head on top of the newest point would give a segment of no length, which has no direction
    // to build the normal from.
    if (Vec2::Distance(pts.back(), head) > 1e-5f) pts.push_back(head);
    if (pts.size() < 2) return;
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // At least two points remain here, so n - 1 is not zero. With three points the segments
        // run 1 to 0.5 and 0.5 to 0.
        float u0 = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);      // 1 at the oldest point
        float u1 = 1.0f - static_cast<float>(i + 1) / static_cast<float>(n - 1);
        Vec2 a = pts[i], b = pts[i + 1];
        Vec2 d = (b - a).Normalized();
        Vec2 nrm{-d.y, d.x};
        float w0 = (startWidth + (endWidth - startWidth) * u0) * 0.5f;
        float w1 = (startWidth + (endWidth - startWidth) * u1) * 0.5f;
        DrawCommand cmd;
        cmd.kind = DrawKind::Polygon;
        cmd.space = DrawSpace::World;
        cmd.points = {a - nrm * w0, b - nrm * w1, b + nrm * w1, a + nrm * w0};
        cmd.color = Color::Lerp(startColor, endColor, (u0 + u1) * 0.5f);
        cmd.sortingLayer = sortingLayer;
        cmd.sortingOrder = sortingOrder;
        cmd.z = transform().position().z;
        cmd.owner = gameObject()->name();
        Renderer::Get().Submit(std::move(cmd));
    }
}

LF_REGISTER_COMPONENT(TrailRenderer)

}  // namespace engine
