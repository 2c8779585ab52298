/*
 * Lays out the registered canvases, draws them and turns the mouse into events for widgets and
 * level objects. Frame does layout and then pointer routing; Render lays out again and draws. Draw
 * and RaycastGraphics share the Walk traversal, which carries alpha, clipping and sorting down the
 * tree, so hit testing follows the order in which things are drawn. A press lives in pointer_ and
 * pressed_ from Press through Drag to Release, while mousePressed_ tracks the collider pressed
 * alongside it.
 */
#include "engine/widgets/ui_system.h"

#include "engine/render/click_area.h"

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

// Marking the pointer as known and not over the UI spares a query right after the reset a raycast.
// Clearing haveLast_ makes the first movement zero instead of a jump from the old position.
void UISystem::Reset() {
    canvases_.clear();
    pointer_ = PointerEventData{};
    pressed_ = false;
    mousePressed_.reset();
    pointerOverUi_ = false;
    pointerOverUiKnown_ = true;
    haveLast_ = false;
    Screen::Reset();
    EventSystem::routingEnabled = true;
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UISystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

void UISystem::Frame() {
    // LateUpdate hooks read what this pass lays out (a scroll view clamps its content to it).
    UpdateLayout();
    ProcessPointer();
}

// Worked out on demand: ProcessPointer clears the known flag in frames where it needed no hit
// test, and the first caller then pays for one raycast whose answer the later callers share.
bool UISystem::pointerOverUi() {
    if (!pointerOverUiKnown_) {
        pointerOverUiKnown_ = true;
        pointerOverUi_ = !RaycastGraphics(pointer_.position).empty();
    }
    return pointerOverUi_;
}

void UISystem::Render() {
    // Laid out again because objects may have changed since Frame, for example in LateUpdate
    // hooks.
    UpdateLayout();
    Draw();
}

// Nested canvases are left out here, as Walk reaches them through their root.
std::vector<Canvas*> UISystem::SortedRoots() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        // World canvases come before screen canvases whatever their order numbers: a world canvas
        // with order 100 is still drawn beneath a screen canvas with order 0. Equal keys stay in
        // the order in which the canvases were added.
        return std::make_tuple(a->isScreenSpace() ? 1 : 0, a->sortingLayer, a->sortingOrder) <
               std::make_tuple(b->isScreenSpace() ? 1 : 0, b->sortingLayer, b->sortingOrder);
    });
    return roots;
}

// ---------------------------------------------------------------- widget roles

