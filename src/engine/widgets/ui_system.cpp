#include "engine/widgets/ui_system.h"

#include <algorithm>
#include <tuple>

#include "engine/anim/skeleton_animation.h"
#include "engine/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/renderer.h"
#include "engine/kernel/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/ui_math.h"

namespace engine {

UISystem& UISystem::Get() {
    static UISystem sys;
    static bool added = false;
    if (!added) {
        World::AddSystem(&sys);
        added = true;
    }
    return sys;
}

namespace {
// Pointer events reach the level's colliders even in scenes without any canvas, so the system is
// registered from the start rather than with the first widget.
const bool registeredAtStart = (UISystem::Get(), true);
}  // namespace

void UISystem::Reset() {
    canvases_.clear();
    pointer_ = PointerEventData{};
    pressed_ = false;
    mousePressed_.reset();
    pointerOverUi_ = false;
    haveLast_ = false;
    Screen::Reset();
    EventSystem::routingEnabled = true;
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UISystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

void UISystem::Frame() {
    UpdateLayout();
    ProcessPointer();
}

void UISystem::Render() {
    UpdateLayout();
    Draw();
}

std::vector<Canvas*> UISystem::SortedRoots() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        return std::make_tuple(a->isScreenSpace() ? 1 : 0, a->sortingLayer, a->sortingOrder) <
               std::make_tuple(b->isScreenSpace() ? 1 : 0, b->sortingLayer, b->sortingOrder);
    });
    return roots;
}

// ---------------------------------------------------------------- layout

namespace {

void LayoutNode(Transform* t, Vec2 parentSize, Vec2 parentPivot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Vec2 size = parentSize, pivot = parentPivot;
    if (auto* rt = go->GetComponent<RectTransform>()) {
        rt->Recalculate(parentSize, parentPivot);
        auto* fitter = go->GetComponent<ContentSizeFitter>();
        if (fitter && fitter->enabled()) {
            fitter->SetLayout(0);
            rt->Recalculate(parentSize, parentPivot);
            fitter->SetLayout(1);
            rt->Recalculate(parentSize, parentPivot);
        }
        auto* group = go->GetComponent<LayoutGroup>();
        if (group && group->enabled()) group->SetLayout();
        size = rt->size();
        pivot = rt->pivot;
    }
    // An object without a RectTransform covers its parent's rectangle.
    for (Transform* c : t->children()) LayoutNode(c, size, pivot);
}

}  // namespace

void UISystem::UpdateLayout(Canvas* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    // Two passes: the first settles widths, the second what depends on them (wrapped texts in
    // groups and fitters).
    for (int pass = 0; pass < 2; ++pass) {
        root->UpdateRootGeometry();
        RectTransform* rt = root->rectTransform();
        if (!rt) return;
        for (Transform* c : root->transform().children()) LayoutNode(c, rt->size(), rt->pivot);
    }
}

void UISystem::UpdateLayout() {
    auto roots = SortedRoots();
    for (Canvas* c : roots) UpdateLayout(c);
}

// ---------------------------------------------------------------- walking the widgets

namespace {

struct WalkState {
    DrawSpace space = DrawSpace::Screen;
    float alpha = 1;
    bool blocks = true;
    bool raycastOn = true;
    bool clipped = false;
    Rect clip{};
    int layer = 0, order = 0;
};

template <class Visit>
void Walk(Transform* t, WalkState st, Visit& visit) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.blocks = g->blocksRaycasts;
        } else {
            st.alpha *= g->alpha;
            st.blocks = st.blocks && g->blocksRaycasts;
        }
    }
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) {
        st.layer = c->sortingLayer;
        st.order = c->sortingOrder;
    }
    if (auto* gr = go->GetComponent<GraphicRaycaster>()) st.raycastOn = gr->enabled();
    auto* mask = go->GetComponent<Mask>();
    bool masking = mask && mask->enabled();
    visit(go, st, masking && !mask->showMaskGraphic);
    auto* rmask = go->GetComponent<RectMask2D>();
    if (masking || (rmask && rmask->enabled())) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            Rect r = rt->screenRect();
            st.clip = st.clipped ? ui_detail::Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    for (Transform* c : t->children()) Walk(c, st, visit);
}

