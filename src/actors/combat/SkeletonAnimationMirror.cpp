/*
 * The own skeleton's name setter is called only when the two names differ.
 */
#include "actors/combat/SkeletonAnimationMirror.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(SkeletonAnimationMirror)

void SkeletonAnimationMirror::Serialize(engine::Archive& ar) {
    ar("targetAnimation", targetAnimation);
    ar("m_skeletonAnimation", m_skeletonAnimation);
}

void SkeletonAnimationMirror::Update() {
    engine::SkeletonAnimation* target = targetAnimation.get();
    engine::SkeletonAnimation* own = m_skeletonAnimation.get();
    if (!target || !own) return;
    const std::string name = target->AnimationName();
    // Only the name is passed on, so loop flag, track time and speed of the target are not
    // mirrored. A missing skeleton on either side has already ended the call.
    if (own->AnimationName() != name) own->SetAnimationName(name);
}
