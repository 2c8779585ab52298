#pragma once
// Base of every living thing of a level: the creature's state, its death and one behaviour hook per
// frame and one per physics step. Each frame a creature runs CreateureBehaviour and then
// SkeletonAnimationLogic; each physics step CreateureBehaviourFixed. While enabled it hears every
// change of the core game state (GameStateChanged).
//
// DEAD is final: SetState refuses every change from it.
#include <cstdint>

#include "actors/Health.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {
class AudioSource;
}
class CreatureSkeletonAnimator;

class CreatureBase : public engine::Component {
public:
    enum class ECreatureState { IDLE = 0, SAD = 1, HAPPY = 2, DEAD = 3, COMBAT = 4 };
    // The side of a creature when fighters choose their targets.
    enum class ECreatureType { Hero = 0, Enemy = 1, LonerEnemy = 2, GroupedEnemy = 3, Princess = 4 };

    // --- fields, in declaration order ---
    // Raised by Die before anything else happens.
    engine::Event<> DieEvent;
    engine::Ref<CreatureSkeletonAnimator> m_creatureAnimator;
    engine::Ref<Health> health;  // looked up on the same object each time the creature is enabled
    engine::Ref<engine::AudioSource> m_audioSource;
    ECreatureType creatureType = ECreatureType::Hero;
    std::int32_t groupedEnemyGroupID = 0;
    ECreatureState creatureState = ECreatureState::IDLE;

    // --- virtual operations, in slot order ---
    virtual void OnStateChanged(ECreatureState newState) {}
    virtual void SkeletonAnimationLogic() {}
    virtual void Die();
    // Called by Health after a hit the creature survives.
    virtual void GetDamage(Health::DamageType type) = 0;
    virtual void GameWin() = 0;
    virtual void GameLoose() = 0;
    // Every change of the core game state while enabled (raised before the new state is stored).
    virtual void GameStateChanged() = 0;
    virtual void CreateureBehaviour() {}
    virtual void CreateureBehaviourFixed() {}

    CreatureSkeletonAnimator* GetAnimator() const;
    ECreatureState GetState() const { return creatureState; }
    // False, changing nothing, when DEAD; otherwise stores a new state and calls OnStateChanged.
    bool SetState(ECreatureState state);
    // Enemies of every kind report their death as ENEMY_DIES; other creatures do not.
    bool CountsAsEnemy() const;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
};
