#pragma once
// The damage model of every level creature: hit points, typed damage with resistances, the
// creature's reaction to a hit or its death, and the feedback: a small health bar, a red tint on the
// skeleton's material ("_Black" rising to red and back), a damage sound and an effect per damage kind.
// Every hazard and fighter hurts a creature only through Health::GetDamage.
//
// Damage types are a bit set: a hit is resisted when its type shares a bit with the resist flags.
// ACID carries the bits of COLD and MECHANIC, so those resist each other, and any resistance resists
// OMNI. A resisted hit still returns true (callers rely on it), shows its effect and is logged, and
// does nothing else.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class SkeletonComponent;
class ParticleSystem;
}  // namespace engine
class CreatureBase;
class HealthBar;
class RandomPlaySound;
class CombatRagdollController;

class Health : public engine::Component {
public:
    enum DamageType : std::uint32_t {
        HOT = 1,
        COLD = 2,
        MECHANIC = 4,
        ACID = 6,
        OMNI = 4294967295u,
    };
    enum class EDeathType { Animation = 0, Ragdoll = 1 };
    static std::string TypeName(DamageType type);

    // --- fields, in declaration order ---
    float fadeInSpeed = 25;
    float fadeToFadeDelay = 0.2f;
    float colorFadeOutSpeed = 7.5f;
    bool controlMaterialFromOtherScript = false;
    std::string colorName = "_Black";
    engine::Color defaultColor = engine::Color::Black();
    engine::Color redColor = engine::Color::Red();
    EDeathType deathType = EDeathType::Animation;
    engine::Ref<CreatureBase> creature;
    float health = 100;
    std::vector<DamageType> resistTypes;
    engine::Ref<HealthBar> healthBar;
    engine::Ref<RandomPlaySound> damageSound;
    engine::Ref<CombatRagdollController> combatRagdoll;
    float maxHealth = 0;
    std::uint32_t resistsFlags = 0;
    // The skeleton whose renderer the tint colours; without it there is no tint.
    engine::Ref<engine::SkeletonComponent> onHitMeshRenderer;
    engine::MaterialRef onHitMaterial;
    engine::TemplateRef PSHotDamageVFXTemplate, PSFrostDamageVFXTemplate, PSAcidDamageVFXPredab;
    engine::Ref<engine::GameObject> parentParticles;
    engine::Ref<engine::ParticleSystem> PSHotDamageVFX, PSFrostDamageVFX, PSAcidDamageVFX;
    // Seconds between liquid hits for this creature; 0: the liquids' own default.
    float fluidOverrideDamageDelay = 0;
    std::vector<engine::Ref<engine::Component>> destroyOnDie;
    // Liquids hurt this creature through its slicing interface instead of GetDamage.
    bool damageBySlisable = false;
    float redPoint = 0;

    // False when already at or below 0 or without a creature; true otherwise, resisted hits included.
    bool GetDamage(float points, DamageType type);
    bool IsDead() const { return health <= 0; }
    float GetMaxHealth() const { return maxHealth; }
    float GetCurrentHealth() const { return health; }
    // Restarts the tint when there is a renderer to tint.
    void Tint();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence TintSequence();
    void SetTintColor();
    engine::SequenceHandle tint_;
};
