#pragma once
// A pressure plate: the first press fires its event, tints its sprites and plays its press look.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"

namespace engine {
class SpriteRenderer;
}

class PressablePlate : public engine::Component {
public:
    engine::PersistentEvent<> activateEvent;
    engine::Color pressColor{0.6f, 0.6f, 0.6f, 1};
    std::vector<engine::Ref<engine::SpriteRenderer>> colorRenderers;
    bool isPressed = false;

    void OnPress();

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence PressLook();
};
