/*
 * Eases a separate spikes object towards one of two points, chosen by a flag that each press
 * flips. The target is worked out anew each frame, so the spikes follow if this component moves.
 */
#include "mechanics/hazards/DeathSpikeWithButton.h"

#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(DeathSpikeWithButton)
LF_REGISTER_METHOD(DeathSpikeWithButton, ButtonPressed)

void DeathSpikeWithButton::Serialize(engine::Archive& ar) {
    ar("PositionOnStart", PositionOnStart);
    ar("speed", speed);
    ar("Spikes", Spikes);
    ar("Effect", Effect);
    ar("EndPosition", EndPosition);
}

void DeathSpikeWithButton::Awake() {
    if (Effect) Effect->Stop();
}

void DeathSpikeWithButton::ButtonPressed() {
    PositionOnStart = !PositionOnStart;
    if (Effect) Effect->Play();
}

engine::Vec3 DeathSpikeWithButton::Target() const {
    const engine::Vec3 own = transform().position();
    return PositionOnStart ? own : own - transform().up() * EndPosition;
}

void DeathSpikeWithButton::Update() {
    engine::GameObject* spikes = Spikes.get();
    if (!spikes) return;
    // Clamped so that a step cannot overshoot: speed 5 at 0.02 s covers a tenth of the remaining
    // way, while speed 100 arrives at once.
    const float t = engine::mathf::Clamp01(engine::Time::deltaTime * speed);
    engine::Transform& tr = spikes->transform();
    tr.SetPosition(engine::Vec3::Lerp(tr.position(), Target(), t));
}
