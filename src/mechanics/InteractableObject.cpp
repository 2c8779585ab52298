#include "mechanics/InteractableObject.h"

#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(InteractableObject)
LF_REGISTER_METHOD(InteractableObject, RaiseImTurnOn)
LF_REGISTER_METHOD(InteractableObject, RaiseImTurnOff)

[[maybe_unused]] static const int kResetEvents = engine::RunState::OnReset([] {
    InteractableObject::ImTurnOn.Clear();
    InteractableObject::ImTurnOff.Clear();
});
