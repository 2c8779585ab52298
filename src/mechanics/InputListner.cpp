/*
 * Turns pointer presses and releases into two events that are assigned in the level data.
 */
#include "mechanics/InputListner.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(InputListner)

void InputListner::Serialize(engine::Archive& ar) {
    ar("onClick", onClick);
    ar("onUp", onUp);
}

void InputListner::Awake() {
    const int buttons = engine::Layers::NameToLayer("Buttons");
    // NameToLayer gives a negative number for an unknown name; layer 8 is then used.
    gameObject()->SetLayer(buttons >= 0 ? buttons : 8);
}

void InputListner::OnPointerDown(engine::PointerEventData&) {
    engine::Log::Info("Click");
    onClick.Invoke();
}

void InputListner::OnPointerUp(engine::PointerEventData&) {
    engine::Log::Info("Up");
    onUp.Invoke();
}
