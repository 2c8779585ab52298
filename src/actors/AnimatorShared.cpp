#include "actors/AnimatorShared.h"

#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_animation.h"

namespace actors {

bool AttachToSeparatorSlot(engine::SkeletonAnimation* world, const engine::Transform& owner,
                           engine::Transform* target, const std::string& boneName) {
    engine::Slot* slot = nullptr;
    for (engine::Slot* s : world->separatorSlots())
        if (s->name() == boneName) {
            slot = s;
            break;
        }
    if (!slot) return false;
    engine::Vec2 p = slot->bone().SkeletonPosition();
    engine::Vec3 at = owner.TransformPoint(engine::Vec3{p.x, p.y, 0});
    at.z = 0;
    engine::GameObject* holder = engine::GameObject::Create("BoneFollower_" + target->gameObject()->name());
    holder->transform().SetPosition(at);
    auto* follower = holder->AddComponent<engine::BoneFollower>();
    follower->followBoneRotation = false;
    follower->followSkeletonFlip = false;
    target->SetParent(&holder->transform());
    follower->SetBone(world, boneName);
    target->SetLocalPosition(engine::Vec3{});
    return true;
}

}  // namespace actors
