/*
 * Joins an EventSystem component in a scene to the pointer routing that UISystem carries out. The
 * component enabled last is held in one reference shared by the file and supplies the drag
 * threshold; the pointer queries forward to UISystem, so they need no component.
 */
#include "engine/widgets/event_system.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/ui_system.h"

namespace engine {

LF_REGISTER_COMPONENT(EventSystem)

namespace {
Ref<EventSystem> currentSystem;
}

void EventSystem::Serialize(Archive& ar) {
    ar("pixelDragThreshold", pixelDragThreshold);
    ar("sendNavigationEvents", sendNavigationEvents);
}

void EventSystem::OnEnable() {
    currentSystem = this;
    UISystem::Get();
}
void EventSystem::OnDisable() {
    // A system enabled later has already taken the slot, so disabling the earlier one must leave
    // it alone.
    if (currentSystem.get() == this) currentSystem.reset();
}
EventSystem* EventSystem::current() { return currentSystem.get(); }

bool EventSystem::IsPointerOverGameObject() { return UISystem::Get().pointerOverUi(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    for (Graphic* g : UISystem::Get().RaycastGraphics(screen)) {
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.screenPosition = screen;
        r.worldPosition = g->transform().position();
        r.isUi = true;
        out.push_back(r);
    }
    return out;
}

std::uint32_t EventSystem::PhysicsPickMask() {
    int layer = Layers::NameToLayer("Buttons");
    // A negative index cannot be shifted by, so it falls back to layer 8, mask 256.
    return 1u << (layer >= 0 ? layer : 8);
}

int EventSystem::DragThreshold() {
    EventSystem* es = current();
    return es ? es->pixelDragThreshold : 10;
}

const PointerEventData& EventSystem::PointerData() { return UISystem::Get().pointer(); }

}  // namespace engine
