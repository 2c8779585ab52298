#pragma once
// Shows a child a fixed time after its holder becomes enabled (scaled time), and hides it again
// whenever the holder is disabled.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class UI_DelayActivation : public engine::Component {
public:
    engine::Ref<engine::GameObject> activationObject;
    float delay = 0;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence ActivateLater();
};
