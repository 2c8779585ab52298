#pragma once
// A posed instance of skeleton data: bones with a local pose and a world transform in skeleton
// space, slots showing attachments of the current skin, the horizontal and vertical flip, and the
// IK constraints. "Skeleton space" is the owner object's local space; SkeletonComponent turns it
// into world space through the owner's transform (so the owner's scale and rotation apply).
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/math.h"

namespace engine {

class Transform;
class Skeleton;

class Bone {
public:
    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }
    Skeleton& skeleton() const { return *skeleton_; }

    // Local pose, written by animations and by overrides.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    // World transform in skeleton space (after flip): [a b; c d] and the origin.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void SetToSetupPose();
    void UpdateWorldTransform();
    Vec2 SkeletonPosition() const { return {worldX, worldY}; }
    // The bone's world rotation in skeleton space, degrees (of its x axis).
    float WorldRotationX() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
    Vec2 LocalToSkeleton(Vec2 local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
    Vec2 SkeletonToLocal(Vec2 p) const;
    // Engine world position: the skeleton-space position through the owner's transform.
    Vec3 GetWorldPosition(const Transform& owner) const;
    // A skeleton-space point in the parent bone's local space (the space of x, y); for roots, the
    // skeleton space before flip.
    Vec2 ParentSkeletonToLocal(Vec2 p) const;

private:
    friend class Skeleton;
    const BoneData* data_ = nullptr;
    Skeleton* skeleton_ = nullptr;
    Bone* parent_ = nullptr;
};

class Slot {
public:
    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone& bone() const { return *bone_; }
    Color color;
    std::string attachmentName;  // empty: nothing shown
    // The attachment shown, from the current skin, else the default skin; null when none.
    const Attachment* attachment() const;
    void SetToSetupPose();

private:
    friend class Skeleton;
    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    Skeleton* skeleton_ = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData* data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    Bone* rootBone() { return bones_.empty() ? nullptr : &bones_[0]; }

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);
    // Sets the skin by name. An unknown name is logged and the current skin kept; returns whether
    // the skin changed. Slots whose setup attachment exists in the new skin show it.
    bool SetSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    std::string skinName() const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Recomputes every bone's world transform (parents first), then applies the IK constraints.
    void UpdateWorldTransform();

    // The skeleton's flip and colour. Flip mirrors about the skeleton origin.
    float scaleX = 1, scaleY = 1;
    bool flipX() const { return scaleX < 0; }
    void SetFlipX(bool on) { scaleX = on ? -std::abs(scaleX) : std::abs(scaleX); }
    Color color;
    bool ikEnabled = true;  // off: IK constraints are skipped (a ragdoll switches them off)

private:
    void ApplyIk(const IkConstraintData& ik);
    const SkeletonData* data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
