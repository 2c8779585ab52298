/*
 * Chooses a fighter's strikes, executes them and moves the body along with them. A chosen strike
 * waits in `targetStrike` until ExecuteTargetStrike hands it to the weapon, plays its animation,
 * schedules the cool-down and moves it to `currentStrike`; animation events then reach
 * SetWeaponByEvent. `t_strikeDelay`, counted down in CreateureBehaviour, is the gate that the
 * moves test before they start. GetStrikeByDirrection and FindStrike return pointers into
 * `strikes`, so that vector must not be resized while one is held.
 */
#include "actors/combat/CombatCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"

using engine::Log;
using engine::Vec2;
using engine::Vec3;
using KnightCombat::CombatCharacter;

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatCharacter, "KnightCombat::CombatCharacter")
// Operations bound in templates and scenes (buttons, the strikes' onStrike lists).
LF_REGISTER_METHOD(CombatCharacter, ForwardButtonPressed)
LF_REGISTER_METHOD(CombatCharacter, BackButtonPressed)
LF_REGISTER_METHOD(CombatCharacter, DoubleForwardStrike)
LF_REGISTER_METHOD(CombatCharacter, DoubleBackStrafe)
LF_REGISTER_METHOD(CombatCharacter, AddMotionForce)
LF_REGISTER_METHOD(CombatCharacter, LeapTo)
LF_REGISTER_METHOD(CombatCharacter, DodgeDown)
LF_REGISTER_METHOD(CombatCharacter, OnReleaseBottomDodge)
static const int kBackStrikeBinding =
    (engine::TypeRegistry::AddMethod("DoubleBackStrike", engine::detail::MakeMethod<CombatCharacter>(
                                                             static_cast<void (CombatCharacter::*)()>(
                                                                 &CombatCharacter::DoubleBackStrike))),
     0);

namespace KnightCombat {
namespace {
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};
float Unscaled() { return static_cast<float>(engine::Time::unscaledTime); }
std::string F2(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
    return b;
}
std::string V2(Vec2 v) { return "(" + F2(v.x) + ", " + F2(v.y) + ")"; }
// Returns a reference to the static pointer so that Start can fill it; it is null until a load
// succeeds, and a later fighter tries again if it still is.
const nlohmann::json*& StarsTemplate() {
    static const nlohmann::json* t = nullptr;
    return t;
}
}  // namespace

bool CombatCharacter::StarsTemplateLoaded() { return StarsTemplate() != nullptr; }

void CombatCharacter::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("m_weapon", m_weapon);
    ar("dodgeDown", dodgeDown);
    ar("backJump", backJump);
    ar("hitReaction", hitReaction);
    ar("onBreakRagdolls", onBreakRagdolls);
    ar("onBreakHide", onBreakHide);
    ar("breakedWalkBack", breakedWalkBack);
    ar("godMode", godMode);
    ar("breakedWalkForward", breakedWalkForward);
    ar("leapForce", leapForce);
    ar("leapBack", leapBack);
    ar("leapForward", leapForward);
    ar("breakIdle", breakIdle);
    ar("recoil", recoil);
    ar("strikes", strikes);
}

engine::Rigidbody2D* CombatCharacter::Body() const { return m_rigidbody.get(); }

bool CombatCharacter::IsEnemyFighter() const {
    return creatureType == ECreatureType::Enemy || creatureType == ECreatureType::LonerEnemy ||
           creatureType == ECreatureType::GroupedEnemy;
}

void CombatCharacter::Start() {
    MovableCreature::Start();
    if (!StarsTemplate()) StarsTemplate() = engine::Resources::LoadData("Stars");
    // Puts the last press far in the past. With 0, a first press 0.1 s after launch would already
    // pass for the second one of a pair.
    t_lastTimeForward = -99;
    t_lastTimeBack = -99;
    for (auto& r : onBreakRagdolls)
        if (r) r->gameObject()->SetActive(false);
    if (!m_weapon)
        Log::Error("[" + gameObject()->name() + "] duel fighter without its main weapon: it cannot strike");
    Log::Info(gameObject()->name() + " Add event");
    if (CreatureSkeletonAnimator* a = GetAnimator()) {
        // The animator is remembered so that OnDestroy can tell whether it is still the one that
        // was subscribed to.
        a->weaponEvent.Add(this, &CombatCharacter::SetWeaponByEvent);
        weaponEventsOn_ = a;
    }
    SetWeaponByEvent(false);
}