namespace {

// What a component class is to the widget system, one bit per role, worked out once per class,
// so a node's components are classified in one pass.
enum Role : std::uint16_t {
    kRectTransform = 1 << 0,
    kFitter = 1 << 1,
    kLayoutGroup = 1 << 2,
    kCanvasGroup = 1 << 3,
    kCanvas = 1 << 4,
    kRaycaster = 1 << 5,
    kMask = 1 << 6,
    kRectMask = 1 << 7,
    kSelectable = 1 << 8,
    kGraphic = 1 << 9,
    kSkeleton = 1 << 10,
    kKnown = 1 << 15,
};

// Tests the component against each type in turn while stepping through the bits. The comma fold
// runs from left to right, so the bits must be listed in the same order as the types.
template <class... T>
std::uint16_t RoleBits(Component* c, std::initializer_list<std::uint16_t> bits) {
    std::uint16_t r = 0;
    auto bit = bits.begin();
    ((r |= ComponentAs<T>(c) ? *bit : 0, ++bit), ...);
    return r;
}

// The answer depends on the class alone, so it is stored by class id. kKnown is set in each stored
// entry, which tells a class without any role from an id not looked at yet (0). An id of 12 with 5
// entries grows the table to 13.
std::uint16_t RolesOf(Component* c) {
    static std::vector<std::uint16_t> roles;
    const std::uint32_t id = c->classId();
    if (id < roles.size() && roles[id]) return roles[id];
    const std::uint16_t r =
        kKnown | RoleBits<RectTransform, ContentSizeFitter, LayoutGroup, CanvasGroup, Canvas, GraphicRaycaster, Mask,
                          RectMask2D, Selectable, Graphic, CanvasSkeletonAnimation>(
                     c, {kRectTransform, kFitter, kLayoutGroup, kCanvasGroup, kCanvas, kRaycaster, kMask, kRectMask,
                         kSelectable, kGraphic, kSkeleton});
    if (roles.size() <= id) roles.resize(id + 1, 0);
    roles[id] = r;
    return r;
}

// The first component of each role on an object (waiting for destruction: skipped), and every
// role it holds.
struct NodeParts {
    std::uint16_t roles = 0;
    RectTransform* rect = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
};

NodeParts PartsOf(GameObject* go) {
    NodeParts p;
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        const std::uint16_t r = RolesOf(c);
        // Most of the role tests are spared for components without a role. Pending ones are left
        // out of the roles too, not just the pointers.
        if ((r & ~kKnown) == 0 || c->IsDestroyPending()) continue;
        p.roles |= r;
        if ((r & kRectTransform) && !p.rect) p.rect = static_cast<RectTransform*>(c);
        if ((r & kFitter) && !p.fitter) p.fitter = static_cast<ContentSizeFitter*>(c);
        if ((r & kLayoutGroup) && !p.group) p.group = ComponentAs<LayoutGroup>(c);
        if ((r & kCanvas) && !p.canvas) p.canvas = static_cast<Canvas*>(c);
        if ((r & kRaycaster) && !p.raycaster) p.raycaster = static_cast<GraphicRaycaster*>(c);
        if ((r & kMask) && !p.mask) p.mask = static_cast<Mask*>(c);
        if ((r & kRectMask) && !p.rectMask) p.rectMask = static_cast<RectMask2D*>(c);
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------- layout

namespace {

// `sized`: set when a fitter or a group sized something, which a second pass may change.
void LayoutNode(Transform* t, Vec2 parentSize, Vec2 parentPivot, bool& sized) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Vec2 size = parentSize, pivot = parentPivot;
    const NodeParts parts = PartsOf(go);
    if (auto* rt = parts.rect) {
        rt->Recalculate(parentSize, parentPivot);
        auto* fitter = parts.fitter;
        if (fitter && fitter->enabled()) {
            sized = true;
            // Width first, then height, as a wrapped text's height depends on its width. The
            // rectangle is recalculated after each axis so that the next step reads the new size.
            fitter->SetLayout(0);
            rt->Recalculate(parentSize, parentPivot);
            fitter->SetLayout(1);
            rt->Recalculate(parentSize, parentPivot);
        }
        // Looked up again: the fitter may have changed the object's components.
        auto* group = fitter ? go->GetComponent<LayoutGroup>() : parts.group;
        if (group && group->enabled()) {
            sized = true;
            // Runs before the descent, so whatever the group sets is in place when the children
            // are laid out.
            group->SetLayout();
        }
        size = rt->size();
        pivot = rt->pivot;
    }
    // An object without a RectTransform covers its parent's rectangle.
    for (Transform* c : t->children()) LayoutNode(c, size, pivot, sized);
}

}  // namespace

void UISystem::UpdateLayout(Canvas* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    // Two passes: the first settles widths, the second what depends on them (wrapped texts in
    // groups and fitters). Without a fitter or group at work the second would repeat the first.
    bool sized = false;
    // The first pass fills in `sized`, and the limit of two holds even if sizes would still
    // change.
    for (int pass = 0; pass < 2 && (pass == 0 || sized); ++pass) {
        root->UpdateRootGeometry();
        RectTransform* rt = root->rectTransform();
        if (!rt) return;
        for (Transform* c : root->transform().children()) LayoutNode(c, rt->size(), rt->pivot, sized);
    }
}

void UISystem::UpdateLayout() {
    auto roots = SortedRoots();
    for (Canvas* c : roots) UpdateLayout(c);
}

// ---------------------------------------------------------------- walking the widgets

namespace {

// What a node inherits from its ancestors. Walk takes it by value, so a change reaches the node
// and its descendants but not its siblings.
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
    const NodeParts parts = PartsOf(go);
    if (parts.roles & kCanvasGroup) {
        go->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            // Group alphas multiply, so 0.5 inside 0.5 gives 0.25, and one group that doesn't
            // block raycasts turns them off for all beneath it. Ignoring the parents starts afresh
            // with the group's own values.
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.blocks = g->blocksRaycasts;
            } else {
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocksRaycasts;
            }
        });
    }
    if (auto* c = parts.canvas; c && c->enabled() && c->overrideSorting) {
        st.layer = c->sortingLayer;
        st.order = c->sortingOrder;
    }
    // The nearest raycaster decides: a nested one that is enabled turns hits back on beneath a
    // disabled one.
    if (auto* gr = parts.raycaster) st.raycastOn = gr->enabled();
    auto* mask = parts.mask;
    bool masking = mask && mask->enabled();
    // Visited before the clip is narrowed, so a mask's own graphic is clipped by its ancestors but
    // not by itself.
    visit(go, parts.roles, st, masking && !mask->showMaskGraphic);
    // Looked up again where the visit may have changed them (a selectable's look).
    auto* rmask = (parts.roles & kSelectable) ? go->GetComponent<RectMask2D>() : parts.rectMask;
    if (masking || (rmask && rmask->enabled())) {
        if (auto* rt = (parts.roles & kSelectable) ? go->GetComponent<RectTransform>() : parts.rect) {
            Rect r = rt->screenRect();
            // Nested masks narrow the clip to the area they share: 0 to 100 and 50 to 150 leave 50
            // to 100. Both kinds of mask clip to the object's rectangle.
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
    // A root canvas without a raycaster takes no hits, unless an object beneath it has an enabled
    // one.
    st.raycastOn = gr && gr->enabled();
    return st;
}

}  // namespace

