#pragma once
// The touch area of a mechanism: pointer presses on its collider become the assignable events
// `onClick` (logged "Click") and `onUp` (the release of the same press, logged "Up"). Its object is
// kept on the layer "Buttons", where the pointer routing picks colliders.
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/widgets/event_system.h"

class InputListner : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::PersistentEvent<> onClick;
    engine::PersistentEvent<> onUp;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};