void CombatCharacter::OnDestroy() {
    // The stored pointer is raw, so it is dereferenced here just when GetAnimator still returns
    // the same object; one that was replaced or is gone is left alone.
    if (weaponEventsOn_ && GetAnimator() == weaponEventsOn_)
        weaponEventsOn_->weaponEvent.Remove(this, &CombatCharacter::SetWeaponByEvent);
    weaponEventsOn_ = nullptr;
}

void CombatCharacter::CreateureBehaviour() {
    MovableCreature::CreateureBehaviour();
    if (isDead()) return;
    // The value may end slightly below zero, which is why the gate is tested with <= 0 or > 0 and
    // not for equality.
    if (t_strikeDelay > 0) t_strikeDelay -= engine::Time::deltaTime;
    if (isDisarmed) {
        if (stunTime > 0)
            stunTime -= engine::Time::deltaTime;
        else
            ExitStun();
    }
}

Vec3 CombatCharacter::CharacterForward() const { return lookDirrection > 0 ? kRight : -kRight; }

// ---------------------------------------------------------------- strikes
Strike* CombatCharacter::GetStrikeByDirrection(Vec2 input, bool doubleTap) {
    // Compares with a small tolerance, so a stick value that is zero but for rounding counts as
    // neutral.
    auto equal = [](Vec2 a, Vec2 b) { return (a - b).SqrLength() < 9.9999994e-11f; };
    const Vec2 zero{};
    Strike* kept = nullptr;
    float keptAngle = 0;
    for (Strike& s : strikes) {
        if (s.disabled || s.doubleTap != doubleTap) continue;
        const bool strikeNeutral = equal(s.inputDirrection, zero), inputNeutral = equal(input, zero);
        // Neutral input finds neutral strikes and nothing else, since a zero vector has no angle
        // to compare.
        if (strikeNeutral != inputNeutral) continue;
        const float lengths = std::sqrt(s.inputDirrection.SqrLength() * input.SqrLength());
        float angle = 0;
        // Two zero vectors would divide by 0, so their angle stays 0. The clamp matters because
        // rounding can lift the ratio just above 1, where acos gives NaN, and NaN would pass the
        // test below. Input (1, 0.5) against (1, 0) gives 1 / 1.118, about 26.6 degrees, and is
        // accepted; (1, 1) gives 45 and is not.
        if (lengths >= 1e-15f)
            angle =
                std::acos(std::clamp(Vec2::Dot(s.inputDirrection, input) / lengths, -1.0f, 1.0f)) * 57.29578f;
        // 30 degrees still counts, also when rounding puts a thousandth of a degree on it.
        if (angle > 30.001f) continue;
        if (strikeNeutral && inputNeutral) return &s;
        // The smallest angle wins, and on a tie the strike earlier in the list. Input at 28
        // degrees between strikes at 0 and 50 takes the second, as 22 is less than 28.
        if (!kept || angle < keptAngle) {
            kept = &s;
            keptAngle = angle;
        }
    }
    Log::Info("strike by dirrection:" + V2(input) + " : " + (kept ? kept->strikeName : std::string()) +
              " : dir[" + (kept ? V2(kept->inputDirrection) : std::string()) + "] angle:" + F2(keptAngle));
    return kept;
}

void CombatCharacter::SetStrike(Strike* strike) {
    if (strike != targetStrike)
        Log::Info(gameObject()->name() + " set strike: " + (strike ? strike->strikeName : std::string()));
    targetStrike = strike;
}

// The waiting strike comes first, then the one the weapon carries. Once the animation has
// completed both can be null, even though `currentStrike` still names the last strike.
Strike* CombatCharacter::GetCurrentStrike() const {
    if (targetStrike) return targetStrike;
    if (CombatWeapon* w = m_weapon.get()) return w->currentStrike;
    return nullptr;
}

Strike* CombatCharacter::FindStrike(const std::string& name) {
    for (Strike& s : strikes)
        if (s.strikeName == name) return &s;
    return nullptr;
}

