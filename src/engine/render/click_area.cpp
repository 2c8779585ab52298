/*
 * Keeps a list of the enabled areas and finds those under a screen point by comparing distances in
 * the camera's view plane. Enabling adds an area to the list and disabling removes it, while
 * picking only reads it. The list holds plain pointers and owns nothing, so an area has to be
 * disabled before its memory goes.
 */
#include "engine/render/click_area.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
class ClickAreaSystem : public System {
public:
    std::vector<ClickArea*> areas;
    void Reset() override { areas.clear(); }
};
ClickAreaSystem& Sys() {
    static ClickAreaSystem s;
    World::AddSystem(&s);
    return s;
}
}  // namespace

void ClickArea::Serialize(Archive& ar) { ar("radius", radius); }
void ClickArea::OnEnable() { Sys().areas.push_back(this); }
void ClickArea::OnDisable() {
    auto& v = Sys().areas;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<ClickArea*> ClickArea::PickAll(Vec2 screen, const Camera2D* camera) {
    const Camera2D& cam = camera ? *camera : Renderer::Get().MainCamera();
    const Vec2 at = cam.ScreenToWorld(screen);
    struct Hit {
        ClickArea* area;
        float dist, depth;
        size_t order;
    };
    std::vector<Hit> hits;
    const auto& areas = Sys().areas;
    for (size_t i = 0; i < areas.size(); ++i) {
        ClickArea* a = areas[i];
        // An area waiting to be destroyed can still be listed, and must not take a click.
        if (!a->isActiveAndEnabled() || a->IsDestroyPending()) continue;
        const Vec3 p = a->transform().position();
        const Vec2 d = cam.Project(p) - at;
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        // The edge counts as inside: with radius 5, a point offset by (3, 4) is at distance 5 and
        // hits.
        if (dist <= a->radius) hits.push_back({a, dist, cam.Depth(p), i});
    }
    // Smaller depth is nearer the camera. Stability leaves full ties in list order, which is the
    // order of enabling.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        if (x.dist != y.dist) return x.dist < y.dist;
        return x.depth < y.depth;
    });
    std::vector<ClickArea*> out;
    for (const Hit& h : hits) out.push_back(h.area);
    return out;
}

ClickArea* ClickArea::Pick(Vec2 screen, const Camera2D* cam) {
    auto all = PickAll(screen, cam);
    return all.empty() ? nullptr : all.front();
}

LF_REGISTER_COMPONENT(ClickArea)

}  // namespace engine
