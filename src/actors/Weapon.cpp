/*
 * Passes a collision on as damage to the Health of the struck object. OnCollisionEnter2D first
 * rules out hits on the owner, then takes amount and type from `weaponData`; Init supplies the
 * owner that this test relies on.
 */
#include "actors/Weapon.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

LF_REGISTER_ASSET(WeaponData)
LF_REGISTER_COMPONENT(Weapon)

void WeaponData::Serialize(engine::Archive& ar) {
    ar("range", range);
    ar("damage", damage);
    ar("damageType", damageType);
}

void Weapon::Serialize(engine::Archive& ar) {
    ar("weaponData", weaponData);
    ar("ownerGO", ownerGO);
    ar("ownerCollider", ownerCollider);
}

// Without an owner the collision test excludes nobody.
void Weapon::Init(engine::GameObject* owner, engine::Collider2D* collider) {
    ownerGO = owner;
    ownerCollider = collider;
}

void Weapon::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    // Never the carrier, nor a part of it.
    if (engine::GameObject* owner = ownerGO.get(); owner && other->transform().IsChildOf(&owner->transform())) return;
    Health* h = other->GetComponent<Health>();
    WeaponData* data = weaponData.get();
    // An object without Health, or a weapon without data, makes the hit do nothing.
    if (h && data) h->GetDamage(data->damage, data->damageType);
}
