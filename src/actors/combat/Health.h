#pragma once
// The duel fighters' damage model, apart from the level health: hit points, typed damage with
// resistances, and what a sword duel adds: damage by a strike at a point of contact, the outcomes
// dodge and block, god mode, hit particles at the contact point and ragdolls thrown when the
// fighter dies. No health bar, no damage sound, no effect per damage kind.
//
// Hit boxes resolve a weapon's touch through GetDamageByStrike; projectiles call GetDamage with
// their own damage and type. A health without a creature only counts points (logged once).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class SkeletonComponent;
}
class CombatRagdollController;

namespace KnightCombat {

class CreatureBase;
struct Strike;

class Health : public engine::Component {
public:
    // Bit flags; the duel has no acid. A hit is resisted when its type shares a bit with the
    // resist flags (so any resistance resists OMNI).
    enum class DamageType : std::uint32_t { HOT = 1, COLD = 2, MECHANIC = 4, OMNI = 0xFFFFFFFFu };
    enum class EDamageResult { Blocked = 0, Dodge = 1, Alowwed = 2, Dead = 3 };
    static const char* ResultName(EDamageResult r);

    // --- fields, in declaration order ---
    engine::Ref<CreatureBase> creature;
    float health = 4;
    std::vector<DamageType> resistTypes;
    float maxHealth = 0;
    std::uint32_t resistsFlags = 0;
    // The skeleton whose renderer the hit tint colours; without it there is no tint.
    engine::Ref<engine::SkeletonComponent> onHitMeshRenderer;
    engine::MaterialRef onHitMaterial;
    engine::TemplateRef onHitParticles;
    std::vector<engine::Ref<engine::Component>> destroyOnDie;
    std::vector<engine::Ref<CombatRagdollController>> ragdollController;
    float redPoint = 0;

    EDamageResult GetDamage(float points, engine::Vec3 contactPosition, DamageType type);
    EDamageResult GetDamageByStrike(Strike* strike, engine::Vec3 contactPosition, bool noDamageToHealth);
    // The hit particles at a point, unrotated, gone after 1 s.
    void OnHitAt(engine::Vec3 closestPoint);
    bool IsDead() const { return health <= 0; }
    float GetMaxHealth() const { return maxHealth; }
    float GetCurrentHealth() const { return health; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Sequence TintSequence();
    void SetTint();
    engine::SequenceHandle tint_;
    bool warnedNoCreature_ = false;
};

}  // namespace KnightCombat
