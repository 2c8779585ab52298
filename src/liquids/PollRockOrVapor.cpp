/*
 * Runs the rocks, vapour puffs and oil fires that are taken from a pool, placed and parked again.
 * Each type overrides Convertation to activate its object, move it and start what it needs: a body
 * that falls or an effect that plays. A live rock samples its position in every physics step; a
 * collision turns the last two samples into a speed, HitDamage turns that into damage and
 * CreatureHarm applies it. The samples therefore have to be reset whenever a rock is placed.
 * ConvertationOff is shared by the three types.
 */
#include "liquids/PollRockOrVapor.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/rig/GlobalConfigs.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/CreatureHarm.h"

LF_REGISTER_COMPONENT(PollRockOrVapor)
LF_REGISTER_COMPONENT(Rock)
LF_REGISTER_COMPONENT(Vapor)
LF_REGISTER_COMPONENT(Oil)

namespace {
std::string F2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
// A float as the log shows it: up to seven significant digits.
std::string G(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
// A uniform size factor from the shared generator.
void RandomScale(engine::Transform& t) {
    // The factor multiplies the scale already set, so proportions are kept: a scale of 2 with a
    // factor of 0.8 becomes 1.6.
    float s = engine::Random::Global().Range(0.8f, 1.33f);
    t.SetLocalScale(t.localScale() * s);
}
}  // namespace

// Touches only the position and the active flag; a rock's body type, size and shimmer timer stay
// as they were.
void PollRockOrVapor::ConvertationOff() {
    transform().SetPosition({100, 100, 100});
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- Rock

void Rock::Serialize(engine::Archive& ar) {
    ar("RB", RB);
    ar("spriteRenderer", spriteRenderer);
    ar("tempAlpha", tempAlpha);
    ar("IsPlus", IsPlus);
    ar("destroyParticles", destroyParticles);
}

void Rock::Awake() {
    RandomScale(transform());
    if (!RB) RB = GetComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* rb = RB.get()) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // Used twice in Update: as the seconds to wait before shimmering and as the phase of the sine,
    // so rocks made together do not pulse together.
    random = engine::Random::Global().Range(0.0f, 6.0f);
    lastStonePos = frameMinusOnePos = transform().position();
}

void Rock::Convertation(engine::Vec3 position) {
    gameObject()->SetActive(true);
    engine::Rigidbody2D* rb = RB.get();
    // RB can be set to a body on another object, so the transform that is moved is the one
    // carrying the body.
    engine::Transform& t = rb ? rb->transform() : transform();
    t.SetPosition(position);
    if (rb) {
        rb->SetPosition(position.xy());
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    // Both samples restart here. Otherwise the jump from the parking spot would count as motion:
    // 100 units in a 0.02 s step would read as 5000 units per second.
    lastStonePos = frameMinusOnePos = position;
}

void Rock::FixedUpdate() {
    // The older sample must take the previous value before the new one is read; in the other order
    // both would be equal and every hit would have speed 0.
    frameMinusOnePos = lastStonePos;
    lastStonePos = transform().position();
}

void Rock::Update() {
    timer += engine::Time::deltaTime;
    engine::SpriteRenderer* sprite = spriteRenderer.get();
    if (timer > random && sprite) {
        // The sum runs from 0 to 2 and is capped at 1 on the sprite, so the rock is opaque for
        // half of each cycle and fades out and back in the other half: a sine of -0.6 gives alpha
        // 0.4, a sine of 0.5 gives 1.
        tempAlpha = std::sin(static_cast<float>(engine::Time::time) + random) + 1.0f;
        sprite->color.a = std::min(tempAlpha, 1.0f);
    }
}

float Rock::HitDamage(float speed) {
    if (speed < 2.0f) return 0;
    GlobalConfigs* configs = GlobalConfigs::Get();
    // Damage grows linearly with no upper limit. With the fallback of 40, used when there are no
    // configs, speed 2 gives 16, speed 5 gives 40 and speed 10 gives 80.
    const float rockHitDamage = configs ? configs->rockHitDamage : 40.0f;
    return rockHitDamage * (speed / 5.0f);
}

void Rock::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Raised before the filters below, so listeners also hear bumps against the ground and walls.
    // It carries the relative speed, not the rock's own speed that decides the damage.
    RockBumpEvent.Invoke(collision.relativeVelocity.Length());
    engine::GameObject* other = collision.gameObject();
    if (!other || !CreatureHarm::IsKillable(other->layer()) || !CreatureHarm::HasHealth(other)) return;
    const engine::Vec3 motion = lastStonePos - frameMinusOnePos;
    // The rock's own motion over one physics step: 0.1 units in 0.02 s is 5 units per second. A
    // creature that walks into a resting rock is not hurt, since the rock has not moved.
    const float speed = motion.Length() / engine::Time::fixedDeltaTime;
    if (speed < 2.0f) return;
    // The normal only feeds the log line; a collision without contact points gets a zero vector.
    engine::Vec2 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : engine::Vec2{};
    engine::Log::Info("Скорость камня: " + F2(speed) + " vel: (" + F2(motion.x) + ", " + F2(motion.y) + ", " +
                      F2(motion.z) + ") dif: " + G(motion.Length()) +
                      " dot: " + G(engine::Vec2::Dot(motion.xy(), normal)));
    CreatureHarm::GetDamage(other, HitDamage(speed), CreatureHarm::MECHANIC);
}

void Rock::DestrotRock() {
    if (!destroyParticles.empty()) {
        // The dust is a separate object with 0.75 s to live, so it outlasts the rock destroyed
        // below.
        engine::Vec3 at = transform().position() - transform().forward() * 0.05f;
        if (engine::GameObject* dust = engine::Instantiate(destroyParticles, at)) engine::Object::Destroy(dust, 0.75f);
    }
    engine::Object::Destroy(gameObject());
}

// ---------------------------------------------------------------- Vapor

void Vapor::Serialize(engine::Archive& ar) { ar("PS", PS); }

void Vapor::Awake() {
    RandomScale(transform());
    if (!PS) PS = GetComponentInChildren<engine::ParticleSystem>(true);
    if (engine::ParticleSystem* ps = PS.get()) ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
}

void Vapor::Convertation(engine::Vec3 position) {
    gameObject()->SetActive(true);
    // Moved before Play, so the first particles appear at the new place and not at the parking
    // spot.
    transform().SetPosition(position);
    if (engine::ParticleSystem* ps = PS.get()) ps->Play(true);
    VaporPlayEvent.Invoke();
}

// ---------------------------------------------------------------- Oil (a fire)

void Oil::Convertation(engine::Vec3 position) {
    gameObject()->SetActive(true);
    transform().SetPosition(position);
}

void Oil::Update() {
    engine::Vec3 p = transform().position();
    // A position given with another z is flattened here at the next update, not in Convertation;
    // the transform is written only when z is off.
    if (p.z != 0) transform().SetPosition({p.x, p.y, 0});
}
