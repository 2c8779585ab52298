/*
 * Carries a strike's data through moves and the archive, and works out how long its animation
 * lasts. The move constructor and Serialize each list the fields by hand, so a new field has to be
 * added to both.
 */
#include "actors/combat/Strike.h"

#include "actors/combat/CombatWeapon.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"

namespace KnightCombat {

// Declaring a move removes the implicit copy, so a growing list of strikes comes through here. A
// field left out would fall back to its default in the moved strike, for example `motionDelay` to
// 0.2.
Strike::Strike(Strike&& o) noexcept {
    strikeName = std::move(o.strikeName);
    strikeAnimation = std::move(o.strikeAnimation);
    strikeChainAnimations = std::move(o.strikeChainAnimations);
    damage = o.damage;
    breakHand = o.breakHand;
    canBeDodged = o.canBeDodged;
    motionDelay = o.motionDelay;
    nextStrikeDelay = o.nextStrikeDelay;
    comboStrikeName = std::move(o.comboStrikeName);
    inputDirrection = o.inputDirrection;
    doubleTap = o.doubleTap;
    // Each stored listener is added anew from its target, method and argument; the source's event
    // is only read.
    for (const engine::PersistentCall& c : o.onStrike.persistentCalls())
        onStrike.AddPersistent(c.target.get(), c.method, c.arg);
    disabled = o.disabled;
    addAnimationDurationDelay = o.addAnimationDurationDelay;
    strikeGuesssDistance = o.strikeGuesssDistance;
    customWeapon = std::move(o.customWeapon);
}

std::string Strike::ToString() const {
    return "Nm:[" + strikeName + "], dodge?:[" + (canBeDodged ? "True" : "False") + "] break?:[" +
           (breakHand ? "True" : "False") + "]";
}

float Strike::GetAnimationDelay() {
    // The single animation wins when both are filled in: one of 0.8 s beside a chain of 2 s gives
    // 0.8.
    if (engine::AnimationReference* r = strikeAnimation.get()) return r->Duration();
    if (!strikeChainAnimations.chainAnimations.empty()) return strikeChainAnimations.GetChainDuration();
    engine::Log::Error("Strike " + strikeName + " does not have any animations");
    return 0;
}

void Strike::Serialize(engine::Archive& ar) {
    ar("strikeName", strikeName);
    ar("strikeAnimation", strikeAnimation);
    ar("strikeChainAnimations", strikeChainAnimations);
    ar("damage", damage);
    ar("breakHand", breakHand);
    ar("canBeDodged", canBeDodged);
    ar("motionDelay", motionDelay);
    ar("nextStrikeDelay", nextStrikeDelay);
    ar("comboStrikeName", comboStrikeName);
    ar("inputDirrection", inputDirrection);
    ar("doubleTap", doubleTap);
    ar("onStrike", onStrike);
    ar("disabled", disabled);
    ar("addAnimationDurationDelay", addAnimationDurationDelay);
    ar("strikeGuesssDistance", strikeGuesssDistance);
    ar("customWeapon", customWeapon);
}

}  // namespace KnightCombat
