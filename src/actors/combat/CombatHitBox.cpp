/*
 * Resolves the moment a weapon's collider enters a fighter's trigger area. A touch passes a chain
 * of guards, is marked on the weapon, pauses the attacker and then goes to the defender's Health,
 * whose result picks the reaction. The mark lives on the weapon, so boxes that refer to the same
 * Health share it. Start exempts the fighter's own weapons from collision beforehand, and the root
 * comparison in the trigger handler catches any that still get through. A touch that is resolved
 * turns the sprite and the gizmo colour red, and Update fades both back.
 */
#include "actors/combat/CombatHitBox.h"

#include "actors/combat/CombatCharacter.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/Health.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatHitBox, "KnightCombat::CombatHitBox")

using engine::Log;

namespace KnightCombat {

engine::GameObject* CombatHitBox::hit_particle() {
    return engine::Instantiate(engine::TemplateRef{"Hit_FX"}, engine::Vec3{});
}

void CombatHitBox::Serialize(engine::Archive& ar) {
    ar("m_health", m_health);
    ar("noDamageToHP", noDamageToHP);
    ar("m_spriteRenderer", m_spriteRenderer);
    ar("m_collider", m_collider);
}

void CombatHitBox::Awake() {
    if (Health* h = m_health.get()) h->destroyOnDie.emplace_back(this);
    gizmColor = engine::Color::Green();
}

void CombatHitBox::Start() {
    // A fighter's own weapons pass through its boxes.
    auto* mine = GetComponent<engine::Collider2D>();
    if (!mine) return;
    // The search starts at the root, so a weapon held anywhere in the fighter's hierarchy is
    // found. Falling back to the weapon's own object gives the same collider that
    // CombatWeapon::Awake would fill in, so the order of Awake and Start does not matter here.
    for (CombatWeapon* w : transform().root()->gameObject()->GetComponentsInChildren<CombatWeapon>(true))
        if (engine::Collider2D* blade = w->m_collider ? w->m_collider.get() : w->GetComponent<engine::Collider2D>())
            engine::Physics2D::IgnoreCollision(blade, mine, true);
}

void CombatHitBox::Update() {
    const float dt = engine::Time::deltaTime;
    // Each frame closes a share of the remaining gap, so the fade is quick at first and then
    // slows: at dt = 0.02 the factor is 0.04, or 4% of the gap. The clamp keeps a frame longer
    // than half a second from overshooting white.
    if (engine::SpriteRenderer* s = m_spriteRenderer.get())
        s->color = engine::Color::Lerp(s->color, engine::Color::White(), engine::mathf::Clamp01(2 * dt));
    gizmColor = engine::Color::Lerp(gizmColor, engine::Color::Green(), engine::mathf::Clamp01(0.7f * dt));
}

void CombatHitBox::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    CombatWeapon* weapon = other->GetComponent<CombatWeapon>();
    if (!weapon) return;
    Strike* strike = weapon->currentStrike;
    if (!strike) {
        Log::Error("current strike null in weapon: " + weapon->gameObject()->name());
        return;
    }
    engine::GameObject* myRoot = transform().root()->gameObject();
    if (other->transform().root()->gameObject() == myRoot) {
        Log::Error("same");
        return;
    }
    CombatCharacter* attacker = weapon->m_owner.get();
    if (!attacker) {
        Log::Error("Weapon " + weapon->gameObject()->name() + " without owner touched " + myRoot->name());
        return;
    }
    // The strike has landed on this fighter already, through another of his boxes: that box keeps
    // the mark of where it landed, this one only logs the touch.
    Health* defender = m_health.get();
    // A box without a Health skips this test and the mark below, so repeated touches in one strike
    // get through there.
    if (const std::string* first = defender ? weapon->LandedOn(defender) : nullptr) {
        Log::Info("[" + gameObject()->name() + "] strike: [" + strike->strikeName + "] already landed on [" + *first +
                  "], root: [" + myRoot->name() + "]");
        return;
    }
    // Marked before the damage is resolved, so a dodged or blocked strike is used up as well and
    // cannot try again through another box.
    if (defender) weapon->MarkLanded(defender, gameObject()->name());
    Log::Info(myRoot->name() + " Hit triggered");
    attacker->OnHitPause();
    Log::Info("<color=red>[" + gameObject()->name() + "] trigger hit [" + other->gameObject()->name() + "] strike: [" +
              strike->strikeName + "], root: [" + myRoot->name() + "] t:" + std::to_string(engine::Time::frameCount) +
              " </color>");
    engine::Collider2D* blade = weapon->m_collider ? weapon->m_collider.get() : other;
    // The contact is the point of the blade nearest to this box's position, flattened to z = 0.
    const engine::Vec2 p = blade->ClosestPoint(transform().position().xy());
    const engine::Vec3 contact{p.x, p.y, 0};
    gizmColor = engine::Color::Red();
    if (Health* h = m_health.get()) {
        switch (h->GetDamageByStrike(strike, contact, noDamageToHP)) {
            case Health::EDamageResult::Alowwed:
                // The reference is read again because resolving the damage may have ended the
                // defender; the owner is re-read the same way in the blocked case.
                if (Health* still = m_health.get()) still->OnHitAt(contact);
                break;
            case Health::EDamageResult::Dodge: Log::Info(myRoot->name() + " - dodged strike"); break;
            case Health::EDamageResult::Blocked:
                if (CombatCharacter* a = weapon->m_owner.get()) a->Recoil();
                if (engine::GameObject* fx = hit_particle()) {
                    fx->transform().SetPosition(contact);
                    engine::Object::Destroy(fx, 1.0f);
                }
                break;
            case Health::EDamageResult::Dead: break;
        }
    }
    // Runs for every result, a dodge included, and also for a box without a Health.
    if (engine::SpriteRenderer* s = m_spriteRenderer.get()) s->color = engine::Color::Red();
}

}  // namespace KnightCombat
