#pragma once
// What the level creature base and the duel creature base share: the creature's state and side,
// the behaviour hooks (one per frame, then the skeleton logic; one per physics step) and the state
// change. `HealthT` is the health whose damage types the creature is told of.
#include <cstdint>

#include "engine/kernel/object.h"

namespace actors {

template <class HealthT>
class CreatureCore : public engine::Component {
public:
    using DamageType = typename HealthT::DamageType;
    enum class ECreatureState { IDLE = 0, SAD = 1, HAPPY = 2, DEAD = 3, COMBAT = 4 };
    // The side of a creature when fighters choose their targets.
    enum class ECreatureType { Hero = 0, Enemy = 1, LonerEnemy = 2, GroupedEnemy = 3, Princess = 4 };

    // --- fields, in declaration order (after the base's own animator) ---
    ECreatureType creatureType = ECreatureType::Hero;
    std::int32_t groupedEnemyGroupID = 0;
    ECreatureState creatureState = ECreatureState::IDLE;

    // --- virtual operations, in slot order ---
    virtual void OnStateChanged(ECreatureState newState) {}
    virtual void SkeletonAnimationLogic() {}
    virtual void Die() = 0;
    // Called by the health after a hit the creature survives.
    virtual void GetDamage(DamageType type) = 0;
    virtual void GameWin() = 0;
    virtual void GameLoose() = 0;
    virtual void GameStateChanged() = 0;
    virtual void CreateureBehaviour() {}
    virtual void CreateureBehaviourFixed() {}

    ECreatureState GetState() const { return creatureState; }
    // False, changing nothing, when DEAD; otherwise stores a new state and calls OnStateChanged.
    bool SetState(ECreatureState state) {
        if (creatureState == ECreatureState::DEAD) return false;
        if (state != creatureState) {
            creatureState = state;
            OnStateChanged(state);
        }
        return true;
    }

    void Update() override {
        CreateureBehaviour();
        SkeletonAnimationLogic();
    }
    void FixedUpdate() override { CreateureBehaviourFixed(); }
};

}  // namespace actors
