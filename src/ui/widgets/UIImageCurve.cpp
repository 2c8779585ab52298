/*
 * Builds a bent grid mesh and submits it as one draw command. Update only advances the scroll and
 * marks the mesh stale; Draw rebuilds it through PopulateMesh when it is stale or the rectangle or
 * pivot has changed. The mesh is kept in local space and converted on each draw, so moving the
 * object needs no rebuild. The image is loaded on first use and kept until the path changes.
 */
#include "ui/widgets/UIImageCurve.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"

LF_REGISTER_COMPONENT(UIImageCurve)

void UIImageCurve::Serialize(engine::Archive& ar) {
    Graphic::Serialize(ar);
    ar("texture", texture);
    ar("xSize", xSize);
    ar("ySize", ySize);
    ar("isEnableTime", isEnableTime);
    ar("TimeScale", TimeScale);
    ar("isEnablePerlinNoise", isEnablePerlinNoise);
    ar("ForcePerlinNoise", ForcePerlinNoise);
    ar("CurveY", CurveY);
    ar("CurveX", CurveX);
    ar("ForceCurve", ForceCurve);
}

engine::ImageRef UIImageCurve::mainTexture() const {
    if (loadedPath_ != texture) {
        // The path is noted before loading, so a load that yields no image is not tried again on
        // every draw.
        loadedPath_ = texture;
        image_ = engine::LoadContentImage(texture);
    }
    return image_;
}

void UIImageCurve::Update() {
    if (isEnableTime) {
        AddedTime += engine::Time::deltaTime * TimeScale;
        // The scroll carries the curve argument past 1, so both curves have to repeat instead of
        // stopping at their ends.
        for (engine::AnimationCurve* c : {&CurveX, &CurveY}) c->preWrapMode = c->postWrapMode = engine::CurveWrapMode::Loop;
        built_ = false;
    } else {
        AddedTime = 0;
        if (isEnablePerlinNoise) built_ = false;
    }
}

void UIImageCurve::PopulateMesh(Mesh& mesh) {
    mesh.positions.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    const float W = r.width, H = r.height;
    const float left = -rt->pivot.x * W, bottom = -rt->pivot.y * H;
    const int xs = std::max(1, xSize), ys = std::max(1, ySize);
    // Vertices are one more than cells in each direction: 2 by 1 cells need 3 x 2 = 6.
    const size_t count = static_cast<size_t>(xs + 1) * static_cast<size_t>(ys + 1);
    if (vertices.size() != count || verticesRun.size() != count) {
        // A new grid size: both arrays made anew, the grid coordinates taken again below.
        vertices.assign(count, {});
        verticesRun.assign(count, {});
        isInitVertices = false;
    }
    const float t = static_cast<float>(engine::Time::time);
    for (int i = 0; i <= ys; ++i) {
        for (int j = 0; j <= xs; ++j) {
            const size_t v = static_cast<size_t>(i) * static_cast<size_t>(xs + 1) + static_cast<size_t>(j);
            const float cx = CurveX.Evaluate(static_cast<float>(j) / xs + AddedTime);
            const float cy = CurveY.Evaluate(static_cast<float>(i) / ys + AddedTime);
            float nx = 0, ny = 0;
            if (isEnablePerlinNoise) {
                // The sideways noise depends on the column and the upward noise on the row; column
                // 0 and row 0 sample a fixed point and so do not waver.
                nx = engine::mathf::PerlinNoise(t * static_cast<float>(j), 0) * ForcePerlinNoise;
                ny = engine::mathf::PerlinNoise(0, t * static_cast<float>(i)) * ForcePerlinNoise;
            }
            if (!isInitVertices) vertices[v] = {static_cast<float>(j), static_cast<float>(i)};
            const engine::Vec2 grid = vertices[v];
            // Bend and noise count in cells, then W / xs turns them into units. With W 200, xs 4,
            // a centred pivot, ForceCurve 1 and no noise, column 1 rests at -50; a cy of 1.2 moves
            // it to -100 + 1.2 x 50 = -40.
            const float x = left + (nx + (cy - 1) * ForceCurve + grid.x) * W / xs;
            const float y = bottom + (ny + (cx - 1) * ForceCurve + grid.y) * H / ys;
            verticesRun[v] = {x, y, 0};
            mesh.positions.push_back({x, y});
            mesh.uvs.push_back({static_cast<float>(j) / xs, static_cast<float>(i) / ys});
        }
    }
    for (int row = 0; row < ys; ++row) {
        for (int k = 0; k < xs; ++k) {
            const int a = row * (xs + 1) + k;
            // Two triangles per cell, sharing the edge between its upper left and lower right
            // corners. With xs 2 the first cell gives 0, 3, 1 and 1, 3, 4.
            mesh.indices.insert(mesh.indices.end(), {a, a + xs + 1, a + 1, a + 1, a + xs + 1, a + xs + 2});
        }
    }
    isInitVertices = true;
}

void UIImageCurve::Draw(const engine::UIDrawContext& ctx) {
    engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const engine::Rect r = rt->rect();
    if (!built_ || r.x != builtRect_.x || r.y != builtRect_.y || r.width != builtRect_.width ||
        r.height != builtRect_.height || rt->pivot.x != builtPivot_.x || rt->pivot.y != builtPivot_.y) {
        PopulateMesh(mesh_);
        built_ = true;
        builtRect_ = r;
        builtPivot_ = rt->pivot;
    }
    engine::DrawCommand cmd;
    cmd.kind = engine::DrawKind::Mesh;
    cmd.color = c;
    cmd.image = mainTexture();
    for (engine::Vec2 p : mesh_.positions) cmd.points.push_back(ToSpace(p, ctx));
    // Texture coordinates go along only when there is an image to sample.
    if (cmd.image) cmd.uvs = mesh_.uvs;
    cmd.indices = mesh_.indices;
    cmd.owner = gameObject()->name();
    ctx.Submit(std::move(cmd));
}