// Draws parents before children and siblings in order, so later objects cover earlier ones.
void UISystem::Draw() {
    for (Canvas* root : SortedRoots()) {
        auto visit = [](GameObject* go, std::uint16_t roles, const WalkState& st, bool hideGraphic) {
            // Done ahead of the drawing so that a changed look shows in the same frame, and ahead
            // of the return below so that it is applied even where the graphic is hidden.
            if (roles & kSelectable)
                go->ForEachComponent<Selectable>([](Selectable* s) {
                    if (s->enabled()) s->ApplyLook();
                });
            if (hideGraphic) return;
            // A look applied may add graphics; otherwise only the roles found can draw.
            if (!(roles & (kSelectable | kGraphic | kSkeleton))) return;
            UIDrawContext ctx;
            ctx.space = st.space;
            ctx.alpha = st.alpha;
            ctx.clipped = st.clipped;
            ctx.clip = st.clip;
            ctx.sortingLayer = st.layer;
            ctx.sortingOrder = st.order;
            go->ForEachComponent<Graphic>([&](Graphic* g) {
                if (g->enabled()) g->Draw(ctx);
            });
            // Skeletons draw while their object is active, enabled or not (their pose freezes).
            go->ForEachComponent<CanvasSkeletonAnimation>([&](CanvasSkeletonAnimation* s) {
                if (!s->IsDestroyPending()) s->DrawOnCanvas(st.layer, st.order, st.alpha, st.clipped, st.clip);
            });
        };
        Walk(&root->transform(), RootState(root), visit);
    }
}

