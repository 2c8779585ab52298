/*
 * Gives duel creatures their default answers: a strike may do damage unless a subclass overrides
 * CanBeDamaged, and death slows time, marks the state and plays the die animation.
 */
#include "actors/combat/CreatureBase.h"

#include "actors/combat/CreatureSkeletonAnimator.h"
#include "actors/combat/TimeController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"

namespace KnightCombat {

void CreatureBase::Serialize(engine::Archive& ar) {
    ar("m_creatureAnimator", m_creatureAnimator);
    ar("creatureType", creatureType);
    ar("groupedEnemyGroupID", groupedEnemyGroupID);
}

CreatureSkeletonAnimator* CreatureBase::GetAnimator() const { return m_creatureAnimator.get(); }

bool CreatureBase::CanBeDamaged(const Strike*, std::string& reason) {
    reason = "Yes, he can be damaged";
    return true;
}

void CreatureBase::Die() {
    TimeController::SetSlowMotion(0.7f, 3.0f);
    engine::Log::Info("<color=magenta> Creature die " + gameObject()->name() + " </color>");
    // Set before the animation starts, so isDead() is already true for whatever that call sets
    // off.
    creatureState = ECreatureState::DEAD;
    if (CreatureSkeletonAnimator* a = GetAnimator())
        a->PlayAnimation(a->die.get(), 9999.0f, false, true, 0.2f);
}

}  // namespace KnightCombat