WalkState RootState(Canvas* root) {
    WalkState st;
    st.space = root->isScreenSpace() ? DrawSpace::Screen : DrawSpace::World;
    st.layer = root->sortingLayer;
    st.order = root->sortingOrder;
    auto* gr = root->GetComponent<GraphicRaycaster>();
    st.raycastOn = gr && gr->enabled();
    return st;
}

}  // namespace

void UISystem::Draw() {
    for (Canvas* root : SortedRoots()) {
        auto visit = [](GameObject* go, const WalkState& st, bool hideGraphic) {
            for (auto* s : go->GetComponents<Selectable>())
                if (s->enabled()) s->ApplyLook();
            if (hideGraphic) return;
            UIDrawContext ctx;
            ctx.space = st.space;
            ctx.alpha = st.alpha;
            ctx.clipped = st.clipped;
            ctx.clip = st.clip;
            ctx.sortingLayer = st.layer;
            ctx.sortingOrder = st.order;
            for (auto* g : go->GetComponents<Graphic>())
                if (g->enabled()) g->Draw(ctx);
            // Skeletons draw while their object is active, enabled or not (their pose freezes).
            for (auto* s : go->GetComponents<CanvasSkeletonAnimation>())
                if (!s->IsDestroyPending()) s->DrawOnCanvas(st.layer, st.order, st.alpha, st.clipped, st.clip);
        };
        Walk(&root->transform(), RootState(root), visit);
    }
}

std::vector<Graphic*> UISystem::RaycastGraphics(Vec2 screen) {
    struct Hit {
        Graphic* g;
        int space, layer, order;
        size_t seq;
    };
    std::vector<Hit> hits;
    size_t seq = 0;
    for (Canvas* root : SortedRoots()) {
        if (!root->rectTransform() || !root->rectTransform()->computed()) UpdateLayout(root);
        auto visit = [&](GameObject* go, const WalkState& st, bool) {
            for (auto* g : go->GetComponents<Graphic>()) {
                ++seq;
                if (!g->enabled() || !g->raycastTarget || !st.blocks || !st.raycastOn) continue;
                if (st.clipped && !st.clip.Contains(screen)) continue;
                if (!g->Raycast(screen)) continue;
                hits.push_back({g, st.space == DrawSpace::Screen ? 1 : 0, st.layer, st.order, seq});
            }
        };
        Walk(&root->transform(), RootState(root), visit);
    }
    // Topmost first: the draw order reversed.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::make_tuple(a.space, a.layer, a.order, a.seq) > std::make_tuple(b.space, b.layer, b.order, b.seq);
    });
    std::vector<Graphic*> out;
    for (auto& h : hits) out.push_back(h.g);
    return out;
}

// ---------------------------------------------------------------- pointer routing

RaycastResult UISystem::RaycastAt(Vec2 screen) {
    RaycastResult r;
    r.screenPosition = screen;
    auto graphics = RaycastGraphics(screen);
    if (!graphics.empty()) {
        r.gameObject = graphics.front()->gameObject();
        r.worldPosition = graphics.front()->transform().position();
        r.isUi = true;
        return r;
    }
    Vec2 world = Renderer::Get().MainCamera().ScreenToWorld(screen);
    GameObject* picked = nullptr;
    if (EventSystem::physicsPick) {
        picked = EventSystem::physicsPick(world, EventSystem::PhysicsPickMask());
    } else if (Collider2D* c = Physics2D::OverlapPoint(world, QueryFilter2D(EventSystem::PhysicsPickMask()))) {
        picked = c->gameObject();
    }
    if (picked) {
        r.gameObject = picked;
        r.worldPosition = Vec3(world, 0);
    }
    return r;
}

