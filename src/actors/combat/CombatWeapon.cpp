/*
 * Keeps a weapon's state for the strike in progress: the strike itself and the Healths it has
 * landed on. A hit box reads the strike, asks LandedOn and then calls MarkLanded, and the record
 * lasts until the next SetStrike. The shooting weapon launches a copy of its arrow instead, so
 * SetStrike has to come before ExecuteWeapon for the strike's damage to reach the shot.
 */
#include "actors/combat/CombatWeapon.h"

#include "actors/combat/CombatCharacter.h"
#include "actors/combat/Health.h"
#include "actors/combat/Strike.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "mechanics/EnvironmentProjectile.h"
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
        // Looks on the root object only, so the owner can stay null; CombatHitBox then drops this
        // weapon's touches.
        m_owner = root->GetComponent<CombatCharacter>();
        engine::Log::Error("Owner not set for weapon at: " + root->name());
    }
    // Bullet bodies get continuous collision detection, so a fast swing does not skip over a thin
    // collider between two physics steps.
    if (engine::Rigidbody2D* b = m_body.get()) b->SetBullet(true);
}

void CombatWeapon::SetStrike(Strike* strike) {
    engine::Log::Info("<color=#FFDB51>Weapon [" + gameObject()->name() + "] set strike: [" +
                      (strike ? strike->strikeName : std::string()) + "]</color>");
    currentStrike = strike;
    landed_.clear();
}

// The result points into landed_, so it is valid only until the next MarkLanded or SetStrike.
const std::string* CombatWeapon::LandedOn(Health* health) const {
    for (const Landed& l : landed_)
        if (l.health.get() == health) return &l.box;
    return nullptr;
}

void CombatWeapon::MarkLanded(Health* health, const std::string& box) { landed_.push_back({engine::Ref<Health>(health), box}); }

void CombatWeapon::SetWeaponActive(bool active) {
    if (engine::Collider2D* c = m_collider.get()) c->SetEnabled(active);
}

void CombatWeaponShoot::Serialize(engine::Archive& ar) {
    CombatWeapon::Serialize(ar);
    ar("arrow", arrow);
}

void CombatWeaponShoot::Awake() {
    CombatWeapon::Awake();
    // The arrow is only a template: it stays inactive and each shot activates its own copy.
    if (EnvironmentProjectile* a = arrow.get()) a->gameObject()->SetActive(false);
}

void CombatWeaponShoot::ExecuteWeapon() {
    ++shots;
    engine::Log::Info("[" + gameObject()->name() + "] shot " + std::to_string(shots));
    EnvironmentProjectile* a = arrow.get();
    if (!a) {
        engine::Log::Error("Shooting weapon " + gameObject()->name() + " without an arrow");
        return;
    }
    engine::Transform& t = a->transform();
    engine::GameObject* copy = engine::Instantiate(a->gameObject(), t.position(), t.rotation(), nullptr);
    if (!copy) return;
    // The copy has no parent, so it needs the world scale: an arrow scaled 0.5 under a parent
    // scaled 2 must get 1.
    copy->transform().SetLocalScale(t.lossyScale());
    auto* shot = copy->GetComponent<EnvironmentProjectile>();
    // Set before the copy is activated. Without a current strike the copy keeps the template's
    // damage.
    if (shot && currentStrike) shot->damage = currentStrike->damage;
    copy->SetActive(true);
    if (!shot) return;
    shot->OnActivate();
    shot->ignore.emplace_back(transform().root()->gameObject());
}

}  // namespace KnightCombat
