/*
 * Turns hits into lost points and, at zero, into a death. A sword strike enters through
 * GetDamageByStrike, where a dodge, a block or the creature itself can refuse it before its damage
 * goes on to GetDamage; other damage enters at GetDamage directly. Resistances count only once
 * Start has folded them into resistsFlags. When a tint renderer is set, a hit that costs points
 * restarts TintSequence, which colours the material copy made in Awake.
 */
#include "actors/combat/Health.h"

#include "actors/combat/CombatCharacter.h"
#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/CreatureBase.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "actors/combat/Strike.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::Health, "KnightCombat::Health")

using engine::Log;

namespace KnightCombat {

const char* Health::ResultName(EDamageResult r) {
    switch (r) {
        case EDamageResult::Blocked: return "Blocked";
        case EDamageResult::Dodge: return "Dodge";
        case EDamageResult::Alowwed: return "Alowwed";
        case EDamageResult::Dead: return "Dead";
    }
    return "?";
}

void Health::Serialize(engine::Archive& ar) {
    ar("creature", creature);
    ar("health", health);
    ar("resistTypes", resistTypes);
    ar("onHitMeshRenderer", onHitMeshRenderer);
    ar("onHitParticles", onHitParticles);
    ar("destroyOnDie", destroyOnDie);
    ar("ragdollController", ragdollController);
}

void Health::Awake() {
    if (engine::SkeletonComponent* s = onHitMeshRenderer.get()) {
        engine::SkeletonMeshRenderer& r = s->meshRenderer();
        // The renderer gets a copy of its own because SetTint writes a colour into the material;
        // written into the shared one, the colour would show on its other users too.
        onHitMaterial = r.sharedMaterial().Instantiate();
        r.SetMaterial(onHitMaterial);
    }
}

void Health::Start() {
    maxHealth = health;
    if (!creature) creature = GetComponent<CreatureBase>();
    resistsFlags = 0;
    // The types are OR-ed into one mask: HOT and COLD give 1 | 2 = 3, so a MECHANIC hit (4 & 3 =
    // 0) hurts while OMNI & 3 = 3 is resisted.
    for (DamageType t : resistTypes) resistsFlags |= static_cast<std::uint32_t>(t);
}

void Health::LateUpdate() {
    if (!onHitMaterial) return;
    if (engine::SkeletonComponent* s = onHitMeshRenderer.get()) s->meshRenderer().SetMaterial(onHitMaterial);
}

Health::EDamageResult Health::GetDamage(float points, engine::Vec3 contactPosition, DamageType type) {
    // Leaving here at zero health keeps Die, the ragdoll throw and the destruction to one run per
    // death.
    if (health <= 0) return EDamageResult::Dead;
    CreatureBase* owner = creature.get();
    if (!owner && !warnedNoCreature_) {
        Log::Error(gameObject()->name() + ": duel health without a creature, it only counts points");
        warnedNoCreature_ = true;
    }
    if (auto* fighter = dynamic_cast<CombatCharacter*>(owner); fighter && fighter->godMode) {
        Log::Info(gameObject()->name() + " GODMODE");
        return EDamageResult::Blocked;
    }
    // A resisted hit still answers Alowwed though no points are lost, so a caller cannot read a
    // loss from the result.
    if ((static_cast<std::uint32_t>(type) & resistsFlags) != 0) return EDamageResult::Alowwed;
    health -= points;
    if (health > 0) {
        if (owner) owner->GetDamage(type);
    } else {
        // With ragdolls listed, the capsule and the animator go off before the parts are thrown,
        // so neither works against them; without ragdolls both stay as they are.
        if (!ragdollController.empty()) {
            if (auto* capsule = GetComponent<engine::CapsuleCollider2D>()) capsule->SetEnabled(false);
            if (auto* anim = GetComponent<CreatureSkeletonAnimator>()) anim->SetEnabled(false);
        }
        if (owner) owner->Die();
        for (auto& r : ragdollController) {
            CombatRagdollController* rag = r.get();
            if (!rag) continue;
            rag->gameObject()->SetActive(true);
            Log::Info("Ragdoll");
            rag->SetRagdollEnabled(true);
            rag->AddExplosionForce(contactPosition.xy(), 1.3f, 4.0f);
        }
        for (auto& c : destroyOnDie)
            if (engine::Component* comp = c.get()) engine::Object::Destroy(comp->gameObject());
    }
    // The running tint is stopped first, since two sequences would both change redPoint. The new
    // one goes on from the value reached, not from black.
    if (onHitMeshRenderer) {
        tint_.Stop();
        tint_ = StartCoroutine(TintSequence());
    }
    return EDamageResult::Alowwed;
}

Health::EDamageResult Health::GetDamageByStrike(Strike* strike, engine::Vec3 contactPosition, bool noDamageToHealth) {
    if (!strike) {
        Log::Error(gameObject()->name() + ": damage by a null strike");
        return EDamageResult::Blocked;
    }
    CombatCharacter* fighter = dynamic_cast<CombatCharacter*>(creature.get());
    if (fighter && strike->canBeDodged && fighter->isBottomDodge) return EDamageResult::Dodge;
    // Breaking a block costs the defender the block but no points: this strike ends here.
    if (fighter && strike->breakHand && fighter->isBlocked) {
        fighter->BreakBlock();
        return EDamageResult::Blocked;
    }
    std::string reason = "no creature";
    CreatureBase* owner = creature.get();
    if (!owner || owner->CanBeDamaged(strike, reason)) {
        // A strike that would land but must not hurt gives the same answer as a real dodge.
        if (noDamageToHealth) return EDamageResult::Dodge;
        return GetDamage(strike->damage, contactPosition, DamageType::MECHANIC);
    }
    Log::Info("<color=red>" + gameObject()->name() + " cant be damaged becouse of: " + reason + "</color>");
    return EDamageResult::Blocked;
}

void Health::OnHitAt(engine::Vec3 closestPoint) {
    if (onHitParticles.empty()) return;
    if (engine::GameObject* g = engine::Instantiate(onHitParticles, closestPoint)) engine::Object::Destroy(g, 1.0f);
}

void Health::SetTint() {
    if (onHitMaterial)
        onHitMaterial->SetColor("_Black", engine::Color::Lerp(engine::Color::Black(), engine::Color::Red(),
                                                              engine::mathf::Clamp01(redPoint)));
}

// At 60 frames a second the rise adds about 0.417 a frame (0.417, 0.833, 1.25), so red is full
// after three frames. After the 0.2 s hold the fall takes about 0.125 a frame, some ten frames.
// redPoint can leave the range 0 to 1; SetTint clamps it for the colour.
engine::Sequence Health::TintSequence() {
    while (redPoint < 1) {
        redPoint += engine::mathf::Clamp01(engine::Time::deltaTime * 25.0f);
        SetTint();
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.2f);
    while (redPoint > 0) {
        redPoint -= engine::mathf::Clamp01(engine::Time::deltaTime * 7.5f);
        SetTint();
        co_await engine::NextFrame();
    }
}

}  // namespace KnightCombat
