#pragma once
// One strike a duel fighter can make, filled in its template.
#include <string>

#include "actors/combat/SkeletonAnimator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/math.h"

namespace KnightCombat {

class CombatWeapon;

struct Strike {
    std::string strikeName = "Null";
    engine::AssetRef<engine::AnimationReference> strikeAnimation;
    AnimationReferenceChain strikeChainAnimations;  // played when there is no single animation
    float damage = 0;
    bool breakHand = false;
    bool canBeDodged = true;
    float motionDelay = 0.2f;
    float nextStrikeDelay = 0.5f;
    std::string comboStrikeName;
    engine::Vec2 inputDirrection;
    bool doubleTap = false;
    engine::PersistentEvent<> onStrike;
    bool disabled = false;
    bool addAnimationDurationDelay = false;
    float strikeGuesssDistance = 0.3f;
    engine::Ref<CombatWeapon> customWeapon;

    Strike() = default;
    explicit Strike(float d) : damage(d) {}
    // Strikes live in a fighter's list: a move keeps the listeners stored with the data (the
    // run-time ones stay behind).
    Strike(Strike&& o) noexcept;
    Strike& operator=(Strike&&) = delete;

    // "Nm:[name], dodge?:[True] break?:[False]"
    std::string ToString() const;
    // The animation's duration, else the chain's total; 0 (and an error) without either.
    float GetAnimationDelay();
    void Serialize(engine::Archive& ar);
};

}  // namespace KnightCombat
