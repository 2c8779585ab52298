#pragma once
// Base of the duel creatures, on the creature core it shares with the level creatures: the state,
// the death and one behaviour hook per frame and one per physics step. A duel creature does not
// follow the core game state, raises no die event and reports no level condition; its death slows
// the game down.
#include <cstdint>
#include <string>

#include "actors/CreatureCore.h"
#include "actors/combat/Health.h"
#include "engine/kernel/object.h"

namespace KnightCombat {

class CreatureSkeletonAnimator;
struct Strike;

class CreatureBase : public actors::CreatureCore<Health> {
public:
    // --- fields, in declaration order, then those of CreatureCore ---
    engine::Ref<CreatureSkeletonAnimator> m_creatureAnimator;

    bool isDead() const { return creatureState == ECreatureState::DEAD; }

    // --- virtual operations, in slot order after those of CreatureCore ---
    void Die() override;
    virtual bool CanBeDamaged(const Strike* strike, std::string& reason);

    CreatureSkeletonAnimator* GetAnimator() const;

    void Serialize(engine::Archive& ar) override;
};

}  // namespace KnightCombat
