/*
 * Moves an activated projectile in fixed steps, tilts it towards the ground in Update, and turns
 * the first contact that counts into damage and a fading end. The activated flag gates the whole
 * path: OnActivate raises it, and OnTriggerEnter2D lowers it once something stops the flight,
 * which ends movement, turning and further hits together. From there FadeOut leads to End, or End
 * runs at once when there is no renderer, and End destroys the object.
 */
#include "mechanics/EnvironmentProjectile.h"

#include <algorithm>

#include "actors/LayerController.h"
#include "actors/combat/Health.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(EnvironmentProjectile)
LF_REGISTER_METHOD(EnvironmentProjectile, OnActivate)

void EnvironmentProjectile::Serialize(engine::Archive& ar) {
    ar("damage", damage);
    ar("speed", speed);
    ar("gravityRotationSpeed", gravityRotationSpeed);
    ar("activated", activated);
    ar("localMotionVector", localMotionVector);
    ar("ignore", ignore);
    ar("damageType", damageType);
    ar("m_renderer", m_renderer);
    ar("enableOnActivate", enableOnActivate);
    ar("onDestroyOffsetMultiplayer", onDestroyOffsetMultiplayer);
    ar("destroyEffectTemplate", destroyEffectTemplate);
    ar("randomPlaySound", randomPlaySound);
}

// The listed components stay off until OnActivate, so they do nothing for a projectile that is
// still waiting.
void EnvironmentProjectile::Awake() {
    for (auto& c : enableOnActivate)
        if (engine::Component* comp = c.get()) comp->SetEnabled(false);
}

void EnvironmentProjectile::OnActivate() {
    activated = true;
    for (auto& c : enableOnActivate)
        if (engine::Component* comp = c.get()) comp->SetEnabled(true);
}

engine::Vec3 EnvironmentProjectile::MotionDirection() const {
    return (transform().rotation() * localMotionVector).Normalized();
}

void EnvironmentProjectile::FixedUpdate() {
    if (!activated || speed <= 0) return;
    transform().SetPosition(transform().position() + MotionDirection() * (engine::Time::fixedDeltaTime * speed));
}

void EnvironmentProjectile::Update() {
    if (!activated || gravityRotationSpeed == 0) return;
    const engine::Quat down = engine::Quat::FromToRotation(MotionDirection(), {0, -1, 0});
    const engine::Quat now = transform().rotation();
    // The slerp closes a share of the remaining angle per frame, so the turn slows as the flight
    // nears straight down: with a gravityRotationSpeed of 2 and a 0.02 s frame it covers 4% of
    // what is left.
    transform().SetRotation(engine::Quat::Slerp(now, now * down, gravityRotationSpeed * engine::Time::deltaTime));
}

void EnvironmentProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!activated || !other) return;
    // The comparison uses the root of whatever was touched, so entries in ignore must be root
    // objects; an entry naming a child never matches.
    engine::GameObject* root = other->transform().root()->gameObject();
    const bool ignored = std::any_of(ignore.begin(), ignore.end(),
                                     [root](const engine::Ref<engine::GameObject>& g) { return g.get() == root; });
    if (ignored) {
        engine::Log::Info("Ignore: " + other->gameObject()->name());
        return;
    }
    const int layer = other->gameObject()->layer();
    if (LayerController::IsKillable(layer)) {
        Hit(other);
    } else {
        // Returning here leaves activated set, so the flight goes on through the trigger. A
        // killable layer is hit even when its collider is a trigger.
        if (other->isTrigger()) return;
        engine::Log::Info("destroy projectile at " + other->gameObject()->name() + " , notKillable layer " +
                          std::to_string(layer));
    }
    activated = false;
    // The direction is normalized, so the offset is a distance in world units along the flight
    // path, applied before the projectile becomes a sibling of what it hit.
    transform().SetPosition(transform().position() + MotionDirection() * onDestroyOffsetMultiplayer);
    transform().SetParent(other->transform().parent());
    if (RandomPlaySound* s = randomPlaySound.get()) s->RandomPlay();
    if (m_renderer) StartCoroutine(FadeOut());
    else End();
}

void EnvironmentProjectile::Hit(engine::Collider2D* other) {
    engine::GameObject* target = other->gameObject();
    engine::Log::Info("Hit at killable  " + target->name());
    Health* health = target->GetComponent<Health>();
    // This search stops at the direct parent, while the KnightCombat one below falls back to the
    // root. The two are independent, so a target that has both kinds takes damage through both.
    if (!health && target->transform().parent()) health = target->transform().parent()->gameObject()->GetComponent<Health>();
    if (health) {
        health->GetDamage(damage, damageType);
        engine::Log::Info("Add damage to [" + target->name() + "]");
    }
    engine::Log::Info("Hit at killable  " + target->name());
    auto* duel = target->GetComponent<KnightCombat::Health>();
    if (!duel) duel = target->transform().root()->gameObject()->GetComponent<KnightCombat::Health>();
    if (duel) {
        duel->GetDamage(damage, transform().position(), static_cast<KnightCombat::Health::DamageType>(damageType));
        engine::Log::Info("Add damage to [" + target->name() + "]");
    }
}

engine::Sequence EnvironmentProjectile::FadeOut() {
    float a = 1;
    while (a > 0) {
        if (engine::SpriteRenderer* s = m_renderer.get()) s->color.a = a;
        co_await engine::NextFrame();
        // Losing 2 per second, the sprite goes from opaque to gone in about half a second.
        a -= 2 * engine::Time::deltaTime;
    }
    End();
}

void EnvironmentProjectile::End() {
    if (!destroyEffectTemplate.empty())
        if (engine::GameObject* fx = engine::Instantiate(destroyEffectTemplate, transform().position(), transform().rotation())) {
            fx->SetActive(true);
            Destroy(fx, 1.25f);
        }
    Destroy(gameObject());
}
