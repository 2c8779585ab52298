/*
 * Turns a flat shape into a world-space outline and submits it as one polygon, followed by an
 * image command when an _EmissionMap texture is set. The component joins FxSystem's mesh list in
 * Awake and leaves it in OnDestroy, and FxSystem calls Draw while it is active and enabled. The
 * outline is rebuilt on each call, so changed fields or a moved transform show at the next draw.
 */
#include "engine/fx/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/fx_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

// The mesh and the textures are not stored, so code that builds them at run time has to set them
// again after a load.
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
            // With size.x = 2 the radius is 1, and i = 6 gives a quarter turn, the point (0, 1).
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
    case MeshShape::Mesh: {
        // The bounds of the vertices (the run-time meshes here are flat quads).
        if (mesh.vertices.empty()) break;
        // Both corners start at the first vertex, not at zero, so a mesh lying away from the
        // origin still gets a tight box.
        Vec2 lo{mesh.vertices[0].x, mesh.vertices[0].y}, hi = lo;
        for (const Vec3& v : mesh.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        }
        local = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        break;
    }
    }
    std::vector<Vec2> out;
    out.reserve(local.size());
    // Only x and y survive here; Draw takes the depth from the object's own position.
    for (Vec2 p : local) out.push_back(transform().TransformPoint({p.x, p.y, 0}).xy());
    return out;
}

void MeshRenderer::Draw() {
    std::vector<Vec2> outline = WorldOutline();
    // This also covers an empty mesh or point list, and it guarantees that points[0] exists below.
    if (outline.size() < 3) return;
    DrawCommand c;
    c.kind = DrawKind::Polygon;
    c.points = std::move(outline);
    c.color = color;
    c.sortingLayer = sortingLayer;
    c.sortingOrder = sortingOrder;
    c.z = transform().position().z;
    c.owner = gameObject()->name();
    c.ownerObject = gameObject()->GetInstanceID();
    ImageRef emission = GetTexture("_EmissionMap");
    if (emission) {
        Vec2 lo = c.points[0], hi = c.points[0];
        for (Vec2 p : c.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Copied before c is moved away, so the image keeps the polygon's layer, order, depth and
        // owner.
        DrawCommand image = c;
        image.kind = DrawKind::Image;
        image.points.clear();
        image.image = emission;
        image.center = (lo + hi) * 0.5f;
        // These bounds are axis-aligned in world space: a 2 by 1 box turned by 90 degrees gets a 1
        // by 2 image, and the image itself does not turn.
        image.size = hi - lo;
        image.color = Color{1, 1, 1, 1};
        Renderer::Get().Submit(std::move(c));
        Renderer::Get().Submit(std::move(image));
        return;
    }
    Renderer::Get().Submit(std::move(c));
}

void MeshRenderer::SetTexture(const std::string& name, ImageRef image) {
    // Replacing an existing entry keeps names unique, which lets GetTexture stop at the first
    // match.
    for (auto& t : textures_)
        if (t.first == name) {
            t.second = std::move(image);
            return;
        }
    textures_.emplace_back(name, std::move(image));
}

ImageRef MeshRenderer::GetTexture(const std::string& name) const {
    for (const auto& t : textures_)
        if (t.first == name) return t.second;
    return nullptr;
}

LF_REGISTER_COMPONENT(MeshRenderer)

}  // namespace engine
