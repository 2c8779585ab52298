#pragma once
// Makes one skeleton play whatever another plays: each frame the own skeleton's animation name
// takes the target's (the skeleton starts the named animation when the name changes).
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"

class SkeletonAnimationMirror : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::SkeletonAnimation> targetAnimation;
    engine::Ref<engine::SkeletonAnimation> m_skeletonAnimation;

    void Serialize(engine::Archive& ar) override;
    void Update() override;
};
