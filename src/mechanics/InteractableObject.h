#pragma once
// The contract of the level's mechanisms, as far as the ambient creatures hear it: the static events
// raised when a mechanism is switched on (ImTurnOn) or a pin comes out (ImTurnOff).
//
// Only the two events for now; the rest of the contract comes with the level mechanics.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class InteractableObject : public engine::Component {
public:
    static inline engine::Event<InteractableObject*> ImTurnOn;
    static inline engine::Event<InteractableObject*> ImTurnOff;

    // Raise the events with this mechanism (also bindable from level wiring).
    void RaiseImTurnOn() { ImTurnOn.Invoke(this); }
    void RaiseImTurnOff() { ImTurnOff.Invoke(this); }
};
