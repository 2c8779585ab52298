/*
 * Takes hits on behalf of a creature and turns them into lost health, effects, a red flash and
 * death. Awake prepares the material instance and the effects, and Start derives the full health
 * and resistance mask that GetDamage relies on. GetDamage shows the effect, checks resistance,
 * lowers health, tells the creature and then starts the flash. The flash is a coroutine that
 * recolours the material instance over several frames.
 */
#include "actors/Health.h"

#include <algorithm>

#include "actors/CreatureBase.h"
#include "actors/HealthBar.h"
#include "actors/LogText.h"
#include "actors/combat/CombatRagdollController.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT(Health)

using engine::Log;

std::string Health::TypeName(DamageType type) {
    switch (type) {
        case HOT: return "HOT";
        case COLD: return "COLD";
        case MECHANIC: return "MECHANIC";
        case ACID: return "ACID";
        case OMNI: return "OMNI";
    }
    // A value that is none of the named kinds prints as its number.
    return std::to_string(static_cast<std::uint32_t>(type));
}

void Health::Serialize(engine::Archive& ar) {
    ar("fadeInSpeed", fadeInSpeed);
    ar("fadeToFadeDelay", fadeToFadeDelay);
    ar("colorFadeOutSpeed", colorFadeOutSpeed);
    ar("controlMaterialFromOtherScript", controlMaterialFromOtherScript);
    ar("colorName", colorName);
    ar("defaultColor", defaultColor);
    ar("redColor", redColor);
    ar("deathType", deathType);
    ar("creature", creature);
    // The full health is not stored; Start takes it from this loaded value.
    ar("health", health);
    ar("resistTypes", resistTypes);
    ar("healthBar", healthBar);
    ar("damageSound", damageSound);
    ar("combatRagdoll", combatRagdoll);
    ar("onHitMeshRenderer", onHitMeshRenderer);
    ar("PSHotDamageVFXTemplate", PSHotDamageVFXTemplate);
    ar("PSFrostDamageVFXTemplate", PSFrostDamageVFXTemplate);
    ar("PSAcidDamageVFXPredab", PSAcidDamageVFXPredab);
    ar("parentParticles", parentParticles);
    ar("PSHotDamageVFX", PSHotDamageVFX);
    ar("PSFrostDamageVFX", PSFrostDamageVFX);
    ar("PSAcidDamageVFX", PSAcidDamageVFX);
    ar("fluidOverrideDamageDelay", fluidOverrideDamageDelay);
    ar("destroyOnDie", destroyOnDie);
    ar("damageBySlisable", damageBySlisable);
}

void Health::Awake() {
    if (engine::SkeletonComponent* s = onHitMeshRenderer.get()) {
        engine::SkeletonMeshRenderer& r = s->meshRenderer();
        // Colouring the shared material would tint everything that uses it, so this creature gets
        // its own instance.
        onHitMaterial = r.sharedMaterial().Instantiate(gameObject()->name() + "_onHitMaterialInstance");
        r.SetMaterial(onHitMaterial);
    }
    // The effect of each damage kind, made once under its parent and kept stopped until a hit.
    engine::GameObject* parent = parentParticles.get();
    auto make = [&](engine::Ref<engine::ParticleSystem>& instance, const engine::TemplateRef& tmpl) {
        // An effect already assigned is kept; without a template or a parent none is made.
        if (instance || tmpl.empty() || !parent) return;
        engine::GameObject* g = engine::Instantiate(tmpl, parent->transform().position(), engine::Quat::Identity(), &parent->transform());
        engine::ParticleSystem* ps = g ? g->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
        if (!ps) return;
        g->SetActive(true);
        ps->Stop();
        instance = ps;
    };
    make(PSHotDamageVFX, PSHotDamageVFXTemplate);
    make(PSFrostDamageVFX, PSFrostDamageVFXTemplate);
    make(PSAcidDamageVFX, PSAcidDamageVFXPredab);
}

void Health::Start() {
    maxHealth = health;
    resistsFlags = 0;
    // Kinds are combined as bits, so a kind listed twice changes nothing.
    for (DamageType t : resistTypes) resistsFlags |= static_cast<std::uint32_t>(t);
}

