#pragma once
// Keeps its object on a named bone of a skeleton component, each late frame (after the animation
// update of the frame, so it sees this frame's pose). Options: follow the bone's rotation, follow
// the skeleton's flip (mirrors the object's x scale while flipped). The depth (z) is kept.
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"

namespace engine {

class BoneFollower : public Component {
public:
    Ref<SkeletonComponent> skeletonAnimation;
    std::string boneName;
    bool followBoneRotation = true;
    bool followSkeletonFlip = true;

    void Serialize(Archive& ar) override;
    void LateUpdate() override;
    // Binds to a skeleton and bone; false (logged) when the bone is unknown.
    bool SetBone(SkeletonComponent* skeleton, const std::string& bone);
    bool valid() const;
    void Follow();

private:
    float baseScaleX_ = 0;  // the object's own x scale before any flip was applied
};

}  // namespace engine
