/*
 * Keeps a list of the Health components inside the area, filled on enter and thinned on exit, and
 * damages the whole list whenever one shared timer fills. Entry damage is dealt apart from that
 * timer and does not reset it.
 */
#include "mechanics/hazards/EnvironmentOnTrigerKill.h"

#include <algorithm>
#include <string>

#include "actors/LayerController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"

LF_REGISTER_COMPONENT(EnvironmentOnTrigerKill)

void EnvironmentOnTrigerKill::Serialize(engine::Archive& ar) {
    ar("damage", damage);
    ar("damageType", damageType);
    ar("t_damageDelay", t_damageDelay);
    ar("t_nextDamage", t_nextDamage);
}

void EnvironmentOnTrigerKill::Update() {
    // The frame that fills the timer only adds time; the hit comes on the next one. With a delay
    // of 0.5 and frames of 0.25 s, every third frame hits.
    if (t_nextDamage < t_damageDelay) {
        t_nextDamage += engine::Time::deltaTime;
        return;
    }
    // A hit may kill and destroy a creature, so walk a copy.
    const auto caught = catchedObjects;
    for (const auto& h : caught)
        if (Health* health = h.get()) health->GetDamage(static_cast<float>(damage), damageType);
    t_nextDamage = 0;
}

void EnvironmentOnTrigerKill::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!LayerController::IsKillable(go->layer())) {
        engine::Log::Info(go->name() + " not killable, layer: " + std::to_string(go->layer()));
        return;
    }
    engine::Log::Info("Killable kill: " + go->name());
    Health* health = go->GetComponent<Health>();
    if (!health) {
        engine::Log::Info("Cant kill " + go->name() + " , has no (Health) component");
        return;
    }
    // Each entering collider adds an entry, so an object with two colliders inside is listed twice
    // and hit twice per round. Each exit erases one entry, which keeps the two in step.
    catchedObjects.emplace_back(health);
    health->GetDamage(static_cast<float>(damage), damageType);
}

void EnvironmentOnTrigerKill::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    auto it = std::find_if(catchedObjects.begin(), catchedObjects.end(), [go](const engine::Ref<Health>& h) {
        return h.get() && h->gameObject() == go;
    });
    if (it != catchedObjects.end()) catchedObjects.erase(it);
}
