#pragma once
// The walking body shared by every level creature: a desired motion that its own logic or one
// control owner sets, a kinematic move on each physics step that follows slopes, steps over low
// obstacles and falls under gravity, a ground test fed by the contacts the physics reports, a stuck
// timer, and two timed walks: along the knight path graph, or towards a target.
//
// The body is a dynamic capsule with fixed rotation, gravity scale 0 and no sleep, moved by
// MovePosition with its velocity reset after each step, so the physics carries no momentum of its
// own while walls and ground still stop it. Like a kinematic mover it loses no speed to friction
// while it moves (its capsule's friction is 0 then) and slides nowhere while it stands (the
// capsule's own friction). The object's origin is at the feet.
//
// One physics step: the ground test, the move and the stuck test run in the step hook, before the
// physics advances; the contacts of the step are processed after it (OnCollisionStay2D), so the
// ground state, the slope normal and a climb act in the next step.
#include <string>

#include "actors/CreatureBase.h"
#include "actors/CreatureSkeletonAnimator.h"
#include "actors/MoverCore.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class Rigidbody2D;
class CapsuleCollider2D;
}  // namespace engine
class KnightPathPoint;

class MovableCreature : public actors::MoverCore<CreatureBase> {
public:
    // Castle walkers only.
    enum class EMoveableCreautureCastleMoveType { Patroll = 0, Input = 1, Tap = 2, Null = 3 };

    // --- fields, in declaration order, after those of MoverCore ---
    EMoveableCreautureCastleMoveType moveType = EMoveableCreautureCastleMoveType::Patroll;
    engine::Vec2 movePosition;
    bool debugWallSlideRays = false;
    float collisionContactDot = 0;
    engine::SequenceHandle moveToNextPoint;
    engine::Ref<KnightPathPoint> nextPathPoint;
    engine::SequenceHandle moveToTransform;

    // --- CreatureBase ---
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;

    // --- virtual operations, in slot order after those of MoverCore ---
    // (the start-up step is Start, the destruction step OnDestroy)
    virtual engine::Sequence IEMoveToNextPathPoint();

    // --- the motion lock: at most one object other than the creature owns its motion ---
    void RemoveOwner(engine::GameObject* from);
    bool SetMotionVector(engine::Vec3 motion, engine::GameObject* owner);
    // Another object (a door carrying the creature, a lift) owns its motion: its own walk only waits.
    bool CarriedByAnother() const {
        const engine::GameObject* o = controllOwner.get();
        return o && o != gameObject();
    }

    void StopCharacter(float delay);
    engine::Vec3 GetMotionDirrection() const { return motionDirrection; }

    // The path walk (one at a time) and the walk to a target.
    void StartMoveToPoint();
    void StopMoveToPoint();
    void MoveToTransform(engine::Transform* target);

    // Parts of the physics step, in their order (the ground test first).
    void MoveDirrectionFixed();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

private:
    engine::Sequence WalkToTarget(engine::Ref<engine::GameObject> target);
    // One frame of a walk: sideways towards `goal` while the point half a unit above the feet is
    // more than half a unit from it; true (standing) once there.
    bool Approach(engine::Vec3 goal);
    bool InGameOver() const;

    // A dynamic body stands in for a kinematic one: while it moves its capsule has no friction, so
    // the ground takes no speed off it; standing, or held at a low step it may not climb, it has its
    // own friction, so it neither slides down a slope nor rides up the step's edge.
    bool stepRefused_ = false;  // a contact of the last step was a low step under a wall
};