void CombatCharacter::ExecuteStrike(Strike* s) {
    // Asking again for the strike that was executed last, if it names a follow-up, starts the
    // combo wait and leaves the strike itself alone. A wait already running is not doubled; the
    // request then goes on to the ordinary gate.
    if (comboExecutionTime > 0 && !waitForComboRoutine.IsRunning() && s && currentStrike == s &&
        !s->comboStrikeName.empty()) {
        waitForComboRoutine = StartCoroutine(ComboRoutine());
        return;
    }
    if (t_strikeDelay <= 0) {
        targetStrike = s;
        ExecuteTargetStrike();
        if (!s) return;  // ended at its error: nothing else happens
        s->onStrike.Invoke();
        // Replaces the 0.3 that ExecuteTargetStrike has just set: an animation of 1 s gives 0.8.
        // Callers that use ExecuteTargetStrike directly keep the 0.3.
        comboExecutionTime = 0.8f * s->GetAnimationDelay();
        return;
    }
    Log::Info("-Skip strike, wait delay: " + F2(t_strikeDelay));
}

void CombatCharacter::ExecuteTargetStrike() {
    // Striking ends the block. There is no test of `t_strikeDelay` in this method, so the
    // cool-down is for the callers to respect.
    isBlocked = false;
    // Kept in a local because the member is cleared before the method ends.
    Strike* s = targetStrike;
    CombatWeapon* weapon = m_weapon.get();
    if (!weapon) {
        targetStrike = nullptr;  // logged once at start-up
        return;
    }
    weapon->SetStrike(s);
    if (s && s->customWeapon) s->customWeapon->SetStrike(s);
    comboExecutionTime = 0.3f;
    if (!s) {
        Log::Error(gameObject()->name() + " execute null target strike, ERROR");
        return;
    }
    CreatureSkeletonAnimator* anim = GetAnimator();
    if (anim) {
        if (s->strikeAnimation.get())
            anim->PlayAnimation(s->strikeAnimation.get(), false, true, 0.1f);
        else
            anim->PlayAnimation(s->strikeChainAnimations, true);
        // The animation may complete after the fighter has been destroyed; the reference then
        // yields null and the callback does nothing, where a captured `this` would dangle.
        engine::Ref<CombatCharacter> self(this);
        anim->AddOnAnimationCompleteEvent([self](engine::TrackEntry*) {
            if (CombatCharacter* c = self.get()) c->AnimationComplete();
        });
    }
    const float duration = s->GetAnimationDelay();
    // With addAnimationDurationDelay set, an animation of 1 s, motionDelay 0.2 and nextStrikeDelay
    // 0.3 hold the fighter for 0.2 + 0.9 = 1.1 s and close the strike gate for 0.3 + 1 = 1.3 s.
    // Without the flag the two delays stand alone.
    StopCharacter(s->motionDelay + (s->addAnimationDurationDelay ? 0.9f * duration : 0.0f), false);
    SetStrikeDelayDelayed(s->nextStrikeDelay + (s->addAnimationDurationDelay ? duration : 0.0f));
    Log::Info("<color=#6AFF00>[" + gameObject()->name() + "] Execute strike: " + s->strikeName + " </color>");
    // `currentStrike` outlives the animation: SetWeaponByEvent looks up the custom weapon in it,
    // and ExecuteStrike recognises a combo request by it.
    currentStrike = s;
    targetStrike = nullptr;
}

void CombatCharacter::SetStrikeDelayDelayed(float d) {
    // An older routine still waiting would otherwise write its own delay over that of the newer
    // strike.
    setStrikeDelay_routine.Stop();
    setStrikeDelay_routine = StartCoroutine(StrikeDelayRoutine(d));
}

engine::Sequence CombatCharacter::StrikeDelayRoutine(float d) {
    co_await engine::WaitForSeconds(0.1f);
    // The 0.1 s already waited is taken off, so a delay of 0.5 is set to 0.4 and still ends 0.5 s
    // after the strike.
    t_strikeDelay = d - 0.1f;
}

engine::Sequence CombatCharacter::ComboRoutine() {
    Log::Info("<color=yellow> COMBO, wait for: " + F2(t_strikeDelay) + "</color>");
    // StrikeDelayRoutine writes the gate 0.1 s late; reading it at once could find the old value
    // and let the combo start too early.
    co_await engine::WaitForSeconds(0.1f);
    co_await engine::WaitWhile([this] { return t_strikeDelay > 0; });
    // Read after the wait, so if another strike was executed meanwhile, its follow-up counts.
    const std::string name = currentStrike ? currentStrike->comboStrikeName : std::string();
    Strike* combo = FindStrike(name);
    if (!combo) {
        Log::Error("Cant find combo strike with name " + name);
        waitForComboRoutine = {};
        co_return;
    }
    Log::Info("<color=yellow> combo strike: " + combo->strikeName + "</color>");
    targetStrike = combo;
    // The listeners run before the strike here, but after it in ExecuteStrike. ExecuteTargetStrike
    // reads `targetStrike` afresh, so a listener that changes it changes what is executed.
    combo->onStrike.Invoke();
    ExecuteTargetStrike();
    waitForComboRoutine = {};
}

