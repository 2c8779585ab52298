/*
 * Declares three independent components that share no state with each other. Two react to
 * collision callbacks and need a body to measure speed, while the third only restarts its effect
 * when called.
 */
#pragma once
// Small effect helpers of physical objects: a camera shake on impacts (VFXCamShake), a restartable
// effect (VFXDestroying) and contact particles (VFXParticles).
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

class VFXCamShake : public engine::Component {
public:
    // Looked up on the same object in Awake when left unset.
    engine::Ref<engine::Rigidbody2D> Rb;
    float CameraShakeTreshhold = 0.1f;  // squared speed
    float CameraShakeTimer = 0.1f;
    float CameraShakePower = 1;
    // Seconds to wait between shakes.
    float OnceTimer = 0;
    // Seconds since the cooldown ended, negative while it is still running.
    float ShitTimer = 0;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Shake(true); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Shake(false); }

private:
    void Shake(bool begins);
};

class VFXDestroying : public engine::Component {
public:
    engine::TemplateRef PSTemplateObject;
    // Created from the template in Awake, as a child of this object.
    engine::Ref<engine::ParticleSystem> PS;

    void Activate();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class VFXParticles : public engine::Component {
public:
    engine::TemplateRef CollisionEffectTemplate;
    float VelocityTreshhold = 0.1f;  // squared speed
    // Stays empty without a template, and the collision callbacks then return early.
    engine::Ref<engine::ParticleSystem> PS;
    engine::Ref<engine::Rigidbody2D> rb;
    // Near zero, the effect also follows lasting contacts.
    float OnceTimer = 0;
    float ShitTimer = 0;

    void ParticleRelease();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionStay2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
};
