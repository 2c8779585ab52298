#pragma once
// A hinge between the body on this object and a connected body, or a fixed point of the world when
// there is none. Anchors are in the local space of each side's transform (the connected anchor is a
// world point when there is no connected body).
//
// Box2D 2.4 joints have no enable switch: the component keeps the definition (its fields) and the
// Box2D joint exists while the component is enabled and both bodies are in the world. Disabling it
// destroys the joint; enabling it makes a new one from the fields. A body leaving the world takes
// its joints with it; they come back when the body does. The Box2D joint is made at the next
// physics sync (before a step or a query), so fields set right after AddComponent take effect;
// later field changes need Recreate().
#include <cstdint>

#include "engine/math.h"
#include "engine/kernel/object.h"

class b2Joint;

namespace engine {

class Rigidbody2D;
class PhysicsSystem;

struct JointMotor2D {
    float motorSpeed = 0;       // degrees per second
    float maxMotorTorque = 10000;
    void Serialize(Archive& ar);
};

struct JointAngleLimits2D {
    float min = 0, max = 360;   // degrees, relative to the pose at creation
    void Serialize(Archive& ar);
};

class HingeJoint2D : public Component {
public:
    ~HingeJoint2D() override;

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;
    Vec2 connectedAnchor;
    // On: the connected anchor is taken where the anchor is when the joint is made.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;   // the two bodies collide with each other
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    // World positions of both anchors (read from Box2D while the joint exists).
    Vec2 anchorWorld() const;
    Vec2 connectedAnchorWorld() const;
    float jointAngle() const;        // degrees
    float jointSpeed() const;        // degrees per second
    Vec2 reactionForce() const;      // over the last step
    // Field changes take effect when the joint is next made; this makes it again now.
    void Recreate();
    // Takes the hinge out at once (the bodies are free from this moment, not from the end of the
    // frame) and destroys the component at the end of the frame.
    void Remove();
    b2Joint* joint() const { return joint_; }
    Rigidbody2D* attachedRigidbody() const;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void TryCreate();
    void DestroyJoint();
    b2Joint* joint_ = nullptr;
    bool live_ = false;
    bool warned_ = false;
};

}  // namespace engine
