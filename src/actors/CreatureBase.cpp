/*
 * Ties a creature to the game state event while it is enabled and carries out its death. Die tells
 * its listeners first, then marks the creature dead, starts the die animation and, for enemies,
 * reports the condition that can end the level. Subclasses supply the reactions to damage and to
 * the game's outcome.
 */
#include "actors/CreatureBase.h"

#include "actors/CreatureSkeletonAnimator.h"
#include "core/flow/EventsController.h"
#include "core/rig/Core.h"
#include "engine/audio/audio_source.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"

void CreatureBase::Serialize(engine::Archive& ar) {
    ar("m_creatureAnimator", m_creatureAnimator);
    ar("m_audioSource", m_audioSource);
    ar("creatureType", creatureType);
    ar("groupedEnemyGroupID", groupedEnemyGroupID);
}

CreatureSkeletonAnimator* CreatureBase::GetAnimator() const { return m_creatureAnimator.get(); }

void CreatureBase::OnEnable() {
    // GameStateChanged is declared in CreatureCore, so its member pointer has that class's type
    // and the object is cast to match. OnDisable removes the same pair.
    Core::EventChangeState.Add(static_cast<CreatureCore*>(this), &CreatureBase::GameStateChanged);
    health = GetComponent<Health>();
    // A ragdoll shows the death: no die animation then.
    if (Health* h = health.get(); h && h->deathType == Health::EDeathType::Ragdoll)
        if (CreatureSkeletonAnimator* a = GetAnimator()) a->die.SetPath("");
}

void CreatureBase::OnDisable() {
    Core::EventChangeState.Remove(static_cast<CreatureCore*>(this), &CreatureBase::GameStateChanged);
}

bool CreatureBase::CountsAsEnemy() const {
    return creatureType == ECreatureType::Enemy || creatureType == ECreatureType::LonerEnemy ||
           creatureType == ECreatureType::GroupedEnemy;
}

void CreatureBase::Die() {
    if (!DieEvent.Empty()) DieEvent.Invoke();
    engine::Log::Info("<color=magenta> Creature die " + gameObject()->name() + " </color>");
    // Written directly, not through SetState, so OnStateChanged is not called for a death.
    // DieEvent listeners still saw the old state; ENEMY_DIES listeners find DEAD.
    creatureState = ECreatureState::DEAD;
    // The die animation holds the animator for good.
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(a->die.get(), 9999.0f, false, true, 0.2f);
    // Only enemies count toward "KILL THE ENEMY": the knight's own death is reported by the knight.
    if (CountsAsEnemy()) EventsController::OnCondition.Invoke(WinLooseCondition::Condition::ENEMY_DIES);
}
