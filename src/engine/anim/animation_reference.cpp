/*
 * Resolves a skeleton data and an animation name to the runtime animation, and caches the result.
 * Create serves code that already holds the data; loaded references go through the skeletonData
 * asset instead. Both end in GetAnimation, which Duration also uses.
 */
#include "engine/anim/animation_reference.h"

#include <memory>
#include <vector>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

namespace engine {

namespace {
// References made in code live until the run state is reset.
std::vector<std::unique_ptr<AnimationReference>>& Made() {
    static std::vector<std::unique_ptr<AnimationReference>> v;
    return v;
}
const int kResetMade = RunState::OnReset([] { Made().clear(); });
}  // namespace

void AnimationReference::Serialize(Archive& ar) {
    ar("skeletonData", skeletonData);
    ar("animationName", animationName);
}

AnimationReference* AnimationReference::Create(SkeletonData* data, std::string name) {
    auto r = std::make_unique<AnimationReference>();
    r->direct_ = data;
    r->directRef_ = Ref<SkeletonData>(data);
    r->animationName = std::move(name);
    r->SetName(r->animationName);
    // The list owns the reference, and growing it does not move the object, so the returned
    // pointer holds until the run state is reset.
    Made().push_back(std::move(r));
    return Made().back().get();
}

Animation* AnimationReference::GetAnimation() {
    // The raw pointer is used only while its Ref still reports the object alive.
    SkeletonData* data = directRef_ ? direct_ : nullptr;
    if (!data) data = skeletonData.get();
    // The cached animation belongs to the data it was found in, so it is dropped when that data is
    // gone or replaced.
    if (animation_ && resolvedFrom_ && resolvedFrom_.get() == data) return animation_;
    animation_ = nullptr;
    resolvedFrom_ = Ref<SkeletonData>(data);
    if (data) animation_ = data->FindAnimation(animationName);
    // A failed look-up is tried again on each call but logged only once.
    if (!animation_ && !reported_) {
        reported_ = true;
        Log::Error("Animation reference " + name() + ": animation " + animationName + " not found in " +
                   (data ? data->name() : "missing skeleton data " + skeletonData.path()));
    }
    return animation_;
}

float AnimationReference::Duration() {
    Animation* a = GetAnimation();
    return a ? a->duration : 0.0f;
}

LF_REGISTER_ASSET(AnimationReference)

}  // namespace engine
