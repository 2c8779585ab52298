#pragma once
// The duel creatures' mover, on the mover core it shares with the level walker. A dynamic capsule with fixed rotation
// whose velocity the mover never resets (MoveMode2D::KeepVelocity): dashes and pushes set the
// velocity, the physics carries the body while it moves fast (|vx| >= 0.8) and the creature's own
// motion, its decaying push (`inertVelocity`) and its gravity move it otherwise. During the
// animations listed in `rootMotionAnims` the bones of `rootMotionBones` carry the creature instead:
// only bone movement in the direction of motion (or of facing), and only horizontally.
// Two holds run down in the physics step: the motion hold (no motion, no flipping, no animation
// choice) and the ragdoll hold (no slope step, no animation choice).
//
// The body's gravity scale is 1, so a dash's velocity comes down again under the physics; the
// creature's own gravity (`gravityMotion`) acts only in the displacement branch.
#include <string>
#include <vector>

#include "actors/MoverCore.h"
#include "actors/combat/CreatureBase.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/bone_transform.h"
#include "engine/math.h"

namespace engine {
class Rigidbody2D;
class CapsuleCollider2D;
struct Collision2D;
}  // namespace engine

namespace KnightCombat {

class MovableCreature : public actors::MoverCore<CreatureBase> {
public:
    // --- fields, in declaration order, after those of MoverCore ---
    float accelerationSpeed = 10;
    engine::Vec2 inertVelocity;
    std::vector<engine::Ref<engine::BoneTransform>> rootMotionBones;
    std::vector<engine::AssetRef<engine::AnimationReference>> rootMotionAnims;
    float t_ragdollDelay = 0;
    engine::Vec3 debug_rigidbodyVelocity;
    float lastRootMotionTime = 0;
    std::vector<engine::Vec3> prevPosition;
    engine::Vec3 boneDif;
    float difDirDot = 0;

    // --- CreatureBase ---
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;

    // --- virtual operations after those of MoverCore (the start-up step is Start, the destruction
    // step OnDestroy) ---
    virtual bool SetMotionVector(engine::Vec3 motion, engine::GameObject* owner);
    void OnGrounded() override;

    void RemoveOwner(engine::GameObject* from);

    void StopCharacter(float delay, bool ragdollToo);
    void SetRagdollDelay(float delay);
    float GetRagdollDelay() const { return t_ragdollDelay; }
    float GetMotionRagdollDelay() const { return t_motionDelay + t_ragdollDelay; }
    bool CanMove() const { return GetMotionRagdollDelay() <= 0; }
    engine::Vec3 GetLookDirrection() const;
    float GetRigidbodyX() const;

    // Parts of the physics step, in their order (the ground test first).
    void MoveDirrectionFixed();
    void RootMotionMove();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override {}
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
};

}  // namespace KnightCombat
