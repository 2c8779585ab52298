/*
 * Turns anchors, pivot, offset and size delta into a computed size and a local Transform position,
 * and converts points between world, screen and rectangle space. Recalculate does the main step
 * from the parent's size and pivot, so parents have to be computed before their children, starting
 * from a root set by SetRootRect. The size setters update both the stored fields and the computed
 * size, so later layout code sees the new size, but the Transform moves only in Recalculate.
 */
#include "engine/widgets/rect_transform.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/ui_math.h"

namespace engine {

using ui_detail::At;

LF_REGISTER_COMPONENT(RectTransform)

void RectTransform::Serialize(Archive& ar) {
    ar("anchorMin", anchorMin);
    ar("anchorMax", anchorMax);
    ar("anchoredPosition", anchoredPosition);
    ar("sizeDelta", sizeDelta);
    ar("pivot", pivot);
    // The computed size is not archived, so it needs a starting value here.
    if (ar.reading()) size_ = sizeDelta;  // until the first pass
}

// The origin is the pivot: a 100 by 40 rectangle with a centred pivot gives x -50, y -20.
Rect RectTransform::rect() const {
    return Rect{-size_.x * pivot.x, -size_.y * pivot.y, size_.x, size_.y};
}

// Corners run from lower left to upper left, upper right and lower right, before any rotation or
// scale.
std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

// Adding the root's size times its pivot moves the origin from the pivot to the lower left corner.
// A rotated rectangle yields its bounding box; without a canvas the bounds are in world units.
Rect RectTransform::canvasRect() const {
    Canvas* root = rootCanvas();
    auto corners = GetWorldCorners();
    if (!root) return ui_detail::BoundsOf(corners.begin(), corners.end());
    RectTransform* rrt = root->rectTransform();
    Vec2 origin = rrt ? Vec2::Scale(rrt->size(), rrt->pivot) : Vec2{};
    std::array<Vec2, 4> local;
    for (int i = 0; i < 4; ++i) local[static_cast<size_t>(i)] = root->transform().InverseTransformPoint(corners[static_cast<size_t>(i)]).xy() + origin;
    return ui_detail::BoundsOf(local.begin(), local.end());
}

// On a screen-space canvas world x and y already are screen coordinates; on other canvases the
// corners go through the main camera.
Rect RectTransform::screenRect() const {
    auto corners = GetWorldCorners();
    Canvas* root = rootCanvas();
    std::array<Vec2, 4> pts;
    for (size_t i = 0; i < 4; ++i)
        pts[i] = (!root || root->isScreenSpace()) ? corners[i].xy()
                                                  : RectTransformUtility::WorldToScreenPoint(nullptr, corners[i]);
    return ui_detail::BoundsOf(pts.begin(), pts.end());
}

namespace {
// Ancestors without a RectTransform are skipped, so plain grouping objects do not break anchoring.
Vec2 ParentSize(const RectTransform* rt) {
    Transform* p = rt->transform().parent();
    for (; p; p = p->parent())
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->size();
    return {};
}
}  // namespace

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    int a = static_cast<int>(axis);
    Vec2 ps = ParentSize(this);
    // The anchors already contribute their span of the parent, so only the rest is stored. With
    // parent 400, anchors 0.25 to 0.75 and s 250, the delta is 250 - 200 = 50.
    At(sizeDelta, a) = s - At(ps, a) * (At(anchorMax, a) - At(anchorMin, a));
    At(size_, a) = s;
}

