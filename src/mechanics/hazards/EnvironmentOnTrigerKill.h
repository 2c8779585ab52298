#pragma once
// A trigger area that hurts every killable creature inside it: at once when it enters, then again
// each time the area's own timer passes `t_damageDelay`. The timer runs from the start of the level
// whether or not anything is inside, so the first repeated hit lands up to one delay after entry.
#include <vector>

#include "actors/Health.h"
#include "engine/kernel/object.h"

class EnvironmentOnTrigerKill : public engine::Component {
public:
    // --- fields, in declaration order ---
    int damage = 999999;
    Health::DamageType damageType = Health::MECHANIC;
    float t_damageDelay = 0.5f;
    std::vector<engine::Ref<Health>> catchedObjects;
    float t_nextDamage = 0;

    void Serialize(engine::Archive& ar) override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
