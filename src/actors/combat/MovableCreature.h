#pragma once
// The duel creatures' mover, apart from the level walker. A dynamic capsule with fixed rotation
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

#include "actors/combat/CreatureBase.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/bone_transform.h"
#include "engine/math.h"

namespace engine {
class Rigidbody2D;
class CapsuleCollider2D;
struct Collision2D;
}  // namespace engine

namespace KnightCombat {

class MovableCreature : public CreatureBase {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    engine::Ref<engine::CapsuleCollider2D> m_capsuleCollider;
    float accelerationSpeed = 10;
    float motionSpeed = 4;
    bool isGrounded = true;
    float t_recheckGroundFixedSeconds = 0;
    std::int32_t lookDirrection = 1;
    engine::Vec2 inertVelocity;
    engine::Ref<engine::GameObject> controllOwner;
    std::vector<engine::Ref<engine::BoneTransform>> rootMotionBones;
    std::vector<engine::AssetRef<engine::AnimationReference>> rootMotionAnims;
    engine::Vec3 lastPosition;
    float t_stuckTime = 0;
    bool stuckInPlaceToLong = false;
    float timeToStuck = 1;
    engine::Vec3 motionDirrection;
    engine::Vec3 motionDirrectionRaw;
    engine::Vec3 motionDirrectionNormal;
    bool prioritizedNormal = false;
    float contactDot = 0;
    bool debugContact = false;
    engine::Vec3 collisionNormal;
    float t_ragdollDelay = 0;
    float t_motionDelay = 0;
    engine::Vec3 gravityMotion;
    engine::Vec3 debug_rigidbodyVelocity;
    float lastRootMotionTime = 0;
    std::vector<engine::Vec3> prevPosition;
    engine::Vec3 boneDif;
    float difDirDot = 0;

    // --- CreatureBase ---
    void GetDamage(Health::DamageType) override {}
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override {}
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;

    // --- virtual operations after CanBeDamaged (the start-up step is Start, the destruction step
    // OnDestroy) ---
    virtual void StuckDetectionLogic();
    virtual bool SetMotionVector(engine::Vec3 motion, engine::GameObject* owner);
    virtual void OnLooseGround() {}
    virtual void OnGrounded();
    virtual void M_OnCollisionStay(const engine::Collision2D& collision) {}

    void SetControllOwner(engine::GameObject* newOwner);
    void RemoveOwner(engine::GameObject* from);
    void ExitFromStuck(float newStuckTime);
    float GetMotionDelay() const { return t_motionDelay; }
    engine::Vec3 GetMoveDirrection() const { return motionDirrection; }
    void FlipByDirrection(float x);
    void FlipTo(engine::Vec3 point);

    void StopCharacter(float delay, bool ragdollToo);
    void SetRagdollDelay(float delay);
    float GetRagdollDelay() const { return t_ragdollDelay; }
    float GetMotionRagdollDelay() const { return t_motionDelay + t_ragdollDelay; }
    bool CanMove() const { return GetMotionRagdollDelay() <= 0; }
    engine::Vec3 GetLookDirrection() const;
    float GetRigidbodyX() const;

    // Parts of the physics step, in their order.
    void GroundTest();
    void MoveDirrectionFixed();
    void RootMotionMove();
    float CapsuleWidth() const;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override {}
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

private:
    // While the creature's own motion moves it, its capsule has no friction, so the ground takes no
    // speed off that motion and a low step's edge does not hold it; standing, or carried by the
    // physics (a dash), it has its own friction, which brings a dash to a stop.
    void ApplyGrip(bool freeMove);
    float gripFriction_ = 0;
    int gripMoving_ = -1;  // the last state applied: -1 none yet
};

}  // namespace KnightCombat
