#pragma once
// Fire hazards that are particle effects: FireDamager hurts the creatures its particles touch,
// FireCollider lights three fires on a collider (the level binds its operations to events), and the
// dragon fire (DragonFireController with its ways of points) sweeps fires along chains of points
// every `timeToBurn` seconds, as far as no "Buttons" obstacle cuts a chain. GazCircleEditor is the
// design aid of gas clouds: its marker and label hide in play.
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "liquids/FluidInteraction.h"

namespace engine {
class Collider2D;
class MeshRenderer;
class Text;
}  // namespace engine

class FireDamager : public engine::Component, public engine::ParticleCollisionListener {
public:
    engine::Ref<engine::ParticleSystem> partSystem;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    std::vector<FluidInteraction::KillableData> killables;

    void Awake() override;
    void OnParticleCollision(engine::GameObject* other) override;
    bool IsDamage(engine::GameObject* target, std::uint32_t type, float value);
};

class FireCollider : public engine::Component {
public:
    engine::Ref<engine::Collider2D> collider;
    engine::TemplateRef particle;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    void Serialize(engine::Archive& ar) override;
    // Three stopped fires: at the collider's centre, its lower and its upper corner.
    void PoolParticles();
    void StartParticleFire();
};

class PointDragonFire : public engine::Component {
public:
    int weight = 0;  // lower burns first
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

class WayDragonFire : public engine::Component {
public:
    std::vector<engine::Ref<PointDragonFire>> wayFire;
    void Serialize(engine::Archive& ar) override;
};

class DragonFireController : public engine::Component {
public:
    std::vector<engine::Ref<WayDragonFire>> wayDragonFires;
    std::vector<engine::Ref<PointDragonFire>> pointDragonFires;
    engine::TemplateRef fire;
    float timeToBurn = 10;
    float timeBetweenBoom = 0.15f;
    std::vector<engine::Ref<engine::ParticleSystem>> particleFire;
    std::vector<engine::Ref<PointDragonFire>> pointsToBurn;
    float timer = 0;
    std::vector<engine::Ref<PointDragonFire>> sortedList;
    std::vector<engine::Ref<PointDragonFire>> tempHelp;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void SortWayPoint();
    void CreatePool();
    void RaycastPoints();
    std::vector<engine::Ref<PointDragonFire>> SortPoints();
    engine::Sequence PlayParticles();
};

class GazCircleEditor : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::Text> Tm;
    int capacity = 0;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    // The editor's reset: the marker from the object, the capacity from the second child's effect.
    void Reset();
};
