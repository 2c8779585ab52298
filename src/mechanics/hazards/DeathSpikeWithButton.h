#pragma once
// Spikes that a plate or button lowers and raises: each press flips the target between the
// component's own position and a point `EndPosition` below it (along its up axis); the spikes
// close in on the target each frame and an effect plays at the press.
#include "engine/kernel/object.h"

namespace engine {
class ParticleSystem;
}

class DeathSpikeWithButton : public engine::Component {
public:
    // --- fields, in declaration order ---
    bool PositionOnStart = true;
    float speed = 100;
    engine::Ref<engine::GameObject> Spikes;
    engine::Ref<engine::ParticleSystem> Effect;
    float EndPosition = 0;

    // For level wiring: a press of the bound plate or button.
    void ButtonPressed();
    engine::Vec3 Target() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
};
