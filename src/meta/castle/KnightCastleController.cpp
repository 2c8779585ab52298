/*
 * Moves a castle creature between random patrol points with long pauses, sends it to a tapped
 * point and plays its reactions. On each CreateureBehaviour call WalkPauseTimer sets knightState
 * and Steering then acts on it, so the timer has to run first. moveType decides which rule steers,
 * and Steering reads knightState only under Patroll. A tap or happy reaction sets stopMotion,
 * which holds this loop until IEHappyDelay clears it. With chairLogic set the loop does not run,
 * and PlayRandomAnimation can only start a drink.
 */
#include "meta/castle/KnightCastleController.h"

#include <cmath>

#include "actors/CreatureSkeletonAnimator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "meta/castle/CastleWalk.h"

LF_REGISTER_COMPONENT(KnightCastleController)
LF_REGISTER_METHOD(KnightCastleController, HappyAnimation)
LF_REGISTER_METHOD(KnightCastleController, Idle)

void KnightCastleController::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("distThreshold", distThreshold);
    ar("inputDistThreshold", inputDistThreshold);
    ar("patrolPoints", patrolPoints);
    ar("idle_a", idle_a);
    ar("idle_b", idle_b);
    ar("randomAnimations", randomAnimations);
    ar("chairLogic", chairLogic);
}

void KnightCastleController::Awake() {
    MovableCreature::Awake();
    if (!chairLogic) Init();
}

void KnightCastleController::Init() {
    moveTime = static_cast<float>(engine::Random::Global().Range(2, 2));
    pauseTime = static_cast<float>(engine::Random::Global().Range(20, 29));
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody2D>();
    if (!m_creatureAnimator) m_creatureAnimator = GetComponentInChildren<CreatureSkeletonAnimator>();
}

void KnightCastleController::Start() {
    MovableCreature::Start();
    ChangeTargetPointRandom();
}

void KnightCastleController::CreateureBehaviour() {
    if (chairLogic || stopMotion) return;
    MovableCreature::CreateureBehaviour();
    WalkPauseTimer();
    Steering();
}

void KnightCastleController::WalkPauseTimer() {
    if (moveType != MoveType::Patroll) return;
    const float dt = engine::Time::deltaTime;
    // One cycle is 2 s of walking, then 20 to 29 s of idling, then a tick that rearms both timers.
    // The timers stand still in the other move types.
    if (moveTime > 0) {
        moveTime -= dt;
        knightState = EKnightState::Walk;
    } else if (pauseTime > 0) {
        pauseTime -= dt;
        // Called on each tick of the pause, but ChangeState returns on an unchanged state, so the
        // idle roll happens once per pause.
        ChangeState(EKnightState::Idle);
    } else {
        pauseTime = static_cast<float>(engine::Random::Global().Range(20, 29));
        moveTime = 2;
    }
}

void KnightCastleController::Steering() {
    if (chairLogic) return;
    // A tapped point overrides both patrol and the tap pause, and the switch below acts on it in
    // the same tick.
    if (castle_walk::HasPoint(movePosition) && moveType != MoveType::Input) ChangeMoveType(MoveType::Input);
    switch (moveType) {
        case MoveType::Tap:
            if (tapIdleTime > 0) tapIdleTime -= engine::Time::deltaTime;
            else if (!chairLogic) ChangeMoveType(MoveType::Patroll);
            break;
        case MoveType::Input: WalkToTappedPoint(); break;
        case MoveType::Patroll:
            if (knightState == EKnightState::Idle) Halt();
            else if (knightState == EKnightState::Walk) PatrolWalk();
            break;
        case MoveType::Null: break;
    }
}

void KnightCastleController::PatrolWalk() {
    if (stopMotion) return;
    if (castle_walk::PatrolStep(*this, targetPoint.get(), distThreshold)) ChangeTargetPointRandom();
}

void KnightCastleController::WalkToTappedPoint() {
    if (stopMotion || !castle_walk::TappedPointStep(*this, inputDistThreshold)) return;
    // Picks idle_a about four times in five.
    if (CreatureSkeletonAnimator* a = GetAnimator(); a && idle_a && idle_b)
        a->idle = engine::Random::Global().Value() > 0.2f ? idle_a : idle_b;
    // Only one wait may be pending: arriving again 3 s into it starts a full 5 s anew, where the
    // old wait would have resumed patrol after 2 s.
    idleToPatroll.Stop();
    idleToPatroll = StartCoroutine(EIdleStateToPatroll());
}