void CombatCharacter::AnimationComplete() {
    // Takes the strike off the main weapon, while the cool-down goes on as it was scheduled when
    // the strike began.
    if (CombatWeapon* w = m_weapon.get()) w->SetStrike(nullptr);
    Log::Info("<color=magenta>Animation complete event, set strike delay</color>");
}

void CombatCharacter::SetWeaponByEvent(bool on) {
    CombatWeapon* custom = currentStrike ? currentStrike->customWeapon.get() : nullptr;
    // A null custom weapon casts to null and falls through to the main weapon. For a shooting
    // weapon the event itself is the trigger: `on` is not consulted and the main weapon stays as
    // it is.
    if (auto* shooter = dynamic_cast<CombatWeaponShoot*>(custom)) {
        Log::Info("Shoot by weapon : " + shooter->gameObject()->name());
        shooter->ExecuteWeapon();
        return;
    }
    if (CombatWeapon* w = m_weapon.get()) w->SetWeaponActive(on);
}

// ---------------------------------------------------------------- moves
void CombatCharacter::ForwardButtonPressed() {
    // Presses at 1.00 and 1.15 are 0.15 s apart and make a dash; at 1.00 and 1.25 they do not, but
    // the second can open a new pair, since the time is stored after each press.
    if (Unscaled() - t_lastTimeForward < 0.2f && t_strikeDelay <= 0) {
        SetRagdollDelay(1);
        if (engine::Rigidbody2D* rb = Body()) rb->SetVelocity((CharacterForward() * 4.6f + kUp * 0.3f).xy());
        targetStrike = GetStrikeByDirrection(CharacterForward().xy(), false);
        ExecuteTargetStrike();
    }
    t_lastTimeForward = Unscaled();
}

void CombatCharacter::BackButtonPressed() {
    if (Unscaled() - t_lastTimeBack < 0.2f && t_strikeDelay <= 0) DoubleBackStrike(true);
    t_lastTimeBack = Unscaled();
}

engine::SequenceHandle CombatCharacter::DoubleBackStrike(bool force) {
    // Without `force` a running routine is kept and the caller gets an empty handle. With it the
    // old routine is stopped first, so that two back jumps do not both set the velocity.
    if (currentStrikeRoutine.IsRunning()) {
        if (!force) {
            Log::Info("Current strike routine already exist");
            return {};
        }
        currentStrikeRoutine.Stop();
    }
    currentStrikeRoutine = StartCoroutine(BackJumpRoutine());
    return currentStrikeRoutine;
}

engine::Sequence CombatCharacter::BackJumpRoutine() {
    // Closes the gate to other moves during the jump. The routine's own strike can come after 0.6
    // s, with about 0.4 still left, because ExecuteTargetStrike does not ask the gate.
    t_strikeDelay = 1;
    motionDirrectionRaw = Vec3{};
    SetRagdollDelay(10);
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(backJump.get(), false, true, 0.001f);
    if (engine::Rigidbody2D* rb = Body()) rb->SetVelocity((kUp * 2.0f - CharacterForward() * 3.0f).xy());
    co_await engine::WaitForSeconds(0.6f);
    SetRagdollDelay(0);
    // Holding a direction puts off the strike until it is let go.
    co_await engine::WaitWhile([this] { return motionDirrectionRaw != Vec3{}; });
    SetRagdollDelay(10);
    if (motionDirrectionRaw == Vec3{} || IsEnemyFighter()) {
        targetStrike = GetStrikeByDirrection(Vec2{-1, 0}, false);
        ExecuteTargetStrike();
        co_await engine::WaitForSeconds(0.25f);
    } else {
        SetRagdollDelay(0);
        currentStrikeRoutine = {};
        co_return;
    }
    // The facing is read again here, so a fighter that has turned since the jump lunges the new
    // way. The 0.25 s before it let the strike begin first.
    if (engine::Rigidbody2D* rb = Body()) rb->SetVelocity((CharacterForward() * 5.0f + kUp * 2.0f).xy());
    co_await engine::WaitForSeconds(0.2f);
    SetRagdollDelay(0);
    currentStrikeRoutine = {};
}

