#pragma once
// Pointer events for widgets and for the level's clickable colliders.
//
// Each frame the widget system (UISystem::Frame, that is after the Update hooks and the frame's
// sequences) reads the pointer (Input: mouse button 0 / the single touch) and routes it:
//  1. the topmost widget graphic under the pointer that is a ray-cast target, on a canvas whose
//     GraphicRaycaster is enabled and not under a CanvasGroup that stops ray casts, is the hit;
//     widgets beneath it are not hit;
//  2. when no widget is hit, the physics pick (EventSystem::physicsPick: by default the point pick
//     of the 2D physics layer on the "Buttons" layer) gives the collider's object instead;
//  3. the events go to the first object from the hit upwards that has a handler for them:
//     down and up to the pressed object, click when the press and the release find the same click
//     handler, begin-drag / drag / end-drag once the pointer moved past the drag threshold. A drag
//     that starts on another object than the pressed one cancels the click.
// Apart from that routing, the collider notices of components (Component::OnMouseDown, OnMouseUp,
// OnMouseUpAsButton) go to the object of the collider under the pointer on every layer but
// "IgnoreRaycasts", nearest to the camera first, unless a widget takes the pointer.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vec2 screenPosition;
    Vec3 worldPosition;  // for collider hits: the world point under the pointer
    bool isUi = false;
};

struct PointerEventData {
    int pointerId = 0;           // mouse button (0: the pointer / touch)
    Vec2 position;               // logical screen pixels, origin bottom-left
    Vec2 delta;                  // movement since the last frame
    Vec2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // the object that took the down event (or the click handler)
    Ref<GameObject> rawPointerPress;  // the object hit on press
    Ref<GameObject> pointerDrag;      // the drag handler found on press
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Finding and calling handlers on objects.
class ExecuteEvents {
public:
    // True when the object has an active, enabled component implementing H.
    template <class H>
    static bool CanHandle(GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor that can handle H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Calls fn on every handler of H on the object; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!CanHandle<H>(go)) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get())) targets.push_back(Ref<Component>(c.get()));
        for (auto& r : targets) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            fn(*dynamic_cast<H*>(c));
        }
        return true;
    }
    // Execute on the first object from go upwards that handles H; that object, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* h = GetEventHandler<H>(go);
        if (h) Execute<H>(h, fn);
        return h;
    }
};

// Settings and state of pointer routing. An EventSystem component in a scene carries the settings;
// routing runs without one, with the defaults.
class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // logical screen pixels the pointer must move before a drag begins
    bool sendNavigationEvents = false;  // kept for data files; there is no keyboard navigation

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    static EventSystem* current();

    // Whether the pointer is over a widget that takes ray casts (as of the last routing).
    static bool IsPointerOverGameObject();
    // Every widget under the screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screen);

    // The fallback for events no widget takes: the object of the collider under the world point on
    // the given layers, or null. When unset, the physics layer's point pick (Physics2D::OverlapPoint)
    // answers; set it to route such events elsewhere.
    static inline std::function<GameObject*(Vec2 world, std::uint32_t layerMask)> physicsPick;
    // The layers the fallback picks on: "Buttons" (layer 8 unless the project names it otherwise).
    static std::uint32_t PhysicsPickMask();
    // Routing can be switched off as a whole (debug tools, scripted cut-scenes).
    static inline bool routingEnabled = true;
    static int DragThreshold();
    // The pointer's state, for tests and tools.
    static const PointerEventData& PointerData();
};

}  // namespace engine
