#pragma once
// A collider that damages whatever Health it bumps into, never the object that carries it.
#include "actors/Health.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

class WeaponData : public engine::Asset {
public:
    float range = 1;
    float damage = 10;
    Health::DamageType damageType = Health::MECHANIC;
    void Serialize(engine::Archive& ar) override;
};

namespace engine {
class Collider2D;
}

class Weapon : public engine::Component {
public:
    engine::AssetRef<WeaponData> weaponData;
    engine::Ref<engine::GameObject> ownerGO;
    engine::Ref<engine::Collider2D> ownerCollider;

    void Init(engine::GameObject* owner, engine::Collider2D* collider);

    void Serialize(engine::Archive& ar) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