// Returns each graphic under the point that accepts raycasts, the topmost first. A mask graphic
// that isn't drawn can still be hit, since the visitor ignores the hide flag.
std::vector<Graphic*> UISystem::RaycastGraphics(Vec2 screen) {
    struct Hit {
        Graphic* g;
        int space, layer, order;
        size_t seq;
    };
    std::vector<Hit> hits;
    size_t seq = 0;
    for (Canvas* root : SortedRoots()) {
        // A query may come before the canvas was first laid out; without rectangles there would be
        // nothing sensible to test.
        if (!root->rectTransform() || !root->rectTransform()->computed()) UpdateLayout(root);
        auto visit = [&](GameObject* go, std::uint16_t roles, const WalkState& st, bool) {
            if (!(roles & kGraphic)) return;
            go->ForEachComponent<Graphic>([&](Graphic* g) {
                // Counted in walking order, which is the drawing order inside a canvas. Of two
                // graphics with the same space, layer and order, number 7 lies above number 3.
                ++seq;
                if (!g->enabled() || !g->raycastTarget || !st.blocks || !st.raycastOn) return;
                if (st.clipped && !st.clip.Contains(screen)) return;
                if (!g->Raycast(screen)) return;
                hits.push_back({g, st.space == DrawSpace::Screen ? 1 : 0, st.layer, st.order, seq});
            });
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
    const Camera2D& cam = Renderer::Get().MainCamera();
    Vec2 world = cam.ScreenToWorld(screen);
    GameObject* picked = nullptr;
    if (ClickArea* area = ClickArea::Pick(screen)) {
        r.gameObject = area->gameObject();
        r.worldPosition = cam.Unproject(world, area->transform().position().y);
        return r;
    }
    // When the hook is set it replaces the built-in collider query; both get the same mask.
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
    // While routing is off nothing is updated, neither the last position nor a press in progress.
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
    // Hit tests walk all canvases, so they are made only while a button is involved. Otherwise the
    // question is left to pointerOverUi().
    bool needHit = down || pressed_ || up;
    RaycastResult hit;
    if (needHit) {
        hit = RaycastAt(pos);
        pointerOverUi_ = hit.isUi;
        pointerOverUiKnown_ = true;
    } else {
        pointerOverUiKnown_ = false;
    }
    const bool pressNow = down && !pressed_;
    // Called before Press, which sets pressed_; the release flag therefore includes pressNow, so
    // that a press and release within one frame sends both. A button that is no longer held counts
    // as released even if no up event was seen.
    ColliderPointer(pressNow, (pressed_ || pressNow) && (up || !held), hit);
    if (down && !pressed_) {
        Press(hit);
        // Without this, the movement that led up to the press would reach Drag in the same frame.
        p.delta = {};
    }
    if (pressed_) Drag(hit);
    if (pressed_ && (up || !held)) Release(hit);
}

namespace {
GameObject* ColliderUnder(Vec2 screen) {
    // A layer name that isn't found gives a negative number, and then no layer is left out. Number
    // 2 would clear bit 2 of the mask.
    const int ignore = Layers::NameToLayer("IgnoreRaycasts");
    const std::uint32_t mask = Physics2D::kAllLayers & ~(ignore >= 0 ? 1u << ignore : 0u);
    Collider2D* c = Physics2D::OverlapPoint(Renderer::Get().MainCamera().ScreenToWorld(screen), QueryFilter2D(mask));
    return c ? c->gameObject() : nullptr;
}
template <class F>
void Notify(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return;
    // The components are collected first, because a handler may add, remove or destroy some. Each
    // is checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled() && !c->IsDestroyPending()) fn(*c);
}
}  // namespace

// Sends mouse events to the object whose collider was pressed. A press on the UI is remembered as
// no object, so its release sends nothing either. The release goes to the pressed object wherever
// the pointer is by then, but OnMouseUpAsButton needs the pointer to be still over it with no
// widget in between.
void UISystem::ColliderPointer(bool down, bool up, const RaycastResult& hit) {
    if (down) {
        mousePressed_.reset();
        GameObject* go = hit.isUi ? nullptr : ColliderUnder(pointer_.position);
        mousePressed_ = go;
        Notify(go, [](Component& c) { c.OnMouseDown(); });
    }
    if (!up) return;
    GameObject* pressed = mousePressed_.get();
    // Forgotten before the handlers run, so the press can't be finished twice.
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
    // Looked up apart from the pressed object, so the two may differ, as with a button inside a
    // scroll view. It is set before OnPointerDown, whose handlers can read it from p.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        go, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles clicks but not pointer-down must still be remembered here, or Release
    // would have nothing to compare its click handler with.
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
        // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // and starts the drag, while (6, 7) gives 85 and waits. Once dragging, the distance is no
        // longer checked.
        if ((p.position - p.pressPosition).SqrLength() < thr * thr) return;
        ExecuteEvents::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A drag taken by another object than the pressed one ends the press without a click.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != target) {
        // The pressed object gets its pointer-up now, and clearing pointerPress keeps Release from
        // sending a second one.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    // Read again, as the handlers above may have destroyed the object or changed the target. The
    // frame that begins a drag also sends its first OnDrag.
    if (GameObject* t = p.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(t, [&](IDragHandler& h) { h.OnDrag(p); });
}

// The order is pointer-up, click, end of drag, and only then is the state cleared, so the handlers
// still find the press in p.
void UISystem::Release(const RaycastResult& hit) {
    PointerEventData& p = pointer_;
    p.pointerCurrentRaycast = hit;
    GameObject* pressed = p.pointerPress.get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // A click needs the handler under the pointer to be the pressed object: pressing one button
    // and releasing over another clicks neither.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
    // Fetched again because OnPointerUp may have destroyed the object.
    pressed = p.pointerPress.get();
    if (pressed && pressed == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    // Sent only if the threshold was passed, so each OnEndDrag follows an OnBeginDrag.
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
