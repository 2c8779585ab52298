/*
 * Turns physical contacts and wired calls into camera shakes and particle bursts. The shake and
 * contact components each keep a timer that Update raises and that a trigger sets back to minus
 * OnceTimer, which makes it a cooldown counted up to zero. The particle components create their
 * effect from a template in Awake, and their later calls do nothing when that gave no particle
 * system.
 */
#include "mechanics/VFX.h"

#include <algorithm>

#include "actors/CameraController.h"
#include "core/flow/GameplayController.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT(VFXCamShake)
LF_REGISTER_COMPONENT(VFXDestroying)
LF_REGISTER_COMPONENT(VFXParticles)
LF_REGISTER_METHOD(VFXDestroying, Activate)
LF_REGISTER_METHOD(VFXParticles, ParticleRelease)

// ---------------------------------------------------------------- camera shake
void VFXCamShake::Serialize(engine::Archive& ar) {
    ar("Rb", Rb);
    ar("CameraShakeTreshhold", CameraShakeTreshhold);
    ar("CameraShakeTimer", CameraShakeTimer);
    ar("CameraShakePower", CameraShakePower);
    ar("OnceTimer", OnceTimer);
}

void VFXCamShake::Awake() {
    if (!Rb) Rb = GetComponent<engine::Rigidbody2D>();
    ShitTimer = 0;
}

void VFXCamShake::Update() { ShitTimer += engine::Time::deltaTime; }

// Works for the first contact and for lasting ones, and only while the player is drawing input or
// the hero is moving.
void VFXCamShake::Shake(bool begins) {
    using State = GameplayController::EGameplayState;
    GameplayController* gc = GameplayController::Get();
    if (!gc || (gc->gameplayState != State::PlayerInput && gc->gameplayState != State::HeroMovement)) return;
    engine::Rigidbody2D* rb = Rb.get();
    // The timer starts at 0, so at least one Update must pass before the first shake.
    if (!rb || ShitTimer <= 0) return;
    // Squared speed is compared without a root, so a threshold of 0.1 means a speed of about 0.32.
    const float sq = rb->velocity().SqrLength();
    if (sq <= CameraShakeTreshhold) return;
    CameraController* cam = CameraController::Get();
    if (!cam) return;
    // With power 1, a speed of 2 gives 4 x 0.5 = 2. A speed of 4 gives 8, cut to 5 on first
    // contact and to 3 while touching.
    cam->ShakingPower = std::clamp(CameraShakePower * sq * 0.5f, 0.1f, begins ? 5.0f : 3.0f);
    cam->ShakingTimer = CameraShakeTimer;
    // With OnceTimer at 0.5 the next shake has to wait until more than half a second has been
    // added.
    ShitTimer = -OnceTimer;
}

// ---------------------------------------------------------------- restartable effect
void VFXDestroying::Serialize(engine::Archive& ar) { ar("PSTemplateObject", PSTemplateObject); }

void VFXDestroying::Awake() {
    engine::GameObject* fx = PSTemplateObject.empty() ? nullptr : engine::Instantiate(PSTemplateObject, &transform());
    if (fx) {
        fx->transform().SetLocalPosition({});
        fx->transform().SetLocalRotation(engine::Quat::Identity());
        PS = fx->GetComponent<engine::ParticleSystem>();
    }
    // Without a particle system there is nothing to restart, so the component removes itself.
    if (!PS) Destroy(this);
}

void VFXDestroying::Activate() {
    if (engine::ParticleSystem* ps = PS.get()) {
        // Stopped first so that a call during playback starts the effect again.
        ps->Stop();
        ps->Play();
    }
}

// ---------------------------------------------------------------- contact particles
void VFXParticles::Serialize(engine::Archive& ar) {
    ar("CollisionEffectTemplate", CollisionEffectTemplate);
    ar("VelocityTreshhold", VelocityTreshhold);
    ar("rb", rb);
    ar("OnceTimer", OnceTimer);
}

void VFXParticles::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (CollisionEffectTemplate.empty()) return;
    // The effect is not made a child of this object. It waits at a fixed spot and is moved to the
    // contact point by the collision callbacks.
    if (engine::GameObject* fx = engine::Instantiate(CollisionEffectTemplate, {0, 100, 0})) {
        fx->SetName("ParticleSystemFor_" + name());
        // Stopped so that it does not play before the first contact.
        if ((PS = fx->GetComponent<engine::ParticleSystem>())) PS->Stop();
    }
}

void VFXParticles::Update() { ShitTimer += engine::Time::deltaTime; }

void VFXParticles::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::ParticleSystem* ps = PS.get();
    if (!ps) return;
    const float sq = rb ? rb->velocity().SqrLength() : 0.0f;
    if (ShitTimer > 0) {
        if (c.contactCount() > 0) ps->transform().SetPosition({c.GetContact(0).point, 0});
        if (sq > VelocityTreshhold) {
            ps->Play();
            ShitTimer = -OnceTimer;
        }
    } else {
        ps->Play();
        ShitTimer = -OnceTimer;
    }
}

void VFXParticles::OnCollisionStay2D(const engine::Collision2D& c) {
    engine::ParticleSystem* ps = PS.get();
    // Only effects with practically no cooldown follow a lasting contact. Those with one are left
    // to play out their burst.
    if (!ps || OnceTimer >= 0.001f) return;
    const float sq = rb ? rb->velocity().SqrLength() : 0.0f;
    if (sq > VelocityTreshhold) {
        if (c.contactCount() > 0) ps->transform().SetPosition({c.GetContact(0).point, 0});
    } else {
        // A body that has slowed to the threshold or below ends the effect even though it still
        // touches.
        ps->Stop();
    }
}

void VFXParticles::OnCollisionExit2D(const engine::Collision2D&) {
    if (engine::ParticleSystem* ps = PS.get()) ps->Stop();
    // Leaving a contact starts the cooldown too, even if nothing was played.
    ShitTimer = -OnceTimer;
}

void VFXParticles::ParticleRelease() {
    if (engine::ParticleSystem* ps = PS.get()) {
        ps->Stop();
        ps->Play();
    }
}
