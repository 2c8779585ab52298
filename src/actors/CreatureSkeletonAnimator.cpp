#include "actors/CreatureSkeletonAnimator.h"

#include <algorithm>
#include <cmath>

#include "actors/AnimatorShared.h"
#include "actors/LogText.h"
#include "actors/MovableCreature.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(CreatureSkeletonAnimator)

using engine::Log;

namespace {
const char* FadeName(CreatureSkeletonAnimator::EFade f) {
    return f == CreatureSkeletonAnimator::EFade::White ? "White" : "Black";
}
}  // namespace

void CreatureSkeletonAnimator::Serialize(engine::Archive& ar) {
    SkeletonAnimator::Serialize(ar);
    ar("flipDirrection", flipDirrection);
    ar("m_meshRenderer", m_meshRenderer);
    ar("idle", idle);
    ar("idleCombat", idleCombat);
    ar("walk", walk);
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
}

std::pair<engine::AnimationReference*, bool> CreatureSkeletonAnimator::GetTargetAnimation(
    const MovableCreature* mc) const {
    if (mc->GetState() == CreatureBase::ECreatureState::DEAD) return {die.get(), false};
    if (!mc->isGrounded) return {fall.get(), true};
    if (std::fabs(mc->motionDirrection.x) > 0.3f) return {run.get(), true};
    if (mc->GetState() == CreatureBase::ECreatureState::COMBAT) return {idleCombat.get(), true};
    return {idle.get(), true};
}

void CreatureSkeletonAnimator::UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState) {
    engine::AnimationState* st = State();
    if (!st || !creature || creature->t_motionDelay > 0) return;
    const float now = static_cast<float>(engine::Time::time);  // in the time lock's precision
    if (now < t_unlockAnimation) {
        animationVelocityDebug =
            "Time " + actors::Num(now) + " < " + actors::Num(t_unlockAnimation) + " cant play";
        return;
    }
    if (creature->motionDirrection.x != 0) FlipByDirrection(creature->motionDirrection.x);
    t_unlockAnimation = now + lockAnimationState;

    auto [target, loop] = GetTargetAnimation(creature);
    referenceAsset = target;
    if (!target) return;
    engine::Animation* targetAnim = target->GetAnimation();
    if (!targetAnim) return;  // the reference logs that once
    engine::TrackEntry* cur = st->GetCurrent(0);
    if (cur) currentAnimationName = cur->AnimationName();
    const bool isNew = !cur || cur->animation != targetAnim || !previousAnimation;
    isSpecialAnimationPlay = specialAnimation && cur && cur->animation == specialAnimation->GetAnimation();
    animationVelocityDebug = "target: " + target->AnimationName();
    if (previousAnimation != target && isNew) {
        // Told to walk sideways: the motion animation takes over at once, over any special one.
        if (std::fabs(creature->motionDirrectionRaw.x) > 0.2f) {
            st->SetAnimation(0, targetAnim, loop);
            previousAnimation = target;
            animationVelocityDebug += "\n Play by motion";
        } else if (!isSpecialAnimationPlay && IsCanPlayAnimation()) {
            Log::Info("2Play motion animation on: " + gameObject()->name());
            st->SetAnimation(0, targetAnim, loop);
            previousAnimation = target;
            animationVelocityDebug += "\n Play";
        } else {
            animationVelocityDebug += "\n Skip play animation";
        }
    } else {
        animationVelocityDebug += "\n Error!!! Animation does not apply";
    }
}

void CreatureSkeletonAnimator::FlipByDirrection(float xDir) {
    if (xDir == 0) return;
    bool flip = static_cast<float>(flipDirrection) * xDir > 0;
    if (engine::SkeletonComponent* s = LiveHolder()) s->SetFlipX(flip);
    curDir = flip;
}

engine::SkeletonMeshRenderer* CreatureSkeletonAnimator::Renderer() const {
    if (engine::SkeletonComponent* s = m_meshRenderer.get()) return &s->meshRenderer();
    if (engine::SkeletonComponent* s = skeletonAnimation.get()) return &s->meshRenderer();
    return nullptr;
}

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
