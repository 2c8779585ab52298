/*
 * Sizes and places root canvases, converts points between world and canvas, and combines group
 * settings up the hierarchy. For a screen-space root, the scaler turns the screen size into a
 * scale; the canvas gets the screen size divided by it and a transform multiplied by it, so its
 * rectangle covers the screen exactly. Nested canvases leave their geometry alone. Group queries
 * walk from an object to its ancestors on each call and cache nothing.
 */
#include "engine/widgets/canvas.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "engine/widgets/ui_system.h"

namespace engine {

LF_REGISTER_COMPONENT(Canvas)
LF_REGISTER_COMPONENT(CanvasScaler)
LF_REGISTER_COMPONENT(CanvasGroup)
LF_REGISTER_COMPONENT(GraphicRaycaster)

// ---------------------------------------------------------------- Canvas

void Canvas::Serialize(Archive& ar) {
    ar("renderMode", renderMode);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("overrideSorting", overrideSorting);
}

void Canvas::Awake() {
    // The sizing and conversion code reads the rectangle from this component, so a canvas created
    // without one gets it here.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}
void Canvas::OnEnable() { UISystem::Get().AddCanvas(this); }
void Canvas::OnDisable() { UISystem::Get().RemoveCanvas(this); }

// Any canvas on an ancestor makes this one nested, however far up it is; its enabled state is not
// checked.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // Each canvas met on the way up replaces the last, so the outermost one is returned, or this
    // one when no ancestor has any.
    Canvas* found = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vec2 Canvas::size() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->size() : Vec2{};
}

Canvas* Canvas::Create(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(5);  // "UI"
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    // Runs after the scaler is added, so that the first geometry already takes its scale into
    // account.
    c->UpdateRootGeometry();
    return c;
}

// Gives the size in canvas units: a 1920x1080 screen at scale 1.5 gives 1280x720. A canvas outside
// screen space uses its own sizeDelta and scale 1.
Vec2 Canvas::RootSize(float* scale) const {
    RectTransform* rt = rectTransform();
    if (scale) *scale = 1;
    if (!rt) return {};
    if (!isScreenSpace()) return rt->sizeDelta;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto* scaler = GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ComputeScale(w, h) : 1.0f;
    // Zero, negative and NaN scales become 1, since the size is divided by this value.
    if (!(s > 0)) s = 1;
    if (scale) *scale = s;
    return {w / s, h / s};
}

void Canvas::UpdateRootGeometry() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    float s = 1;
    const Vec2 size = RootSize(&s);
    if (!isScreenSpace()) {
        scaleFactor_ = 1;
        rt->SetRootRect(size);
        return;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    scaleFactor_ = s;
    rt->pivot = {0.5f, 0.5f};
    // With both anchors at the origin, the anchored position is the screen centre itself, matching
    // the centred pivot and the world position set below.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {w * 0.5f, h * 0.5f};
    rt->SetRootRect(size);
    Transform& t = transform();
    Vec3 pos{w * 0.5f, h * 0.5f, 0};
    // The comparisons skip the setters when the pose is already right, so repeated updates on an
    // unchanged screen do not touch the transform.
    if (t.position() != pos) t.SetPosition(pos);
    if (t.rotation() != Quat::Identity()) t.SetRotation(Quat::Identity());
    Vec3 scale{s, s, 1};
    if (t.localScale() != scale) t.SetLocalScale(scale);
}

Vec2 Canvas::WorldToCanvasPoint(Vec3 world, const Camera2D* cam) const {
    RectTransform* rt = rectTransform();
    // Local points are relative to the pivot, canvas points to the rectangle's minimum corner. For
    // a size of 800x600 and a centred pivot, local (0, 0) becomes (400, 300).
    Vec2 origin = rt ? Vec2::Scale(rt->size(), rt->pivot) : Vec2{};
    if (isScreenSpace()) {
        Vec2 screen = RectTransformUtility::WorldToScreenPoint(cam, world);
        return transform().InverseTransformPoint(Vec3(screen, 0)).xy() + origin;
    }
    return transform().InverseTransformPoint(world).xy() + origin;
}

Vec3 Canvas::CanvasToWorldPoint(Vec2 canvasPoint, const Camera2D* cam) const {
    RectTransform* rt = rectTransform();
    Vec2 origin = rt ? Vec2::Scale(rt->size(), rt->pivot) : Vec2{};
    Vec3 p = transform().TransformPoint(Vec3(canvasPoint - origin, 0));
    // The transform of a screen-space canvas works in screen pixels, so its result is a screen
    // point that the camera must still map into the world. Other canvases do not use cam.
    if (isScreenSpace()) return RectTransformUtility::ScreenToWorldPoint(cam, p.xy());
    return p;
}

// ---------------------------------------------------------------- CanvasScaler

void CanvasScaler::Serialize(Archive& ar) {
    ar("uiScaleMode", uiScaleMode);
    ar("referenceResolution", referenceResolution);
    ar("screenMatchMode", screenMatchMode);
    ar("matchWidthOrHeight", matchWidthOrHeight);
    ar("scaleFactor", scaleFactor);
}

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(w > 0) || !(h > 0)) return 1;
    // A reference of 800x600 on a 1600x900 screen gives ratios 2 and 1.5. Expand takes 1.5, so the
    // canvas is never smaller than the reference on either axis; Shrink takes 2, so it is never
    // larger.
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Interpolated in log space, so that halving one side and doubling the other balance.
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Ratios 2 and 0.5 with m = 0.5 give logs 1 and -1, sum 0 and scale 1; a plain average
            // would give 1.25.
            float l = std::log2(sx) * (1 - m) + std::log2(sy) * m;
            return std::pow(2.0f, l);
        }
    }
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::Serialize(Archive& ar) {
    ar("alpha", alpha);
    ar("interactable", interactable);
    ar("blocksRaycasts", blocksRaycasts);
    ar("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits enabled groups from the object upwards. A group that ignores its parents ends the walk
// only after its own object's other groups have been visited, and a disabled group cannot end it.
// A null object visits nothing, so the callers return their starting values.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* go) {
    float a = 1;
    // Alphas multiply: a group at 0.5 inside another at 0.5 gives 0.25.
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}
bool CanvasGroup::InteractableFor(const GameObject* go) {
    bool on = true;
    // One group that says no is enough; an inner group cannot turn interaction back on unless it
    // ignores its parents.
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}
bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
    bool on = true;
    // Alpha plays no part here, so a fully transparent group still blocks raycasts while its flag
    // is set.
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

// ---------------------------------------------------------------- GraphicRaycaster

void GraphicRaycaster::Serialize(Archive& ar) { ar("ignoreReversedGraphics", ignoreReversedGraphics); }

}  // namespace engine
