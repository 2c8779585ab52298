#pragma once
// The duel fighter of the player and of the enemies, attacking side: strikes chosen by stick
// direction, their execution with hold and cool-down, combos, weapon events, dashes, leaps, the
// back-jump strike and the downward dodge. Directions are in world space; the fighter's forward is
// right when `lookDirrection` > 0, left otherwise. Times are scaled game time except the two
// double-press windows of the dash buttons (unscaled).
#include <string>
#include <vector>

#include "actors/combat/MovableCreature.h"
#include "actors/combat/SkeletonAnimator.h"
#include "actors/combat/Strike.h"
#include "engine/kernel/sequence.h"

namespace engine {
class SkeletonAnimation;
}
class CombatRagdollController;

namespace KnightCombat {

class CombatWeapon;

class CombatCharacter : public MovableCreature {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    float t_strikeDelay = 0;
    bool isBlocked = false;
    bool isBottomDodge = false;
    bool isBlockBreaked = false;
    bool isDisarmed = false;
    float stunTime = 0;
    float t_lastTimeForward = -999;
    float t_lastTimeBack = -999;
    engine::SequenceHandle currentStrikeRoutine;
    Strike* targetStrike = nullptr;
    Strike* currentStrike = nullptr;
    engine::Ref<CombatWeapon> m_weapon;
    AnimationReferenceChain dodgeDown;
    AnimRef backJump;
    AnimRef hitReaction;
    std::vector<engine::Ref<CombatRagdollController>> onBreakRagdolls;
    std::vector<engine::Ref<engine::GameObject>> onBreakHide;
    AnimRef breakedWalkBack;
    bool godMode = false;
    engine::SequenceHandle onHitPauseReleaseRoutine;
    AnimRef breakedWalkForward;
    float leapForce = 6;
    AnimRef leapBack;
    AnimRef leapForward;
    engine::Ref<engine::SkeletonAnimation> starsSkeleton;
    AnimRef breakIdle;
    AnimRef recoil;
    std::vector<Strike> strikes;
    float comboExecutionTime = 0;
    engine::SequenceHandle setStrikeDelay_routine;
    engine::SequenceHandle waitForComboRoutine;
    AnimRef walkBack, run, walk, idle, idleCombat;  // the normal set, kept aside during a stun

    // The shared stun stars template (the loadable resource "Stars"), loaded by the first fighter.
    static bool StarsTemplateLoaded();

    // --- strikes ---
    Strike* GetStrikeByDirrection(engine::Vec2 inputDirrection, bool doubleTap);
    void SetStrike(Strike* strike);
    void ExecuteStrike(Strike* s);
    void ExecuteTargetStrike();
    Strike* GetCurrentStrike() const;
    void SetStrikeDelayDelayed(float strikeDelay);
    void AnimationComplete();
    void SetWeaponByEvent(bool on);
    // The strike named so in `strikes`, or none.
    Strike* FindStrike(const std::string& name);

    // --- moves ---
    void ForwardButtonPressed();
    void BackButtonPressed();
    engine::SequenceHandle DoubleBackStrike(bool force);
    void DoubleBackStrike() { DoubleBackStrike(true); }
    void DoubleForwardStrike();
    void LeapTo(bool forward);
    void DoubleBackStrafe();
    void AddMotionForce(float force);
    void AddInertVelocity(engine::Vec2 inert);
    engine::Vec3 CharacterForward() const;
    void DodgeDown();
    virtual void OnBottomDodge(bool unused);
    void OnReleaseBottomDodge();
    // The enemy's variant answers true (the back-jump strike always strikes then).
    virtual bool IsEnemyFighter() const;

    // --- defence and hits ---
    // Walking away from the facing direction is the block; refused while held.
    bool SetMotionVector(engine::Vec3 motion, engine::GameObject* owner) override;
    bool CanBeDamaged(const Strike* strike, std::string& reason) override;
    // A hit that left health above 0: knock-back, hit reaction, cool-down, weapons off.
    void GetDamage(Health::DamageType type) override;
    void BreakBlock();
    void EnterStun(float forTime);
    void ExitStun();
    void Recoil();
    void OnHitPause();
    void GodMode(bool gm) { godMode = gm; }
    void CurrentEnemyReactionFalse(CombatCharacter* enemy);
    virtual void M_StopAllRoutines();
    void M_StopCurrentStrikeRoutines();
    // The stun stars over the head, once made (hidden between stuns).
    engine::GameObject* Stars() const { return starsParent_.get(); }

    // --- MovableCreature ---
    void CreateureBehaviour() override;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence StrikeDelayRoutine(float d);
    engine::Sequence ComboRoutine();
    engine::Sequence BackJumpRoutine();
    engine::Sequence DodgeDownRoutine();
    engine::Sequence HitPauseRoutine();
    void ShowStars();
    engine::Ref<engine::GameObject> starsParent_;
    engine::Rigidbody2D* Body() const;
    CreatureSkeletonAnimator* weaponEventsOn_ = nullptr;
};

}  // namespace KnightCombat
