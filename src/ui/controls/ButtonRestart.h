#pragma once
// A button that loads the active scene again by its name, straight through the engine: no
// transition, no life spent and no restart notice (the lose panel's "Try again"; the loss has
// already cost its life).
#include "engine/kernel/object.h"
#include "engine/widgets/selectable.h"

class ButtonRestart : public engine::Component {
public:
    engine::Ref<engine::Button> Btn;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