void CombatCharacter::DoubleForwardStrike() {
    if (t_strikeDelay > 0) return;
    if (engine::Rigidbody2D* rb = Body()) rb->SetVelocity((CharacterForward() * 6.6f + kUp * 0.3f).xy());
    Strike* s = GetStrikeByDirrection(CharacterForward().xy(), false);
    SetRagdollDelay(0.6f);
    targetStrike = s;
    ExecuteTargetStrike();
}

void CombatCharacter::LeapTo(bool forward) {
    // Leaps are gated by the motion hold and not by the strike cool-down, and the hold set at the
    // end lasts as long as the leap's clip, or 0 without one.
    if (t_motionDelay > 0) return;
    CreatureSkeletonAnimator* a = GetAnimator();
    engine::AnimationReference* leap = forward ? leapForward.get() : leapBack.get();
    if (a) a->PlayAnimation(leap);
    // With leapForce 6 and facing right, a forward leap adds (6, 0) and a backward one (-6, 0).
    const Vec2 push = (CharacterForward() * leapForce).xy();
    AddInertVelocity(forward ? push : -push);
    StopCharacter(leap ? leap->Duration() : 0.0f, true);
}

void CombatCharacter::DoubleBackStrafe() {
    Log::Info(gameObject()->name() + " double back then sit");
    StopCharacter(1, false);
    // With lookDirrection 1 the force is (-3, 1), away from the facing side and slightly upward.
    if (engine::Rigidbody2D* rb = Body())
        rb->AddForce((kRight * (-3.0f * static_cast<float>(lookDirrection)) + kUp).xy());
}

void CombatCharacter::AddMotionForce(float force) { AddInertVelocity((CharacterForward() * force).xy()); }

void CombatCharacter::AddInertVelocity(Vec2 inert) {
    // The limit is tested before adding, so it stops pushes from piling up but does not cap a
    // single one: from rest a push of 6 goes in whole, and the next is refused until the speed is
    // 2.2 or less.
    if (inertVelocity.Length() > 2.2f) {
        Log::Info("Cant add more inert velocity");
        return;
    }
    inertVelocity += inert;
}

void CombatCharacter::DodgeDown() {
    if (t_strikeDelay > 0) return;
    StartCoroutine(DodgeDownRoutine());
}

engine::Sequence CombatCharacter::DodgeDownRoutine() {
    // Large enough to keep the gate shut for the whole dodge, which also refuses a second dodge;
    // the end of the routine opens it.
    t_strikeDelay = 99;
    CreatureSkeletonAnimator* a = GetAnimator();
    if (a) a->PlayAnimation(dodgeDown, true);
    const float d = dodgeDown.GetChainDuration();
    // For a chain of 1 s the motion hold is 0.8 s, while strikes stay shut out for the full
    // second.
    StopCharacter(0.8f * d, false);
    co_await engine::WaitForSeconds(d);
    // Fetched again because the animator may have gone during the wait.
    if ((a = GetAnimator()) != nullptr) a->PlayAnimation(a->idle.get());
    t_strikeDelay = 0;
}

void CombatCharacter::OnBottomDodge(bool) {
    if (isDead()) return;
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(dodgeDown, true);
    targetStrike = nullptr;
    // Long enough to last until OnReleaseBottomDodge, which calls this again with 0.
    StopCharacter(1000, false);
    // A back jump left running would still strike and set its lunge velocity in the middle of the
    // dodge, so it is stopped before the body is brought to rest.
    currentStrikeRoutine.Stop();
    currentStrikeRoutine = {};
    if (engine::Rigidbody2D* rb = Body()) rb->SetVelocity(Vec2{});
    isBottomDodge = true;
}

// Undoes the hold of OnBottomDodge and returns to the idle animation; a fighter that died while
// down is left as it is.
void CombatCharacter::OnReleaseBottomDodge() {
    if (isDead()) return;
    StopCharacter(0, false);
    isBottomDodge = false;
    SetRagdollDelay(0);
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(a->idle.get());
}

}  // namespace KnightCombat
