#pragma once
// Base of the duel creatures, apart from the level creatures: the state, the death and one
// behaviour hook per frame and one per physics step. A duel creature does not follow the core
// game state, raises no die event and reports no level condition; its death slows the game down.
#include <cstdint>
#include <string>

#include "actors/combat/Health.h"
#include "engine/kernel/object.h"

namespace KnightCombat {

class CreatureSkeletonAnimator;
struct Strike;

class CreatureBase : public engine::Component {
public:
    enum class ECreatureState { IDLE = 0, SAD = 1, HAPPY = 2, DEAD = 3, COMBAT = 4 };
    enum class ECreatureType { Hero = 0, Enemy = 1, LonerEnemy = 2, GroupedEnemy = 3, Princess = 4 };

    // --- fields, in declaration order ---
    engine::Ref<CreatureSkeletonAnimator> m_creatureAnimator;
    ECreatureType creatureType = ECreatureType::Hero;
    std::int32_t groupedEnemyGroupID = 0;
    ECreatureState creatureState = ECreatureState::IDLE;

    bool isDead() const { return creatureState == ECreatureState::DEAD; }

    // --- virtual operations, in slot order ---
    virtual void OnStateChanged(ECreatureState newState) {}
    virtual void SkeletonAnimationLogic() {}
    virtual void Die();
    virtual void GetDamage(Health::DamageType type) = 0;
    virtual void GameWin() = 0;
    virtual void GameLoose() = 0;
    virtual void GameStateChanged() = 0;
    virtual void CreateureBehaviour() {}
    virtual void CreateureBehaviourFixed() {}
    virtual bool CanBeDamaged(const Strike* strike, std::string& reason);

    CreatureSkeletonAnimator* GetAnimator() const;
    ECreatureState GetState() const { return creatureState; }
    bool SetState(ECreatureState state);

    void Serialize(engine::Archive& ar) override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace KnightCombat
