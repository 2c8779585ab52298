#pragma once
// The pooled objects of the reactions, made at level set-up and parked out of sight: rocks and
// vapour puffs where lava meets water or acid, and fires on burning oil. Convertation puts one in
// play at a position; ConvertationOff parks it again (the hint rewind calls it).
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class ParticleSystem;
}  // namespace engine

class PollRockOrVapor : public engine::Component {
public:
    virtual void Convertation(engine::Vec3 position) {}
    // To (100, 100, 100), inactive.
    void ConvertationOff();
};

// A rock of cooled lava: kinematic while pooled, a falling body once placed, hurting the creatures it
// hits fast enough. It shimmers (its alpha follows a sine) after a random delay.
class Rock : public PollRockOrVapor {
public:
    // Raised on every contact with the speed of the impact.
    static inline engine::Event<float> RockBumpEvent;

    // --- fields, in declaration order ---
    engine::Ref<engine::Rigidbody2D> RB;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float tempAlpha = 1;
    bool IsPlus = false;
    float random = 0;
    float timer = 0;
    engine::TemplateRef destroyParticles;
    engine::Vec3 lastStonePos;
    engine::Vec3 frameMinusOnePos;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Convertation(engine::Vec3 position) override;
    // Removes the rock (the knight's pickaxe and the chest call it), leaving a puff of dust.
    void DestrotRock();
    // The damage of a hit at `speed` units per second: none below 2, else rockHitDamage x speed / 5.
    static float HitDamage(float speed);
};

// A puff of vapour: a stopped effect while pooled, played once placed.
class Vapor : public PollRockOrVapor {
public:
    static inline engine::Event<> VaporPlayEvent;

    engine::Ref<engine::ParticleSystem> PS;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Convertation(engine::Vec3 position) override;
};

// A fire on burning oil (not the hub's list of oil emitters). It keeps itself at z 0.
class Oil : public PollRockOrVapor {
public:
    void Update() override;
    void Convertation(engine::Vec3 position) override;
};
