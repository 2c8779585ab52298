/*
 * Copies a bone's pose to the object's transform through world space, so the object need not be a
 * child of the skeleton. SetBone applies the pose at once and LateUpdate repeats it. Without a
 * skeleton or a matching bone, Follow leaves the transform alone.
 */
#include "engine/anim/bone_follower.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

namespace engine {

void BoneFollower::Serialize(Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("boneName", boneName);
    ar("followBoneRotation", followBoneRotation);
    ar("followSkeletonFlip", followSkeletonFlip);
}

bool BoneFollower::SetBone(SkeletonComponent* skeleton, const std::string& bone) {
    skeletonAnimation = Ref<SkeletonComponent>(skeleton);
    boneName = bone;
    if (skeleton && !skeleton->IsValid()) skeleton->Initialize(false);
    if (!skeleton || !skeleton->FindBone(bone)) {
        Log::Error("Bone follower on [" + gameObject()->name() + "]: bone not found: " + bone);
        return false;
    }
    Follow();
    return true;
}

bool BoneFollower::valid() const {
    SkeletonComponent* s = skeletonAnimation.get();
    return s && s->FindBone(boneName) != nullptr;
}

void BoneFollower::LateUpdate() { Follow(); }

void BoneFollower::Follow() {
    SkeletonComponent* s = skeletonAnimation.get();
    if (!s) return;
    Bone* b = s->FindBone(boneName);
    if (!b) return;
    Transform& t = transform();
    Vec3 p = s->SkeletonToWorld(b->SkeletonPosition());
    p.z = t.position().z;
    t.SetPosition(p);
    if (followBoneRotation) {
        // The angle comes from two mapped points, so the skeleton object's own rotation and flip
        // are included.
        Vec3 o = s->SkeletonToWorld(b->SkeletonPosition());
        Vec3 x = s->SkeletonToWorld(b->LocalToSkeleton({1, 0}));
        float deg = std::atan2(x.y - o.y, x.x - o.x) * kRad2Deg;
        // A flipped bone at 0 degrees points to 180. The added half turn brings the object back to
        // 0, and the negative x scale below then mirrors it.
        if (s->flipX() && followSkeletonFlip) deg += 180.0f;
        t.SetRotation(Quat::EulerZ(deg));
    }
    if (followSkeletonFlip) {
        Vec3 sc = t.localScale();
        // The scale is remembered once, because later reads would return the mirrored value
        // written here.
        if (baseScaleX_ == 0) baseScaleX_ = sc.x;
        sc.x = s->flipX() ? -std::fabs(baseScaleX_) : std::fabs(baseScaleX_);
        t.SetLocalScale(sc);
    }
}

LF_REGISTER_COMPONENT(BoneFollower)

}  // namespace engine