engine::Sequence KnightCastleController::EIdleStateToPatroll() {
    // With no pause left, the return to patrol goes into walking instead of finishing an
    // interrupted idle.
    pauseTime = 0;
    co_await engine::WaitForSeconds(5);
    ChangeMoveType(MoveType::Patroll);
}

void KnightCastleController::ChangeMoveType(MoveType type) {
    if (chairLogic || type == moveType) return;
    moveType = type;
}

void KnightCastleController::ChangeState(EKnightState state) {
    if (state == knightState) return;
    knightState = state;
    if (state != EKnightState::Idle) return;
    // About one idle in ten plays a reaction; the rest just halt.
    if (engine::Random::Global().Value() <= 0.1f) {
        // The idle reaction picks between the first two tap animations.
        if (randomAnimations.size() < 2) {
            // The flag is shared with PlayRandomAnimation, so one knight logs at most one of the
            // two messages.
            if (!warnedFewAnimations_)
                engine::Log::Error(gameObject()->name() + ": the idle reaction needs two random animations; it is skipped");
            warnedFewAnimations_ = true;
            return;
        }
        const int i = engine::Random::Global().Range(0, 1);
        if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(randomAnimations[static_cast<size_t>(i)].get(), 0, false, true, 0.1f);
    } else {
        Halt();
    }
}

void KnightCastleController::StartTapIdle() {
    // Steering counts these 2 s down and then returns to Patroll.
    tapIdleTime = 2;
    if (!chairLogic) ChangeMoveType(MoveType::Tap);
    Halt();
}

void KnightCastleController::PlayRandomAnimation() {
    CreatureSkeletonAnimator* a = GetAnimator();
    if (!chairLogic) {
        if (randomAnimations.empty()) {
            if (!warnedFewAnimations_) engine::Log::Error(gameObject()->name() + ": no random animations; the tap reaction is skipped");
            warnedFewAnimations_ = true;
            return;
        }
        // Set only after the empty check, because that early return starts no IEHappyDelay to
        // clear it again.
        stopMotion = true;
        const int i = engine::Random::Global().Range(0, static_cast<int>(randomAnimations.size()) - 1);
        const float d = a ? a->PlayAnimation(randomAnimations[static_cast<size_t>(i)].get(), 0, false, false, 0.2f) : -1;
        Halt();
        StartCoroutine(IEHappyDelay(d));
        return;
    }
    // drinking blocks a second drink until IEDrinkDelay ends and puts the sleep loop back.
    if (!Chair::knightVineAwailable || drinking) return;
    const float d = a ? a->PlayAnimation(Chair::dringChairAnimation.get(), 0, false, false, 0.2f) : -1;
    drinking = true;
    StartCoroutine(IEDrinkDelay(d));
}

engine::Sequence KnightCastleController::IEDrinkDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    drinking = false;
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(Chair::sleepChairAnimation.get(), 0, true, false, 0.2f);
}

void KnightCastleController::HappyAnimation() {
    stopMotion = true;
    CreatureSkeletonAnimator* a = GetAnimator();
    const float d = a ? a->PlayAnimation(a->happy.get(), 0, false, false, 0.2f) : -1;
    Halt();
    StartCoroutine(IEHappyDelay(d));
}

engine::Sequence KnightCastleController::IEHappyDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    stopMotion = false;
    ChangeState(EKnightState::Walk);
}

void KnightCastleController::SetPatrolPoints(const std::vector<engine::Ref<engine::GameObject>>& points) {
    patrolPoints = points;
    // Picks a target now, as the old one may not be in the new list.
    ChangeTargetPointRandom();
    knightState = EKnightState::Walk;
}

void KnightCastleController::Idle() { Halt(); }

void KnightCastleController::ChangeTargetPointRandom() {
    // When RandomPoint yields nothing, the previous target stays.
    if (engine::GameObject* p = castle_walk::RandomPoint(patrolPoints)) targetPoint = p;
}
