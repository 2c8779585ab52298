#include "actors/combat/CreatureSkeletonAnimator.h"

#include <cmath>

#include "actors/AnimatorShared.h"
#include "actors/LogText.h"
#include "actors/combat/MovableCreature.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CreatureSkeletonAnimator, "KnightCombat::CreatureSkeletonAnimator")

using engine::Log;

namespace KnightCombat {

void CreatureSkeletonAnimator::Serialize(engine::Archive& ar) {
    SkeletonAnimator::Serialize(ar);
    ar("flipDirrection", flipDirrection);
    ar("m_meshRenderer", m_meshRenderer);
    ar("motionType", motionType);
    ar("idle", idle);
    ar("idleCombat", idleCombat);
    ar("walk", walk);
    ar("walkBack", walkBack);
    ar("run", run);
    ar("fall", fall);
    ar("grounded", grounded);
    ar("land", land);
    ar("weaponOn", weaponOn);
    ar("attack", attack);
    ar("weaponOff", weaponOff);
    ar("onHit", onHit);
    ar("die", die);
    ar("win", win);
    ar("sad", sad);
    ar("happy", happy);
    ar("winAsset", winAsset);
}

void CreatureSkeletonAnimator::OnCreate() {
    SkeletonAnimator::OnCreate();
    if (idleCombat.path().empty()) idleCombat = idle;
    engine::SkeletonAnimation* world = skeletonAnimation.get();
    if (!world) return;
    if (!world->state()) world->Initialize(false);
    if (engine::AnimationState* st = world->state(); st && st != eventsOn_) {
        if (eventsOn_) eventsOn_->EventNotice.Remove(this, &CreatureSkeletonAnimator::HandleEvent);
        st->EventNotice.Add(this, &CreatureSkeletonAnimator::HandleEvent);
        eventsOn_ = st;
    }
}

void CreatureSkeletonAnimator::OnDestroy() {
    if (eventsOn_ && State() == eventsOn_)
        eventsOn_->EventNotice.Remove(this, &CreatureSkeletonAnimator::HandleEvent);
    eventsOn_ = nullptr;
    SkeletonAnimator::OnDestroy();
}

void CreatureSkeletonAnimator::HandleEvent(engine::TrackEntry*, const engine::EventKey& e) {
    if (e.name == "on" || e.name == "arrow") {
        if (!weaponEvent.Empty()) weaponEvent.Invoke(true);
    } else if (e.name == "off") {
        if (!weaponEvent.Empty()) weaponEvent.Invoke(false);
    } else {
        Log::Info("Unknown animation trigger by name: " + e.name);
    }
}

bool CreatureSkeletonAnimator::IsMoveForward(const MovableCreature* c) const {
    const float x = c->motionDirrectionRaw.x;
    if (flipDirrection == -1) return x < 0;
    if (flipDirrection == 1) return x > 0;
    return false;
}

bool CreatureSkeletonAnimator::IsMoveBackward(const MovableCreature* c) const {
    return c->motionDirrectionRaw.x != 0 && !IsMoveForward(c);
}

engine::Vec3 CreatureSkeletonAnimator::GetLookDirrection() const {
    engine::SkeletonComponent* s = LiveHolder();
    return s && s->flipX() ? engine::Vec3{1, 0, 0} : engine::Vec3{-1, 0, 0};
}

std::pair<engine::AnimationReference*, bool> CreatureSkeletonAnimator::GetTargetAnimation(
    const MovableCreature* c) const {
    if (c->GetState() == CreatureBase::ECreatureState::DEAD) return {die.get(), false};
    if (!c->isGrounded) return {fall.get(), true};
    if (std::fabs(c->motionDirrection.x) > 0.3f) {
        if (motionType == EMotionType::WalkOnlyOneDirrection && !IsMoveForward(c))
            return {walkBack.get(), true};
        return {run.get(), true};
    }
    if (c->GetState() == CreatureBase::ECreatureState::COMBAT) return {idleCombat.get(), true};
    return {idle.get(), true};
}

void CreatureSkeletonAnimator::UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState) {
    engine::AnimationState* st = State();
    if (!st || !creature || WorldSkeletonDisabled() || !enabled() || creature->GetMotionRagdollDelay() > 0)
        return;
    const float now = static_cast<float>(engine::Time::time);
    if (now < t_unlockAnimation) {
        animationVelocityDebug =
            "Time " + actors::Num(now) + " < " + actors::Num(t_unlockAnimation) + " cant play";
        return;
    }
    if (motionType == EMotionType::FlipToDirrection) FlipByDirrection(creature->motionDirrection.x);
    t_unlockAnimation = now + lockAnimationState;

    auto [target, loop] = GetTargetAnimation(creature);
    referenceAsset = target;
    engine::Animation* targetAnim = target ? target->GetAnimation() : nullptr;
    engine::TrackEntry* cur = st->GetCurrent(0);
    if (cur) {
        currentAnimationName = cur->AnimationName();
        engine::SkeletonAnimation* world = skeletonAnimation.get();
        if (world && world->loop && cur->animation != targetAnim) {
            animationVelocityDebug = "Play looped animation, cant play other animations";
            return;
        }
    }
    isSpecialAnimationPlay = specialAnimation && cur && cur->animation == specialAnimation->GetAnimation();
    animationVelocityDebug = std::string("isSpecial: ") + (isSpecialAnimationPlay ? "True" : "False") +
                             " isCanPlay: " + (IsCanPlayAnimation() ? "True" : "False") +
                             " targetAnimation: " + (target ? target->AnimationName() : "null") +
                             " isPreviousOK?: " + (previousAnimation != target ? "True" : "False");
    if (previousAnimation == target || !target || !targetAnim) return;
    if (std::fabs(creature->motionDirrectionRaw.x) > 0.2f ||
        (!isSpecialAnimationPlay && IsCanPlayAnimation())) {
        st->SetAnimation(0, targetAnim, loop);
        previousAnimation = target;
    }
}

void CreatureSkeletonAnimator::FlipByDirrection(float xDir) {
    if (xDir == 0) return;
    const bool flip = static_cast<float>(flipDirrection) * xDir > 0;
    if (engine::SkeletonComponent* s = LiveHolder()) s->SetFlipX(flip);
    curDir = flip;
}

namespace {
const char* FadeName(CreatureSkeletonAnimator::EFade f) {
    return f == CreatureSkeletonAnimator::EFade::White ? "White" : "Black";
}
}  // namespace

void CreatureSkeletonAnimator::SetFade(EFade fade) {
    Log::Info(gameObject()->name() + " go to fade: [" + FadeName(fade) + "]");
    actors::SetFadeColor(Renderer(), fade == EFade::White);
}

engine::Sequence CreatureSkeletonAnimator::FadeRoutineTo(EFade fade, float duration) {
    Log::Info(std::string("Fade to:") + FadeName(fade) + " duration: " + actors::Num(duration));
    return actors::FadeRenderer([this] { return Renderer(); }, lateUpdateMaterial,
                                gameObject()->name() + "_fade", fade == EFade::White, duration);
}

engine::Sequence CreatureSkeletonAnimator::ScaleRoutineTo(float from, float to, float duration) {
    return actors::ScaleTransform(transform(), from, to, duration);
}

engine::SkeletonMeshRenderer* CreatureSkeletonAnimator::Renderer() const {
    if (engine::SkeletonComponent* s = m_meshRenderer.get()) return &s->meshRenderer();
    if (engine::SkeletonComponent* s = skeletonAnimation.get()) return &s->meshRenderer();
    return nullptr;
}

}  // namespace KnightCombat
