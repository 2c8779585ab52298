#pragma once
// Gas clouds: particle effects whose particles hurt the creatures they touch (through the effect's
// collision messages) and that explode at a fire source (layer 24): the cloud stops looping, an
// explosion effect shows at the fire, puffs from a pool appear ring by ring from the innermost, and
// the cloud is cleared. GreenGaz hurts with acid, FrozenGaz with cold (sparing the objects it is told
// to ignore), EmptyGaz with heat and never explodes. ExplodeOil is the burning-oil cloud: it marks
// the creatures it touches and burns them once 0.7 s after it was switched on.
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "liquids/FluidInteraction.h"

class GazInteraction : public engine::Component, public engine::ParticleCollisionListener {
public:
    // The first sub-emitter of the cloud, kept while it is removed.
    struct SubEmiiter {
        engine::Ref<engine::ParticleSystem> particle;
        engine::ParticleSubEmitterType type = engine::ParticleSubEmitterType::Death;
        int properties = 0;
        float probabillitty = 1;
    };

    // --- fields, in declaration order ---
    engine::Ref<FluidInteraction> fluidInteraction;
    engine::Ref<engine::ParticleSystem> partSystem;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    std::vector<engine::Particle> points;
    bool isBoom = false;
    engine::Ref<engine::ParticleSystem> subSubParticleSystem;  // the explosion effect
    engine::Ref<engine::ParticleSystem> subParticleSystem;     // the oil cloud's puff effect
    int CountBoom = 3;
    float TimeBetweenBoom = 0.1f;
    float ShakePower = 1;
    float ShakingTimer = 1;
    std::vector<engine::Ref<engine::GameObject>> PoolListGaz;
    SubEmiiter subemitterClass;
    std::vector<FluidInteraction::KillableData> killables;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnParticleCollision(engine::GameObject* other) override {}
    virtual void PoolGaz();
    virtual engine::Sequence DisableParticles(engine::Vec3 position);
    virtual engine::Sequence EnableParticles();

    // The throttled hit of clouds: 0.5 x value, at most once per 0.5 s per object.
    bool IsDamage(engine::GameObject* target, std::uint32_t type, float value);
    // `count` puff positions around p, from the outermost ring (0) to the innermost, out of the
    // first `live` entries of `points` (the live particles copied last).
    std::vector<engine::Vec3> ClosePosition(engine::Vec3 p, int count, int live) const;

protected:
    // Damage and explosion of a hit message: `type` and `value` hurt killable objects (type 0:
    // none); `explodes`: a fire source sets the cloud off.
    void Hit(engine::GameObject* other, std::uint32_t type, float value, bool explodes);
    void Explode(engine::Vec3 at);
    // Creates `CountBoom` inactive copies of `effect`'s object at (100, 100, 100) under "Explode".
    void MakePool(engine::ParticleSystem* effect);
    int live_ = 0;
};

class GreenGaz : public GazInteraction {
public:
    void OnParticleCollision(engine::GameObject* other) override;
};

class FrozenGaz : public GazInteraction {
public:
    std::vector<engine::Ref<engine::GameObject>> EnemyToIgnor;
    void Serialize(engine::Archive& ar) override;
    void OnParticleCollision(engine::GameObject* other) override;
};

class EmptyGaz : public GazInteraction {
public:
    void OnParticleCollision(engine::GameObject* other) override;
};

class ExplodeOil : public GazInteraction {
public:
    bool isMustDead = false;
    float timer = 0;
    std::vector<engine::Ref<engine::GameObject>> objectToDead;
    float delayBeforeDeath = 0.2f;
    float deathTime = 0.5f;
    bool IsParticleDeath = false;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnParticleCollision(engine::GameObject* other) override;
    void PoolGaz() override;
    engine::Sequence DisableParticles(engine::Vec3 position) override;
    // By ascending x, then (a second sort) by ascending y.
    static void SortList(std::vector<engine::Vec2>& list);
};