void UISystem::ProcessPointer() {
    if (!EventSystem::routingEnabled) return;
    Vec2 pos = Input::MousePosition();
    bool down = Input::GetMouseButtonDown(0);
    bool held = Input::GetMouseButton(0);
    bool up = Input::GetMouseButtonUp(0);
    PointerEventData& p = pointer_;
    p.delta = haveLast_ ? pos - lastPosition_ : Vec2{};
    p.position = pos;
    lastPosition_ = pos;
    haveLast_ = true;
    bool needHit = down || pressed_ || up;
    RaycastResult hit;
    if (needHit) {
        hit = RaycastAt(pos);
        pointerOverUi_ = hit.isUi;
    } else {
        pointerOverUi_ = !RaycastGraphics(pos).empty();
    }
    const bool pressNow = down && !pressed_;
    ColliderPointer(pressNow, (pressed_ || pressNow) && (up || !held), hit);
    if (down && !pressed_) {
        Press(hit);
        p.delta = {};
    }
    if (pressed_) Drag(hit);
    if (pressed_ && (up || !held)) Release(hit);
}

namespace {
GameObject* ColliderUnder(Vec2 screen) {
    const int ignore = Layers::NameToLayer("IgnoreRaycasts");
    const std::uint32_t mask = Physics2D::kAllLayers & ~(ignore >= 0 ? 1u << ignore : 0u);
    Collider2D* c = Physics2D::OverlapPoint(Renderer::Get().MainCamera().ScreenToWorld(screen), QueryFilter2D(mask));
    return c ? c->gameObject() : nullptr;
}
template <class F>
void Notify(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled() && !c->IsDestroyPending()) fn(*c);
}
}  // namespace

void UISystem::ColliderPointer(bool down, bool up, const RaycastResult& hit) {
    if (down) {
        mousePressed_.reset();
        GameObject* go = hit.isUi ? nullptr : ColliderUnder(pointer_.position);
        mousePressed_ = go;
        Notify(go, [](Component& c) { c.OnMouseDown(); });
    }
    if (!up) return;
    GameObject* pressed = mousePressed_.get();
    mousePressed_.reset();
    if (!pressed) return;
    Notify(pressed, [](Component& c) { c.OnMouseUp(); });
    if (!hit.isUi && ColliderUnder(pointer_.position) == pressed)
        Notify(pressed, [](Component& c) { c.OnMouseUpAsButton(); });
}

void UISystem::Press(const RaycastResult& hit) {
    PointerEventData& p = pointer_;
    p.used = false;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = hit;
    p.pointerCurrentRaycast = hit;
    pressed_ = true;
    GameObject* go = hit.gameObject.get();
    p.rawPointerPress = go;
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        go, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    p.clickCount = 1;
    p.clickTime = Time::unscaledTime;
    p.pointerPress = pressed;
}

void UISystem::Drag(const RaycastResult& hit) {
    PointerEventData& p = pointer_;
    p.pointerCurrentRaycast = hit;
    GameObject* target = p.pointerDrag.get();
    if (!target) return;
    if (p.delta.x == 0 && p.delta.y == 0) return;
    if (!p.dragging) {
        float thr = static_cast<float>(EventSystem::DragThreshold());
        if ((p.position - p.pressPosition).SqrLength() < thr * thr) return;
        ExecuteEvents::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A drag taken by another object than the pressed one ends the press without a click.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != target) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    if (GameObject* t = p.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(t, [&](IDragHandler& h) { h.OnDrag(p); });
}

void UISystem::Release(const RaycastResult& hit) {
    PointerEventData& p = pointer_;
    p.pointerCurrentRaycast = hit;
    GameObject* pressed = p.pointerPress.get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
    pressed = p.pointerPress.get();
    if (pressed && pressed == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (GameObject* d = p.pointerDrag.get(); d && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
    pressed_ = false;
}

}  // namespace engine
