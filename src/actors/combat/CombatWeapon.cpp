#include "actors/combat/CombatWeapon.h"

#include "actors/combat/CombatCharacter.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatWeapon, "KnightCombat::CombatWeapon")
LF_REGISTER_COMPONENT_AS(KnightCombat::CombatWeaponShoot, "KnightCombat::CombatWeaponShoot")

namespace KnightCombat {

void CombatWeapon::Serialize(engine::Archive& ar) {
    ar("m_owner", m_owner);
    ar("m_collider", m_collider);
    ar("m_body", m_body);
}

void CombatWeapon::Awake() {
    if (!m_collider) m_collider = GetComponent<engine::Collider2D>();
    if (!m_owner) {
        engine::GameObject* root = transform().root()->gameObject();
        m_owner = root->GetComponent<CombatCharacter>();
        engine::Log::Error("Owner not set for weapon at: " + root->name());
    }
    if (engine::Rigidbody2D* b = m_body.get()) b->SetBullet(true);
}

void CombatWeapon::SetStrike(Strike* strike) {
    engine::Log::Info("<color=#FFDB51>Weapon [" + gameObject()->name() + "] set strike: [" +
                      (strike ? strike->strikeName : std::string()) + "]</color>");
    currentStrike = strike;
}

void CombatWeapon::SetWeaponActive(bool active) {
    if (engine::Collider2D* c = m_collider.get()) c->SetEnabled(active);
}

void CombatWeaponShoot::ExecuteWeapon() {
    ++shots;
    engine::Log::Info("[" + gameObject()->name() + "] shot " + std::to_string(shots));
}

}  // namespace KnightCombat