void Health::Update() {
    // Puts the instance back each frame in case the renderer's material was changed, unless
    // another script is in charge of it.
    if (onHitMaterial && !controlMaterialFromOtherScript)
        if (engine::SkeletonComponent* s = onHitMeshRenderer.get()) s->meshRenderer().SetMaterial(onHitMaterial);
}

bool Health::GetDamage(float points, DamageType type) {
    CreatureBase* owner = creature.get();
    // False means the hit was not taken at all: already dead, or no creature. This also keeps Die
    // from running again on later hits.
    if (health <= 0 || !owner) return false;
    // MECHANIC and OMNI have no effect of their own.
    engine::ParticleSystem* effect = type == ACID   ? PSAcidDamageVFX.get()
                                     : type == COLD ? PSFrostDamageVFX.get()
                                     : type == HOT  ? PSHotDamageVFX.get()
                                                    : nullptr;
    if (effect && !effect->isPlaying()) effect->Play();
    Log::Info(gameObject()->name() + " recive damage: " + actors::Num(points) + ", type:" + TypeName(type));
    // A resisted hit still shows its effect and returns true, but causes no sound, health loss or
    // flash.
    if ((static_cast<std::uint32_t>(type) & resistsFlags) != 0) return true;
    if (RandomPlaySound* s = damageSound.get()) s->RandomPlay();
    // Not clamped: 10 health less 15 leaves -5, which is why death is tested with <= 0.
    health -= points;
    // A hit of 15 on a full 60 leaves 45 / 60 = 0.75 of the bar.
    if (HealthBar* bar = healthBar.get()) bar->SetFill(maxHealth > 0 ? health / maxHealth : 0.0f);
    // Fixed before the creature's own code runs, so the later steps do not depend on what Die
    // changes.
    const bool killed = health <= 0;
    if (!killed) {
        owner->GetDamage(type);
    } else {
        owner->Die();
        // Fire is cleared only when something is about to be destroyed; otherwise a burning effect
        // plays on.
        if (!destroyOnDie.empty())
            if (engine::ParticleSystem* hot = PSHotDamageVFX.get(); hot && hot->isPlaying())
                hot->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        for (auto& c : destroyOnDie)
            if (engine::Component* comp = c.get()) engine::Object::Destroy(comp);
    }
    Tint();
    if (killed && combatRagdoll && deathType == EDeathType::Ragdoll) {
        // The ragdoll takes over: the creature's own collider and body stand aside.
        if (CreatureBase* still = creature.get()) {
            // The creature was read again because Die or the list above may have destroyed it.
            // Only components on the root object itself are put aside.
            engine::GameObject* root = still->transform().root()->gameObject();
            if (auto* col = root->GetComponent<engine::Collider2D>()) col->SetEnabled(false);
            if (auto* rb = root->GetComponent<engine::Rigidbody2D>()) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        }
        if (CombatRagdollController* r = combatRagdoll.get()) r->SetRagdollEnabled(true);
    }
    return true;
}

void Health::Tint() {
    if (!onHitMeshRenderer) return;
    // Two sequences at once would both move redPoint, so the running one is stopped first.
    tint_.Stop();
    tint_ = StartCoroutine(TintSequence());
}

void Health::SetTintColor() {
    // redPoint can step past either end, and the clamp keeps the blend between the two colours.
    if (onHitMaterial) onHitMaterial->SetColor(colorName, engine::Color::Lerp(defaultColor, redColor, engine::mathf::Clamp01(redPoint)));
}

engine::Sequence Health::TintSequence() {
    Log::Info("Tint");
    // A new hit restarts the flash from the default colour, even halfway through the previous one.
    redPoint = 0;
    while (redPoint < 1) {
        // At 0.02 seconds a frame and a speed of 5 each step is 0.1, about ten frames to full red.
        // The speed must be above zero or the loop would not end.
        redPoint += engine::mathf::Clamp01(engine::Time::deltaTime * fadeInSpeed);
        SetTintColor();
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(fadeToFadeDelay);
    while (redPoint > 0) {
        // The last step reaches zero or below, which the clamp turns into exactly the default
        // colour.
        redPoint -= engine::mathf::Clamp01(engine::Time::deltaTime * colorFadeOutSpeed);
        SetTintColor();
        co_await engine::NextFrame();
    }
}
