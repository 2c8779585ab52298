/*
 * Drives the computer-controlled duel fighter frame by frame. CreateureBehaviour picks idle or
 * combat logic by aiState. CombatLogic first measures dirToEnemy and distToEnemy, which the
 * reaction, movement and strike choice then read, so it has to run before them. Reactions run as
 * one sequence held in reactRoutine, and while that handle is running FightLogic is skipped.
 * chasingTimer, updateMotionVectorTime and t_strikeDelay carry the rhythm of pacing and attacking
 * from one frame to the next.
 */
#include "actors/combat/CombatCharacter_AI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/combat/CombatCharacter_Controller.h"
#include "actors/combat/KnightDungeonController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatCharacter_AI, "KnightCombat::CombatCharacter_AI")

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace KnightCombat {
namespace {
// Two directions count as equal when they lie less than about 1e-5 apart (squared length under
// 1e-10), which absorbs float rounding but not a slight tilt.
bool Equal(Vec2 a, Vec2 b) { return (a - b).SqrLength() < 9.9999994e-11f; }
std::string Frame() { return std::to_string(engine::Time::frameCount); }
}  // namespace

const char* CombatCharacter_AI::StateName(EAIState s) {
    switch (s) {
        case EAIState::Null: return "Null";
        case EAIState::IdleWait: return "IdleWait";
        case EAIState::Combat: return "Combat";
    }
    return "?";
}

const char* CombatCharacter_AI::ReactName(EReactType r) {
    switch (r) {
        case EReactType::DodgeBackThenSit: return "DodgeBackThenSit";
        case EReactType::DodgeBackThenStrike: return "DodgeBackThenStrike";
        case EReactType::SitDown: return "SitDown";
        case EReactType::Block: return "Block";
        case EReactType::WalkBack: return "WalkBack";
        case EReactType::SingleStrike: return "SingleStrike";
    }
    return "?";
}

float CombatCharacter_AI::Rand() { return engine::Random::Global().Value(); }

// The quoted keys name the stored values, odd spellings included, so renaming one cuts it off from
// existing data. Timers and the reaction handle are not stored and start from their defaults in
// the header.
void CombatCharacter_AI::Serialize(engine::Archive& ar) {
    CombatCharacter::Serialize(ar);
    ar("ai_keepDistanceFromEnemy", ai_keepDistanceFromEnemy);
    ar("ai_disabled", ai_disabled);
    ar("ai_alwaisBlocked", ai_alwaisBlocked);
    ar("ai_noBlockBreaking", ai_noBlockBreaking);
    ar("distanceToStartCombat", distanceToStartCombat);
    ar("strikeDistance", strikeDistance);
    ar("ai_chaseMaximumTime", ai_chaseMaximumTime);
    ar("ai_dodgeBackThenStrikeChance", ai_dodgeBackThenStrikeChance);
    ar("ai_basicBlockChance", ai_basicBlockChance);
    ar("ai_chanceToDoubleBackDodge", ai_chanceToDoubleBackDodge);
    ar("ai_chanceToDownDodge", ai_chanceToDownDodge);
    ar("aiState", aiState);
}

void CombatCharacter_AI::Awake() {
    enemyCharacter = engine::World::FindObjectOfType<CombatCharacter_Controller>();
    motionVector = CharacterForward();
    // A stored Null would match neither branch of CreateureBehaviour and leave the fighter idle
    // for good, so it becomes IdleWait.
    if (aiState == EAIState::Null) aiState = EAIState::IdleWait;
}

// Looks the player's fighter up again whenever the reference is empty, so it does not matter which
// of the two fighters wakes first. The result can still be null.
CombatCharacter* CombatCharacter_AI::Player() {
    if (!enemyCharacter) enemyCharacter = CombatCharacter_Controller::get();
    return enemyCharacter.get();
}

void CombatCharacter_AI::ChangeState(EAIState s) {
    if (aiState == s) return;
    aiState = s;
    Log::Info("Change ai " + gameObject()->name() + " state to: " + StateName(s));
}

void CombatCharacter_AI::CreateureBehaviour() {
    CombatCharacter::CreateureBehaviour();
    CombatCharacter* player = Player();
    // CombatLogic uses Player() without a null check and relies on this guard.
    if (isDead() || !player || player->isDead()) return;
    if (aiState == EAIState::Combat)
        CombatLogic();
    else if (aiState == EAIState::IdleWait)
        IdleLogic();
}

void CombatCharacter_AI::IdleLogic() {
    CombatCharacter_Controller* player = CombatCharacter_Controller::get();
    if (!player) return;
    const float d = Vec2::Distance(player->transform().position().xy(), transform().position().xy());
    // The comparison is strict: with the default of 5, a player at exactly 5 does not start the
    // fight.
    if (d < distanceToStartCombat) StartCoroutine(Opening());
}

engine::Sequence CombatCharacter_AI::Opening() {
    // Null stops both branches of CreateureBehaviour during the wait below. If the state stayed
    // IdleWait, IdleLogic would start another Opening on each frame the player is near.
    ChangeState(EAIState::Null);
    if (KnightDungeonController* k = KnightDungeonController::get())
        co_await engine::WaitForSeconds(k->StartCombatWith(gameObject()));
    ChangeState(EAIState::Combat);
}

void CombatCharacter_AI::CombatLogic() {
    CombatCharacter* player = Player();
    dirToEnemy = player->transform().position().xy() - transform().position().xy();
    distToEnemy = dirToEnemy.Length();
    // The two flags are forced again each frame, because SetMotionVector and BreakBlock change
    // them. This happens before the ai_disabled exit, so a disabled fighter can still hold its
    // block.
    if (ai_alwaisBlocked) isBlocked = true;
    if (ai_noBlockBreaking) isBlockBreaked = false;
    if (ai_disabled) return;
    EnemyActionsReaction();
    if (!IsReacting() && !isDisarmed) FightLogic();
}

void CombatCharacter_AI::EnemyActionsReaction() {
    CombatCharacter* player = Player();
    Strike* s = player ? player->GetCurrentStrike() : nullptr;
    // alreadyReactToStrike holds back a second answer while the first one runs, and is lowered
    // here once no reaction sequence is running. The fighter also gives no answer while its own
    // strike delay lasts.
    if (!s || alreadyReactToStrike || t_strikeDelay > 0) {
        if (!IsReacting()) alreadyReactToStrike = false;
        return;
    }
    // Only a strike that can reach this fighter is answered: within the basic strike distance plus
    // the strike's own reach beyond it, and a margin. An answer to every strike, near or far, let a
    // player striking from afar keep the enemy sitting down for ever.
    if (distToEnemy > strikeDistance + std::max(0.0f, s->strikeGuesssDistance) + kReachMargin) return;
    const bool mayMove = CanMove();
    // Each branch draws a new number, so the chances chain. With the defaults and free movement:
    // 0.35 dodge and sit, 0.65 * 0.25 = 0.1625 dodge and strike, 0.4875 * 0.6 = 0.2925 sit down,
    // and the remaining 0.195 walk back. When mayMove is false only sitting down is possible; if
    // that draw fails, the strike stays unanswered and the next frame draws again.
    if (Equal(s->inputDirrection, {-1, 0})) {
        if (Rand() < ai_chanceToDoubleBackDodge && mayMove)
            ReactAs(EReactType::DodgeBackThenSit);
        else if (Rand() < ai_dodgeBackThenStrikeChance && mayMove)
            ReactAs(EReactType::DodgeBackThenStrike);
        else if (Rand() < ai_chanceToDownDodge)
            ReactAs(EReactType::SitDown);
        else if (mayMove)
            DeffenceReactionWalkBack(true);
    } else if (Equal(s->inputDirrection, {1, 0})) {
        // With the default strikeDistance this limit is 1.65, never wider than the reach check
        // above. Leaving here does not mark the strike as answered, so it can still be answered in
        // a later frame if the player comes closer.
        if (distToEnemy > strikeDistance + 0.3f) return;
        // With the defaults and free movement: 0.25 dodge and strike, 0.75 * 0.8 = 0.6 block, 0.15
        // walk back.
        if (Rand() < ai_dodgeBackThenStrikeChance && mayMove)
            ReactAs(EReactType::DodgeBackThenStrike);
        else if (Rand() < ai_basicBlockChance && mayMove)
            ReactAs(EReactType::Block);
        else if (mayMove)
            DeffenceReactionWalkBack(true);
    } else {
        engine::AnimationReference* a = s->strikeAnimation.get();
        Log::Info("Other strike reaction for:" + (a ? a->AnimationName() : std::string()));
        // The final branch does not ask for mayMove, so a strike that gets this far is answered in
        // some way in this same frame.
        if (Rand() < ai_dodgeBackThenStrikeChance && mayMove)
            ReactAs(EReactType::DodgeBackThenStrike);
        else if (Rand() < ai_chanceToDoubleBackDodge && mayMove)
            ReactAs(EReactType::DodgeBackThenSit);
        else if (Rand() < ai_chanceToDownDodge)
            ReactAs(EReactType::SitDown);
        else
            DeffenceReactionWalkBack(true);
    }
}

void CombatCharacter_AI::ReactAs(EReactType r) {
    // Set even when the start below is refused, so the same strike does not come back here on the
    // next frame.
    alreadyReactToStrike = true;
    Log::Info("<color=orange>[" + gameObject()->name() + "] React as : " + ReactName(r) + " at:" + Frame() + " </color>");
    if (IsReacting()) {
        Log::Error("Ai already react on smth");
        return;
    }
    reactRoutine = StartCoroutine(Reaction(r));
}

// Retreats in answer to a strike. With isFalseReaction the player's fighter is told as well, and
// may then start slow motion; the plain retreat that FightLogic starts through ReactAs skips that
// notice.
void CombatCharacter_AI::DeffenceReactionWalkBack(bool isFalseReaction) {
    alreadyReactToStrike = true;
    // The logged text says that the fighter is already reacting to something and that this must
    // not happen.
    if (IsReacting())
        Log::Error("На что-то уже реагирует, такого быть не должно");
    else
        reactRoutine = StartCoroutine(Reaction(EReactType::WalkBack));
    if (isFalseReaction) OnAiReactionFalse();
}

void CombatCharacter_AI::OnAiReactionFalse() {
    Log::Info("On reaction false");
    if (CombatCharacter* p = Player())
        p->CurrentEnemyReactionFalse(this);
    else
        Log::Error("Deffence reaction false but enemy is null");
}

// Plays one reaction across several frames. IsReacting() stays true until it ends, which keeps
// FightLogic from steering or striking in the meantime. A hit can end it at any wait, through
// M_StopAllRoutines.
engine::Sequence CombatCharacter_AI::Reaction(EReactType r) {
    switch (r) {
        case EReactType::DodgeBackThenSit:
            // Two back presses one frame apart, then 0.65 s before the fighter sits down for 1.25
            // s: about 1.9 s in all.
            BackButtonPressed();
            co_await engine::NextFrame();
            BackButtonPressed();
            co_await engine::WaitForSeconds(0.65f);
            OnBottomDodge(false);
            co_await engine::WaitForSeconds(1.25f);
            OnReleaseBottomDodge();
            break;
        case EReactType::DodgeBackThenStrike: {
            // The fighter's own strike has to end first, so that it does not run alongside the one
            // in the jump. This call stops just the strike sequence; M_StopAllRoutines would end
            // this reaction too.
            M_StopCurrentStrikeRoutines();
            StopCharacter(0, false);
            engine::SequenceHandle jump = DoubleBackStrike(true);
            while (jump.IsRunning()) co_await engine::NextFrame();
            Log::Info("---Done double back strike");
            break;
        }
        case EReactType::SitDown:
            OnBottomDodge(false);
            co_await engine::WaitForSeconds(0.7f);
            OnReleaseBottomDodge();
            break;
        case EReactType::WalkBack: {
            // The motion is set anew each frame for 0.6 s, which also lets the combat
            // SetMotionVector raise the block while the fighter walks backwards. With the pause
            // after it the retreat takes about 0.8 s.
            for (float t = 0; t < 0.6f; t += engine::Time::deltaTime) {
                SetMotionVector(-CharacterForward(), nullptr);
                co_await engine::NextFrame();
            }
            SetMotionVector(Vec3{}, nullptr);
            co_await engine::WaitForSeconds(0.2f);
            break;
        }
        case EReactType::Block:
        case EReactType::SingleStrike: break;
    }
    reactRoutine = {};
}

void CombatCharacter_AI::FightLogic() {
    CombatCharacter* player = Player();
    const float dt = engine::Time::deltaTime;
    updateMotionVectorTime -= dt;
    if (distToEnemy <= strikeDistance) {
        // Coming into strike range ends the pacing spell early, so the fighter can attack as soon
        // as its strike delay is over.
        chasingTimer = 0;
        // About 70% of the frames in range go to defence. The rest fall through to pacing or
        // attacking below.
        if (Rand() > 0.3f) {
            if (!isBlockBreaked) {
                ReactAs(EReactType::WalkBack);
                return;
            }
            if (player->t_strikeDelay > 0.4f) {
                if (Strike* ps = player->currentStrike) {
                    // CanBeDamaged lets a sitting fighter escape only strikes with canBeDodged
                    // set, so for the others it leaps back instead.
                    if (!ps->canBeDodged)
                        ReactAs(Rand() > ai_dodgeBackThenStrikeChance ? EReactType::DodgeBackThenStrike
                                                                      : EReactType::DodgeBackThenSit);
                    else
                        ReactAs(EReactType::SitDown);
                }
            }
            return;
        }
    }
    const Vec3 toPlayer{dirToEnemy.x, dirToEnemy.y, 0};
    // Pacing spell between attacks. chasingTimer starts at 5, so the first attack waits about 5 s
    // unless the player comes into strike range sooner. A chosen direction is kept until
    // updateMotionVectorTime runs out.
    if (chasingTimer > 0 || t_strikeDelay > 0) {
        chasingTimer -= dt;
        if (updateMotionVectorTime > 0) return;
        if (distToEnemy > 3.3f) {
            SetMotionVector(toPlayer.Normalized(), nullptr);
            updateMotionVectorTime = 2;
        } else if (distToEnemy < strikeDistance + 0.3f && ai_keepDistanceFromEnemy) {
            SetMotionVector(-toPlayer.Normalized(), nullptr);
            updateMotionVectorTime = 0.15f;
        } else {
            updateMotionVectorTime = 0.4f + 1.2f * Rand();
            // Paces to and fro by reversing the last direction, held for 0.4 to 1.6 s. Awake gives
            // motionVector its first value; a zero vector would never get the fighter moving.
            motionVector = -motionVector;
            SetMotionVector(motionVector, nullptr);
        }
        return;
    }
    if (!targetStrike) targetStrike = ChooseStrikeBySituation();
    if (!targetStrike) return;
    if (distToEnemy >= strikeDistance + targetStrike->strikeGuesssDistance) {
        SetMotionVector(toPlayer, nullptr);
        return;
    }
    // Chosen again because the distance, or the player's block, may have changed while the fighter
    // was closing in.
    targetStrike = ChooseStrikeBySituation();
    engine::AnimationReference* single = targetStrike->strikeAnimation.get();
    // The next pacing spell covers the strike's animation plus a random pause. With a 0.8 s
    // animation and the default maximum of 0.5 it lasts 0.95 to 1.3 s.
    chasingTimer = engine::Random::Global().Range(0.15f, ai_chaseMaximumTime) + (single ? single->Duration() : 0.0f);
    ExecuteTargetStrike();
    t_strikeDelay += 0.9f;
    SetMotionVector(Vec3{}, nullptr);
    if (chasingTimer == 0) chasingTimer = 5;
}

// Returns a pointer into strikes, not a copy, or null when the list is empty. That error is logged
// once per fighter, since the question comes back every frame.
Strike* CombatCharacter_AI::ChooseStrikeBySituation() {
    if (strikes.empty()) {
        if (!warnedNoStrikes_) Log::Error(gameObject()->name() + ": a duel enemy without strikes never attacks");
        warnedNoStrikes_ = true;
        return nullptr;
    }
    CombatCharacter* player = Player();
    const bool onlyBreaking = player && player->isBlocked;
    Strike* best = nullptr;
    float bestScore = 0;
    for (Strike& s : strikes) {
        // Against a blocking player only strikes with breakHand set are considered. If there is
        // none, the first strike in the list is returned at the end.
        if (onlyBreaking && !s.breakHand) continue;
        const float score = std::fabs(distToEnemy - s.strikeGuesssDistance + strikeDistance);
        if (!best || score < bestScore) {
            best = &s;
            bestScore = score;
        }
    }
    return best ? best : &strikes.front();
}

void CombatCharacter_AI::GetDamage(Health::DamageType type) {
    CombatCharacter::GetDamage(type);
    Log::Info("AI Get Damage: " + Frame());
}

void CombatCharacter_AI::M_StopAllRoutines() {
    CombatCharacter::M_StopAllRoutines();
    // Stopping the sequences keeps Reaction from reaching its own last line, so its handle is
    // emptied here.
    reactRoutine = {};
}

void CombatCharacter_AI::Die() {
    CreatureBase::Die();
    // Without a knight switch in the scene the fighter simply dies and no fight is reported as
    // done.
    if (KnightDungeonController* k = KnightDungeonController::get()) k->DoneCombatWith(gameObject());
}

}  // namespace KnightCombat