// Both anchors collapse onto the edge, so the size no longer follows the parent on that axis.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    At(anchorMin, a) = anchor;
    At(anchorMax, a) = anchor;
    At(sizeDelta, a) = s;
    // Places the pivot so that the near side lies inset away from the edge. For Top with inset 10,
    // s 40 and pivot 0.5 this gives -10 - 20 = -30, which puts the upper side at -10.
    At(anchoredPosition, a) = end ? -inset - s * (1.0f - At(pivot, a)) : inset + s * At(pivot, a);
    At(size_, a) = s;
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Walks to the top without stopping, so the outermost canvas wins, which may be on this object
// itself.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// Works in the parent's space with the parent's pivot as origin. With parent width 200, anchors 0
// to 1 and sizeDelta -20 the width is 180.
void RectTransform::Recalculate(Vec2 parentSize, Vec2 parentPivot) {
    Vec2 pmin = -Vec2::Scale(parentSize, parentPivot);
    Vec2 amin = pmin + Vec2::Scale(parentSize, anchorMin);
    Vec2 amax = pmin + Vec2::Scale(parentSize, anchorMax);
    size_ = (amax - amin) + sizeDelta;
    Vec2 ref = amin + Vec2::Scale(amax - amin, pivot);
    Transform& t = transform();
    // Must be read before the new position is written, since the comparison below detects outside
    // moves. wrote_ keeps the first pass from mistaking the initial position for such a move.
    Vec3 cur = t.localPosition();
    // Game code moved the Transform since the last pass: keep the move as anchoredPosition.
    if (wrote_ && (std::fabs(cur.x - lastLocal_.x) > 1e-4f || std::fabs(cur.y - lastLocal_.y) > 1e-4f))
        anchoredPosition += cur.xy() - lastLocal_;
    Vec2 local = ref + anchoredPosition;
    // Writes only on a real change and keeps z, which layout does not control.
    if (cur.x != local.x || cur.y != local.y) t.SetLocalPosition({local.x, local.y, cur.z});
    lastLocal_ = local;
    wrote_ = true;
    computed_ = true;
}

// Predicts the size before the first pass by resolving the ancestors recursively, without storing
// anything. A canvas is asked only when no RectTransform lies above.
Vec2 RectTransform::ExpectedSize() const {
    if (computed_) return size_;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>())
            return Vec2::Scale(prt->ExpectedSize(), anchorMax - anchorMin) + sizeDelta;
    if (auto* c = GetComponent<Canvas>()) return c->RootSize();
    return sizeDelta;
}

// Uses the parent's stored size, so a stale parent gives a stale result. Without a RectTransform
// above nothing changes.
void RectTransform::RecalculateFromParent() {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) {
            Recalculate(prt->size(), prt->pivot);
            return;
        }
}

void RectTransform::SetRootRect(Vec2 s) {
    size_ = s;
    sizeDelta = s;
    computed_ = true;
}

// ---------------------------------------------------------------- RectTransformUtility

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera2D* cam, Vec3 world) {
    const Camera2D& c = cam ? *cam : Renderer::Get().MainCamera();
    return c.WorldPointToScreen(world);
}

Vec3 RectTransformUtility::ScreenToWorldPoint(const Camera2D* cam, Vec2 screen) {
    const Camera2D& c = cam ? *cam : Renderer::Get().MainCamera();
    return c.Unproject(c.ScreenToWorld(screen), 0);
}

// The result is relative to the pivot. On false, local is left untouched.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vec2 screen, Vec2& local) {
    if (!rt) return false;
    Canvas* root = rt->rootCanvas();
    if (!root) return false;
    Vec3 world = root->isScreenSpace() ? Vec3(screen, 0) : ScreenToWorldPoint(nullptr, screen);
    // Takes the rectangle's own depth, so a difference in z cannot shift the result on a rotated
    // rectangle.
    world.z = rt->transform().position().z;
    local = rt->transform().InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rt, screen, local) && rt->rect().Contains(local);
}

bool RectTransformUtility::WorldToAnchoredPosition(const RectTransform* parent, Vec3 world, Vec2& anchored,
                                                   const Camera2D* cam) {
    if (!parent) return false;
    Vec2 screen = WorldToScreenPoint(cam, world);
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(parent, screen, local)) return false;
    // An anchor at the parent's centre sits (0.5 - pivot) * size from the pivot.
    anchored = local - Vec2::Scale(parent->size(), Vec2{0.5f, 0.5f} - parent->pivot);
    return true;
}

// Converts the position of the pivot. On a world canvas that already is a world point, so cam is
// not used.
Vec3 RectTransformUtility::WidgetToWorldPoint(const RectTransform* rt, const Camera2D* cam) {
    if (!rt) return {};
    Canvas* root = rt->rootCanvas();
    Vec3 p = rt->transform().position();
    if (root && !root->isScreenSpace()) return p;
    return ScreenToWorldPoint(cam, p.xy());
}

}  // namespace engine
