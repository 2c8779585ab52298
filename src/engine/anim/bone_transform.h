#pragma once
// An engine transform tied to one bone of a skeleton component.
//  - Follow: after each animation update the object's pose follows the animated bone. When the
//    object is a direct child of the skeleton's object its local position is the bone's
//    skeleton-space position (what root motion reads); otherwise its world position follows.
//    This happens in the animation system's frame step, so the physics steps of the next frame
//    read the pose of the last animation update.
//  - Override: after the animation is applied the bone takes the object's pose (position, and
//    rotation when overrideRotation), blended by `mix`. An IK constraint aiming at such a bone makes
//    the object an IK goal.
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"

namespace engine {

enum class BoneTransformMode { Follow = 0, Override = 1 };

class BoneTransform : public Component {
public:
    Ref<SkeletonComponent> skeletonAnimation;
    std::string boneName;
    BoneTransformMode mode = BoneTransformMode::Follow;
    bool followRotation = true;    // Follow: also copy the bone's rotation
    bool overrideRotation = false; // Override: also set the bone's rotation
    float mix = 1;                 // Override: 0 leaves the animation, 1 takes the object's pose

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    bool Bind(SkeletonComponent* skeleton, const std::string& bone, BoneTransformMode m);

private:
    void Attach();
    void Detach();
    void OnLocal(SkeletonComponent* s);
    void OnComplete(SkeletonComponent* s);
    Ref<SkeletonComponent> attached_;
};

}  // namespace engine
