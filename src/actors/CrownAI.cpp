/*
 * Runs the crow as a state machine shared between Update and step sequences. Update caws in Idle
 * and moves the crow in FlyAway; in PrepareFly and Fly the sequences do the work alone. A
 * mechanism's event leads through ReactOnObject and OnScared to FlyFromPoint, which times the
 * escape and the hover and then hands over to FlyToPoint for the way back. The perch is remembered
 * in lastGoodPoint, so an interrupted return can be tried again later.
 */
#include "actors/CrownAI.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(CrownAI)

using engine::Vec3;

void CrownAI::Serialize(engine::Archive& ar) {
    ar("idle", idle);
    ar("Up", Up);
    ar("Fly", Fly);
    ar("down", down);
    ar("caar", caar);
    ar("m_skeletonAnimator", m_skeletonAnimator);
    ar("lastGoodPoint", lastGoodPoint);
    ar("hasGoodPoint", hasGoodPoint);
}

void CrownAI::Awake() {
    // The flag pairs the subscription with its removal: a second Awake adds no duplicate, and
    // OnDestroy removes just what was added, before the events could call a destroyed crow.
    if (!subscribed_) {
        subscribed_ = true;
        InteractableObject::ImTurnOff.Add(this, &CrownAI::ReactOnObject);
        InteractableObject::ImTurnOn.Add(this, &CrownAI::ReactOnObject);
    }
    t_caarTime = engine::Random::Global().Range(4.0f, 10.0f);
}

void CrownAI::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    InteractableObject::ImTurnOff.Remove(this, &CrownAI::ReactOnObject);
    InteractableObject::ImTurnOn.Remove(this, &CrownAI::ReactOnObject);
}

engine::SkeletonAnimation* CrownAI::Skeleton() {
    engine::SkeletonAnimation* s = m_skeletonAnimator ? m_skeletonAnimator->skeletonAnimation.get() : nullptr;
    if (!s && !reportedSkeleton_) {
        reportedSkeleton_ = true;
        engine::Log::Error(gameObject()->name() + ": a crow needs the world skeleton of its animator");
    }
    return s;
}

// ---------------------------------------------------------------- frame work
void CrownAI::Update() {
    if (!Skeleton()) return;
    if (crowState == ECrownState::Idle) IdleState();
    else if (crowState == ECrownState::FlyAway) FlyAway();
}

void CrownAI::IdleState() {
    if (t_caarTime > 0) {
        t_caarTime -= engine::Time::deltaTime;
        return;
    }
    SkeletonAnimator* animator = m_skeletonAnimator.get();
    animator->PlayAnimation(caar.get());
    // The callback may run after the crow is gone, so it holds a reference it can test instead of
    // a bare this.
    engine::Ref<CrownAI> self(this);
    animator->AddOnAnimationCompleteEvent([self](engine::TrackEntry*) {
        if (CrownAI* crow = self.get()) crow->m_skeletonAnimator->PlayAnimation(crow->idle.get(), true, false, 0.1f);
    });
    t_caarTime = engine::Random::Global().Range(5.0f, 15.0f);
}

void CrownAI::FlyAway() {
    // Speed climbs by 2 per second from 1 and passes 2.2 after about 0.6 s. It is kept between
    // escapes, so a later one starts at the speed already reached.
    if (flySpeed < 2.2f) flySpeed += 2 * engine::Time::deltaTime;
    FlyByVector(motionDirrection, flySpeed, false, true);
}

void CrownAI::FlyByVector(Vec3 flyVec, float speed, bool rotate, bool flip) {
    engine::SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) return;
    const float dt = engine::Time::deltaTime;
    skeleton->timeScale = speed * 1.3f;
    if (flip) skeleton->SetFlipX(flyVec.x > 0);
    // The vector gives the direction alone, its length is dropped: speed 2.2 moves the crow 4.4
    // units per second, with the wings at 2.86 times their normal rate.
    transform().SetPosition(transform().position() + flyVec.Normalized() * (dt * 2 * speed));
    if (rotate) {
        // The quarter turn depends on the side so that the crow's up stays upward: flying right,
        // (1,0) turned by 90 gives (0,1), and flying left, (-1,0) turned by -90 gives (0,1) too.
        const float turn = flyVec.x <= 0 ? -90.0f : 90.0f;
        const Vec3 up = engine::Quat::AngleAxis(turn, Vec3{0, 0, 1}) * flyVec;
        const engine::Quat look = engine::Quat::LookRotation(Vec3{0, 0, 1}, up);
        transform().SetRotation(engine::Quat::Slerp(transform().rotation(), look, 6.2f * dt));
    } else {
        transform().SetRotation(engine::Quat::Slerp(transform().rotation(), engine::Quat::Identity(), 5 * dt));
    }
}

