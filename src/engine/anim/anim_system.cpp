/*
 * Steps and draws the animation components on behalf of the world. Components enter through Add
 * and are held by Ref, so one that is gone reads as null and is skipped. Frame steps the skeletons
 * before the animators, and passes over those that are disabled or about to be destroyed.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/time.h"

namespace engine {

// Registers with the world on the first call only; Reset empties the lists but leaves the
// registration in place.
AnimSystem& AnimSystem::Get() {
    static AnimSystem s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        World::AddSystem(&s);
    }
    return s;
}

void AnimSystem::Add(SkeletonComponent* s) { skeletons_.emplace_back(s); }
void AnimSystem::Remove(SkeletonComponent* s) {
    // Also sweeps out references whose object is already gone.
    std::erase_if(skeletons_, [s](const Ref<SkeletonComponent>& r) { return r.get() == s || !r; });
}
void AnimSystem::Add(Animator* a) { animators_.emplace_back(a); }
void AnimSystem::Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return r.get() == a || !r; });
}

void AnimSystem::Frame() {
    const float dt = Time::deltaTime;
    // Copies: notice handlers may create or destroy components.
    auto skeletons = skeletons_;
    for (const auto& r : skeletons)
        if (SkeletonComponent* s = r.get(); s && s->isActiveAndEnabled() && !s->IsDestroyPending()) s->UpdateAnimation(dt);
    auto animators = animators_;
    for (const auto& r : animators)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled() && !a->IsDestroyPending()) a->UpdateAnimator(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : dt);
}

void AnimSystem::Render() {
    // Walks the member list itself, not a copy, so Draw must not add or remove skeletons.
    for (const auto& r : skeletons_)
        if (SkeletonComponent* s = r.get(); s && s->gameObject()->activeInHierarchy() && !s->IsDestroyPending() && !s->DrawnByCanvas())
            s->Draw();
}

void AnimSystem::Reset() {
    skeletons_.clear();
    animators_.clear();
}

}  // namespace engine
