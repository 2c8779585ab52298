#pragma once
// A 2D body. The colliders on its object and below it (down to the next body) are its fixtures.
//
// Transform sync (what happens between game code moving transforms and Box2D moving bodies):
//   - Before each step, a body whose transform game code changed since the last step (its own, or
//     any parent's, which covers a body re-parented under a moving object) is brought to it:
//       dynamic and static bodies are teleported (velocity kept, the body woken);
//       kinematic bodies are driven there by velocity over the step, so that bodies resting on
//       them are carried (lifts, platforms, sliders); a jump larger than Box2D's per-step limit
//       (2 units) is a teleport instead.
//   - After each step, the poses of moving bodies are written back to their transforms, parents
//     before children. Those writes do not count as game-code changes. A kinematic body driven
//     by its transform keeps its transform as the truth and is not written back.
//   - Only the x and y of position and the rotation about z are exchanged; z and any tilt or
//     mirror rotation of the transform are kept.
//   - Queries between steps see game-code moves too (Physics2D::autoSyncTransforms); a kinematic
//     body moved then still sweeps from where it was over the next step.
//
// Units: positions in world units, angles in degrees, angular velocity in degrees per second.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
// What MovePosition leaves behind after the step: zero velocity (level walkers), or the velocity
// the body would have had without the move (duel walkers).
enum class MoveMode2D { ResetVelocity = 0, KeepVelocity = 1 };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // "Simulated" off takes the body out of the world: no motion, no contacts (exits are reported).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSec);
    float speed() const { return velocity().Length(); }

    // Mass: with useAutoMass off (the default) the body weighs `mass` whatever its colliders;
    // with it on, the colliders' areas times their densities.
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float inertia() const;
    Vec2 worldCenterOfMass() const;

    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool on);
    // Continuous collision against other moving bodies (fast weapons).
    bool isBullet() const { return bullet_; }
    void SetBullet(bool on);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // The body's pose (what the physics holds; the transform catches up after the step).
    Vec2 position() const;
    float rotation() const;  // degrees
    // Teleport: body and transform go there at once, velocity kept.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);
    void Teleport(Vec2 p, float degrees);

    // Moves the body to `target` over the next step through the solver, so it is stopped by what
    // is in the way. Afterwards the velocity is zeroed or put back (see MoveMode2D).
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);
    MoveMode2D moveMode = MoveMode2D::ResetVelocity;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) { AddForceAtPosition(impulse, worldPoint, ForceMode2D::Impulse); }
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddAngularImpulse(float impulse) { AddTorque(impulse, ForceMode2D::Impulse); }
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* body() const { return body_; }
    static Rigidbody2D* FromBody(const b2Body* b);  // null for a collider's own static body

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplySettings();
    void RelinkColliders();  // colliders below it move to this body

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    bool sleepingAllowed_ = true;
    Vec2 initialVelocity_;
    float initialAngularVelocity_ = 0;

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    std::uint64_t syncedStamp_ = 0;
    // Move requests for the next step.
    bool hasMoveTarget_ = false, hasMoveRotation_ = false;
    Vec2 moveTarget_;
    float moveRotation_ = 0;
    Vec2 savedVelocity_, moveVelocity_;
    float savedAngular_ = 0;
    bool moving_ = false, rotating_ = false;
    // A kinematic body driven by its transform: the pose it sweeps from this step.
    bool driveFromSet_ = false;
    Vec2 driveFrom_;
    float driveFromAngle_ = 0;
    bool drivenThisStep_ = false;
    Vec2 userVelocity_;
    float userAngular_ = 0;
};

}  // namespace engine
