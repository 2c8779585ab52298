#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_util.h"
#include "engine/kernel/time.h"

namespace engine {

void JointMotor2D::Serialize(Archive& ar) {
    ar("motorSpeed", motorSpeed);
    ar("maxMotorTorque", maxMotorTorque);
}

void JointAngleLimits2D::Serialize(Archive& ar) {
    ar("min", min);
    ar("max", max);
}

HingeJoint2D::~HingeJoint2D() { DestroyJoint(); }

void HingeJoint2D::Serialize(Archive& ar) {
    ar("connectedBody", connectedBody);
    ar("anchor", anchor);
    ar("connectedAnchor", connectedAnchor);
    ar("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    ar("enableCollision", enableCollision);
    ar("useMotor", useMotor);
    ar("motor", motor);
    ar("useLimits", useLimits);
    ar("limits", limits);
}

void HingeJoint2D::OnEnable() {
    live_ = true;
    // Made at the next physics sync, so fields set right after AddComponent count.
    PhysicsSystem::Get().AddJoint(this);
}

void HingeJoint2D::OnDisable() {
    live_ = false;
    DestroyJoint();
    PhysicsSystem::Get().RemoveJoint(this);
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void HingeJoint2D::Recreate() {
    DestroyJoint();
    TryCreate();
}

void HingeJoint2D::Remove() {
    live_ = false;
    DestroyJoint();
    PhysicsSystem::Get().RemoveJoint(this);
    Object::Destroy(this);
}

void HingeJoint2D::TryCreate() {
    if (joint_ || !live_ || IsDestroyPending()) return;
    Rigidbody2D* own = attachedRigidbody();
    if (!own) {
        if (!warned_) Log::Error("HingeJoint2D on " + name() + " needs a Rigidbody2D on the same object");
        warned_ = true;
        return;
    }
    if (!own->body()) return;  // comes when the body does
    PhysicsSystem& sys = PhysicsSystem::Get();
    Rigidbody2D* other = connectedBody.get();
    if (connectedBody.id() != 0 && (!other || !other->body())) return;  // the connected body is not in the world
    // Box2D's body B is this one, so that the motor and the joint angle are this body's turn
    // relative to the connected side (positive: counter-clockwise).
    b2Body* self = own->body();
    b2Body* base = other ? other->body() : sys.groundBody();
    if (self == base) return;

    Vec2 wa = transform().TransformPoint({anchor.x, anchor.y, 0}).xy();
    Vec2 wb;
    if (autoConfigureConnectedAnchor) {
        wb = wa;
        connectedAnchor = other ? other->transform().InverseTransformPoint({wa.x, wa.y, 0}).xy() : wa;
    } else {
        wb = other ? other->transform().TransformPoint({connectedAnchor.x, connectedAnchor.y, 0}).xy() : connectedAnchor;
    }

    b2RevoluteJointDef def;
    def.bodyA = base;
    def.bodyB = self;
    // The bodies' frames are taken from their transforms, which the next sync brings the bodies
    // to: a joint made right after game code moved its bodies (a rope laid out, a link added)
    // joins them where they are placed, not where Box2D last had them.
    auto frameOf = [](Rigidbody2D* rb) {
        b2Transform f;
        f.SetIdentity();
        if (rb) f.Set(ToB2(rb->transform().position().xy()), shape_util::AngleOf(rb->transform()));
        return f;
    };
    const b2Transform fa = frameOf(other);
    const b2Transform fb = frameOf(own);
    def.localAnchorA = other ? b2MulT(fa, ToB2(wb)) : base->GetLocalPoint(ToB2(wb));
    def.localAnchorB = b2MulT(fb, ToB2(wa));
    def.referenceAngle = fb.q.GetAngle() - (other ? fa.q.GetAngle() : base->GetAngle());
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = motor.maxMotorTorque;
    def.enableLimit = useLimits;
    def.lowerAngle = std::min(limits.min, limits.max) * kDeg2Rad;
    def.upperAngle = std::max(limits.min, limits.max) * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = sys.world()->CreateJoint(&def);
    self->SetAwake(true);
    base->SetAwake(true);
}

void HingeJoint2D::DestroyJoint() {
    if (!joint_) return;
    PhysicsSystem& sys = PhysicsSystem::Get();
    b2Body* a = joint_->GetBodyA();
    b2Body* b = joint_->GetBodyB();
    if (sys.world()) sys.world()->DestroyJoint(joint_);
    joint_ = nullptr;
    a->SetAwake(true);
    b->SetAwake(true);
}

Vec2 HingeJoint2D::anchorWorld() const {
    if (joint_) return FromB2(joint_->GetAnchorB());
    return transform().TransformPoint({anchor.x, anchor.y, 0}).xy();
}

Vec2 HingeJoint2D::connectedAnchorWorld() const {
    if (joint_) return FromB2(joint_->GetAnchorA());
    if (Rigidbody2D* other = connectedBody.get())
        return other->transform().TransformPoint({connectedAnchor.x, connectedAnchor.y, 0}).xy();
    return connectedAnchor;
}

float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

Vec2 HingeJoint2D::reactionForce() const {
    if (!joint_ || Time::fixedDeltaTime <= 0) return {};
    return FromB2(joint_->GetReactionForce(1.0f / Time::fixedDeltaTime));
}

}  // namespace engine
