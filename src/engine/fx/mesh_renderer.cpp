#include "engine/fx/mesh_renderer.h"

#include <cmath>

#include "engine/fx/fx_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

void MeshRenderer::Serialize(Archive& ar) {
    ar("shape", shape);
    ar("size", size);
    ar("points", points);
    ar("color", color);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
}

void MeshRenderer::Awake() { FxSystem::Get().meshes.emplace_back(this); }

void MeshRenderer::OnDestroy() {
    std::erase_if(FxSystem::Get().meshes, [this](const Ref<MeshRenderer>& r) { return r.get() == this || !r; });
}

std::vector<Vec2> MeshRenderer::WorldOutline() const {
    std::vector<Vec2> local;
    switch (shape) {
    case MeshShape::Disc: {
        const int n = 24;
        float r = 0.5f * size.x;
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            local.push_back({r * std::cos(a), r * std::sin(a)});
        }
        break;
    }
    case MeshShape::Box: {
        Vec2 h = size * 0.5f;
        local = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        break;
    }
    case MeshShape::Polygon:
        local = points;
        break;
    }
    std::vector<Vec2> out;
    out.reserve(local.size());
    for (Vec2 p : local) out.push_back(transform().TransformPoint({p.x, p.y, 0}).xy());
    return out;
}

void MeshRenderer::Draw() {
    std::vector<Vec2> outline = WorldOutline();
    if (outline.size() < 3) return;
    DrawCommand c;
    c.kind = DrawKind::Polygon;
    c.points = std::move(outline);
    c.color = color;
    c.sortingLayer = sortingLayer;
    c.sortingOrder = sortingOrder;
    c.z = transform().position().z;
    c.owner = gameObject()->name();
    Renderer::Get().Submit(std::move(c));
}

LF_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