// ---------------------------------------------------------------- frights
void CrownAI::ReactOnObject(InteractableObject* mechanism) {
    if (!mechanism || !Skeleton()) return;
    // A crow already escaping ignores further mechanisms; one in Idle or on its way back is
    // frightened anew.
    if (crowState == ECrownState::PrepareFly || crowState == ECrownState::FlyAway) return;
    crowState = ECrownState::PrepareFly;
    StopAllCoroutines();
    // The handle is cleared because OnScared refuses to start while it reports a running escape.
    scaredRoutine = engine::SequenceHandle();
    OnScared(mechanism->transform().position());
}

void CrownAI::OnScared(Vec3 point) {
    if (scaredRoutine.IsRunning() || crowState == ECrownState::FlyAway) return;
    StopAllCoroutines();
    scaredRoutine = StartCoroutine(FlyFromPoint(point));
}

engine::Sequence CrownAI::FlyFromPoint(Vec3 point) {
    // The direction is fixed before the waits, pointing from the fright to the crow: a crow at
    // (3,4) and a fright at (0,0) give (0.6,0.8).
    motionDirrection = (transform().position() - point).Normalized();
    co_await engine::WaitForSeconds(engine::Random::Global().Range(0.0f, 0.3f));

    const float up = m_skeletonAnimator->PlayAnimation(Up.get());
    // Flight begins about a third into the take-off clip: a returned time of 1 s means a wait of
    // 0.35 s.
    co_await engine::WaitForSeconds(0.35f * up);

    // Leaves the perch first, otherwise a moving perch would drag the flying crow along.
    transform().SetParent(nullptr);
    m_skeletonAnimator->PlayAnimation(Fly.get(), 0.0f, true, false, 0.2f);
    crowState = ECrownState::FlyAway;
    co_await engine::NextFrame();

    // This loop only keeps time; the movement comes from Update while the state is FlyAway.
    for (float t = 0; t < 4; t += engine::Time::deltaTime) co_await engine::NextFrame();

    motionDirrection = Vec3{};
    crowState = ECrownState::Idle;
    const float wait = engine::Random::Global().Range(3.0f, 12.0f);
    for (float t = 0; t < wait; t += engine::Time::deltaTime) co_await engine::NextFrame();

    scaredRoutine = engine::SequenceHandle();
    if (!hasGoodPoint || lastGoodPoint.ObjectGone()) {
        if (!reportedPerch_) {
            reportedPerch_ = true;
            engine::Log::Error(gameObject()->name() + ": no perch to fly back to, hovering where it is");
        }
        co_return;
    }
    SetFinePosition(lastGoodPoint);
}

void CrownAI::SetFinePosition(const GoodPoint& point) {
    if (!Skeleton()) return;
    if (point.ObjectGone()) {
        engine::Log::Error(gameObject()->name() + ": the perch's object is gone, staying where it is");
        return;
    }
    StartCoroutine(FlyToPoint(point));
}

// The point is taken by value because the sequence runs on after the caller's reference may have
// changed or ended.
engine::Sequence CrownAI::FlyToPoint(GoodPoint point) {
    crowState = ECrownState::Fly;
    m_skeletonAnimator->PlayAnimation(Fly.get(), 0.0f, true, false, 0.2f);
    // Stored at departure, not on landing, so a crow frightened on the way still knows this perch.
    lastGoodPoint = point;
    hasGoodPoint = true;
    float speed = 3;
    for (;;) {
        const Vec3 to = point.point - transform().position();
        // Distance and flight ignore z; the snap after the loop sets the depth.
        const float d = std::sqrt(to.x * to.x + to.y * to.y);
        if (d <= 0.09f) break;
        const Vec3 flat{to.x, to.y, 0};
        if (d > 1.5f) {
            FlyByVector(flat, speed, false, true);
        } else {
            // Within 1.5 units the facing is kept and the speed eases from 3 toward 0.8, that is
            // from 6 to 1.6 units per second.
            FlyByVector(flat, speed, false, false);
            // Must follow FlyByVector, which has just set the wing rate from the speed.
            if (engine::SkeletonAnimation* s = Skeleton()) s->timeScale = 1;
            speed = engine::mathf::Lerp(speed, 0.8f, 4 * engine::Time::deltaTime);
        }
        co_await engine::NextFrame();
    }
    transform().SetPosition(point.point);
    if (engine::GameObject* perch = point.gameObject.get()) transform().SetParent(&perch->transform());
    if (engine::SkeletonAnimation* s = Skeleton()) s->timeScale = 1;
    const float landing = m_skeletonAnimator->PlayAnimation(down.get());
    co_await engine::WaitForSeconds(landing);
    if (engine::SkeletonAnimation* s = Skeleton()) s->timeScale = 1;
    // The state stays Fly until the landing clip has ended, so Update cannot start a caw over it.
    crowState = ECrownState::Idle;
    m_skeletonAnimator->PlayAnimation(idle.get(), true, false, 0.1f);
}
