/*
 * Holds the shared part of the operable mechanisms: their saved fields, the hiding of the marker
 * and the guarded report of a use.
 */
#include "mechanics/InteractableObject.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/run_state.h"

// The events are static, so listeners of an ended run would otherwise still be called.
[[maybe_unused]] static const int kResetEvents = engine::RunState::OnReset([] {
    InteractableObject::ImTurnOn.Clear();
    InteractableObject::ImTurnOff.Clear();
    InteractableObject::CantDoRight.Clear();
    InteractableObject::ObjectUsed.Clear();
    InteractableObject::ImSavePosEmitters.Clear();
});

void InteractableObject::Serialize(engine::Archive& ar) {
    ar("iDObject", iDObject);
    ar("blocked", blocked);
    ar("iD", iD);
}

void InteractableObject::InitIntObject() {
    if (engine::GameObject* marker = iDObject.get()) marker->SetActive(false);
}

void InteractableObject::OnObjectUsed() {
    if (blocked) return;
    ObjectUsed.Invoke(this);
}
