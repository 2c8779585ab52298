#pragma once
// Base of every living thing of a level: the creature's state, its death and one behaviour hook per
// frame and one per physics step. Each frame a creature runs CreateureBehaviour and then
// SkeletonAnimationLogic; each physics step CreateureBehaviourFixed. While enabled it hears every
// change of the core game state (GameStateChanged).
//
// DEAD is final: SetState refuses every change from it.
#include <cstdint>

#include "actors/CreatureCore.h"
#include "actors/Health.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {
class AudioSource;
}
class CreatureSkeletonAnimator;

class CreatureBase : public actors::CreatureCore<Health> {
public:
    // --- fields, in declaration order, then those of CreatureCore ---
    // Raised by Die before anything else happens.
    engine::Event<> DieEvent;
    engine::Ref<CreatureSkeletonAnimator> m_creatureAnimator;
    engine::Ref<Health> health;  // looked up on the same object each time the creature is enabled
    engine::Ref<engine::AudioSource> m_audioSource;

    // GameStateChanged hears every change of the core game state while enabled (raised before the
    // new state is stored).
    void Die() override;

    CreatureSkeletonAnimator* GetAnimator() const;
    // Enemies of every kind report their death as ENEMY_DIES; other creatures do not.
    bool CountsAsEnemy() const;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};
