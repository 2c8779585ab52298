/*
 * Ties an object to a bone by listening to two notices of the skeleton component. In Override mode
 * OnLocal writes the object's pose into the bone's local values, and in Follow mode OnComplete
 * copies the finished bone pose to the object. Both handlers are attached together and check the
 * mode when called, so the mode can change without attaching again.
 */
#include "engine/anim/bone_transform.h"

#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

namespace engine {

void BoneTransform::Serialize(Archive& ar) {
    ar("skeletonAnimation", skeletonAnimation);
    ar("boneName", boneName);
    ar("mode", mode);
    ar("followRotation", followRotation);
    ar("overrideRotation", overrideRotation);
    ar("mix", mix);
}

void BoneTransform::OnEnable() { Attach(); }
void BoneTransform::OnDisable() { Detach(); }

bool BoneTransform::Bind(SkeletonComponent* skeleton, const std::string& bone, BoneTransformMode m) {
    Detach();
    skeletonAnimation = Ref<SkeletonComponent>(skeleton);
    boneName = bone;
    mode = m;
    if (skeleton && !skeleton->IsValid()) skeleton->Initialize(false);
    if (!skeleton || !skeleton->FindBone(bone)) {
        Log::Error("Bone transform on [" + gameObject()->name() + "]: bone not found: " + bone);
        return false;
    }
    if (isActiveAndEnabled()) Attach();
    // Poses the object at once instead of waiting for the next notice, even while this component
    // is disabled.
    if (mode == BoneTransformMode::Follow) OnComplete(skeleton);
    return true;
}

void BoneTransform::Attach() {
    SkeletonComponent* s = skeletonAnimation.get();
    // Returning early when already attached keeps the handlers from being added twice.
    if (!s || attached_.get() == s) return;
    Detach();
    attached_ = Ref<SkeletonComponent>(s);
    s->UpdateLocal.Add(this, &BoneTransform::OnLocal);
    s->UpdateComplete.Add(this, &BoneTransform::OnComplete);
}

void BoneTransform::Detach() {
    // Uses attached_ rather than skeletonAnimation, which may have been pointed at another
    // skeleton since the handlers were added.
    if (SkeletonComponent* s = attached_.get()) {
        s->UpdateLocal.Remove(this, &BoneTransform::OnLocal);
        s->UpdateComplete.Remove(this, &BoneTransform::OnComplete);
    }
    attached_.reset();
}

void BoneTransform::OnLocal(SkeletonComponent* s) {
    if (mode != BoneTransformMode::Override || !s->skeleton()) return;
    Bone* b = s->FindBone(boneName);
    if (!b) return;
    // The object's world pose into skeleton space, then into the bone's parent space.
    Transform& owner = s->transform();
    Vec3 local = owner.InverseTransformPoint(transform().position());
    Vec2 p = b->ParentSkeletonToLocal(local.xy());
    float m = mathf::Clamp01(mix);
    // With x at 2, a goal of 6 and a mix of 0.25, the bone moves to 3.
    b->x += (p.x - b->x) * m;
    b->y += (p.y - b->y) * m;
    if (overrideRotation) {
        Vec3 axis = owner.InverseTransformDirection(transform().right());
        // ParentSkeletonToLocal maps points, so subtracting the mapped origin leaves only the
        // direction.
        Vec2 o = b->ParentSkeletonToLocal({0, 0});
        Vec2 x = b->ParentSkeletonToLocal(axis.xy());
        float deg = std::atan2(x.y - o.y, x.x - o.x) * kRad2Deg;
        // atan2 stays within 180 degrees either way while the bone's rotation may not, hence
        // DeltaAngle instead of a plain difference.
        b->rotation += mathf::DeltaAngle(b->rotation, deg) * m;
    }
}

void BoneTransform::OnComplete(SkeletonComponent* s) {
    if (mode != BoneTransformMode::Follow || !s->skeleton()) return;
    Bone* b = s->FindBone(boneName);
    if (!b) return;
    Transform& t = transform();
    Vec2 p = b->SkeletonPosition();
    // For a direct child, skeleton space is the local space, so the bone's position needs no
    // conversion.
    if (t.parent() == &s->transform()) {
        Vec3 lp = t.localPosition();
        t.SetLocalPosition({p.x, p.y, lp.z});
        if (followRotation) t.SetLocalRotation(Quat::EulerZ(b->WorldRotationX()));
    } else {
        Vec3 w = s->SkeletonToWorld(p);
        w.z = t.position().z;
        t.SetPosition(w);
        if (followRotation) t.SetRotation(s->transform().rotation() * Quat::EulerZ(b->WorldRotationX()));
    }
}

LF_REGISTER_COMPONENT(BoneTransform)

}  // namespace engine
