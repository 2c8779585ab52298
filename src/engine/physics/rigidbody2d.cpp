/*
 * Mirrors a component's stored settings onto a Box2D body that is created on enable and destroyed
 * on disable. The setters store their value and also pass it to the body if there is one, so they
 * work in both states. CreateBody reads pose and starting velocity from the component, then
 * attaches colliders and settles the mass; DestroyBody saves the velocity and lets the colliders
 * go. Box2D recomputes mass whenever type, fixtures or fixed rotation change, so ApplyMass has to
 * follow each of those. Move requests are only recorded here, while teleports act at once.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
// The default branch takes Dynamic and also any number outside the enum, so an unexpected value
// read from an archive becomes a dynamic body.
b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (body_) DestroyBody();
}

// Relies on CreateBody having stored the component in the user data. A body made without user data
// holds zero there, which comes back as null.
Rigidbody2D* Rigidbody2D::FromBody(const b2Body* b) {
    if (!b) return nullptr;
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

void Rigidbody2D::Serialize(Archive& ar) {
    ar("bodyType", type_);
    ar("simulated", simulated_);
    ar("mass", mass_);
    ar("useAutoMass", useAutoMass_);
    ar("linearDrag", linearDrag_);
    ar("angularDrag", angularDrag_);
    ar("gravityScale", gravityScale_);
    ar("fixedRotation", fixedRotation_);
    ar("isBullet", bullet_);
    ar("sleepingAllowed", sleepingAllowed_);
    ar("moveMode", moveMode);
    ar("velocity", initialVelocity_);
    ar("angularVelocity", initialAngularVelocity_);
    // Loading into a live component has to push the new values to Box2D, which keeps its own
    // copies. Without a body nothing is needed, as CreateBody applies them later.
    if (ar.reading() && body_) ApplySettings();
}

void Rigidbody2D::OnEnable() {
    // Registration comes first because CreateBody ends by reporting BodyCreated to the same
    // system. OnDisable undoes the two steps in reverse order.
    PhysicsSystem::Get().AddBody(this);
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
    PhysicsSystem::Get().RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    PhysicsSystem& sys = PhysicsSystem::Get();
    b2BodyDef def;
    def.type = ToB2Type(type_);
    def.position = ToB2(transform().position().xy());
    def.angle = shape_util::AngleOf(transform());
    def.linearVelocity = ToB2(initialVelocity_);
    // Angular velocity is kept in degrees per second and Box2D wants radians, so 180 becomes about
    // 3.14. DestroyBody converts back.
    def.angularVelocity = initialAngularVelocity_ * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = sys.world()->CreateBody(&def);
    ApplySettings();
    // The body was just built from this transform, so its current stamp counts as synced;
    // otherwise the first sync would take the pose for a change by game code.
    syncedStamp_ = transform().changeStamp();
    driveFromSet_ = drivenThisStep_ = moving_ = rotating_ = false;
    RelinkColliders();
    // ApplySettings set the mass before there were fixtures. Attaching colliders makes Box2D
    // recompute it from their densities, so the configured mass is applied again.
    ApplyMass();
    sys.BodyCreated(this);
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    PhysicsSystem& sys = PhysicsSystem::Get();
    // Keep the velocity for when the body comes back.
    initialVelocity_ = FromB2(body_->GetLinearVelocity());
    initialAngularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    // A copy is walked so that the loop stays valid if a collider removes itself from colliders_
    // while its fixtures are destroyed.
    auto attached = colliders_;
    for (Collider2D* c : attached) {
        // Fixtures go before the body: b2World::DestroyBody would free them itself and leave the
        // colliders holding dangling pointers.
        c->DestroyFixtures();
        sys.MarkDirty(c);  // joins a body further up, or gets its own static one
    }
    colliders_.clear();
    if (sys.world()) sys.world()->DestroyBody(body_);  // takes its joints along
    body_ = nullptr;
}

// Visits the colliders on this object and below, and rebuilds those that are live, not yet on this
// body and resolve to it through FindBody. A collider that belongs to a nested body resolves to
// that one and is left alone.
void Rigidbody2D::RelinkColliders() {
    for (Collider2D* c : GetComponentsInChildren<Collider2D>())
        if (c->live_ && c->body_ != body_ && c->FindBody() == this) c->Build();
}

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    if (body_->GetType() != ToB2Type(type_)) body_->SetType(ToB2Type(type_));
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(fixedRotation_);
    body_->SetBullet(bullet_);
    body_->SetSleepingAllowed(sleepingAllowed_);
    if (body_->IsEnabled() != simulated_) body_->SetEnabled(simulated_);
    // Stays last, because SetType and SetFixedRotation both make Box2D recompute the mass from
    // densities.
    ApplyMass();
}

// Starts from the mass the fixtures give, then scales it to mass_ while keeping the centre.
// Box2D's inertia is about the body origin, so the centre's share is removed, the rest scaled, and
// the share added back for the new mass. With automatic mass 2, inertia 5, centre (1, 0) and mass_
// 4: 5 - 2 = 3, doubled is 6, plus 4 gives 10.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    // Written as a negation so that zero, negative and NaN masses all fall back to the automatic
    // mass.
    if (useAutoMass_ || !(mass_ > 0)) return;
    b2MassData md;
    body_->GetMassData(&md);
    const float autoMass = md.mass;
    const float c2 = b2Dot(md.center, md.center);
    if (autoMass > 0) {
        float centralI = md.I - autoMass * c2;
        md.I = centralI * (mass_ / autoMass) + mass_ * c2;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

// ---------------------------------------------------------------- settings
void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (type_ == t) return;
    type_ = t;
    // The pending sweep start belongs to a transform-driven kinematic body and means nothing for
    // the new type.
    driveFromSet_ = false;
    if (!body_) return;
    body_->SetType(ToB2Type(t));
    ApplyMass();
    body_->SetAwake(t != RigidbodyType2D::Static);
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    if (body_ && body_->IsEnabled() != on) body_->SetEnabled(on);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : initialVelocity_; }
// Without a body the value waits in initialVelocity_ and becomes the starting velocity in
// CreateBody.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(ToB2(v));
    else initialVelocity_ = v;
}
float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : initialAngularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float deg) {
    if (body_) body_->SetAngularVelocity(deg * kDeg2Rad);
    else initialAngularVelocity_ = deg;
}

// Asks Box2D only where the fixtures decide the mass. Kinematic and static bodies have zero mass
// in Box2D, so they report the configured value instead.
float Rigidbody2D::mass() const {
    if (body_ && (useAutoMass_ || !(mass_ > 0)) && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}
void Rigidbody2D::SetMass(float m) {
    mass_ = m;
    ApplyMass();
}
void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    ApplyMass();
}
float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0.0f; }
Vec2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : transform().position().xy();
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (body_) {
        body_->SetGravityScale(g);
        // A sleeping body is not integrated, so it would ignore the new gravity until something
        // else woke it.
        body_->SetAwake(true);
    }
}
void Rigidbody2D::SetFixedRotation(bool on) {
    fixedRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        ApplyMass();
    }
}
void Rigidbody2D::SetBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}
void Rigidbody2D::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

// ---------------------------------------------------------------- pose
Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : transform().position().xy(); }
// A live body's angle keeps counting past a full turn, so this can return 450, while the
// transform's angle stays within -180 to 180.
float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : shape_util::AngleOf(transform())) * kRad2Deg;
}

// Moves transform and body together, then marks both as synced. The transform is turned by the
// difference about world z, which keeps its tilt or mirror; setting a plain z rotation would lose
// them.
void Rigidbody2D::Teleport(Vec2 p, float degrees) {
    Transform& t = transform();
    float current = shape_util::AngleOf(t);
    float target = degrees * kDeg2Rad;
    t.SetPosition({p.x, p.y, t.position().z});
    // Takes the short way round: from 170 to -170 degrees the raw difference is -340, which wraps
    // to 20.
    float delta = shape_util::WrapAngle(target - current);
    if (std::fabs(delta) > 1e-7f) t.SetRotation((Quat::EulerZ(delta * kRad2Deg) * t.rotation()).Normalized());
    if (body_) {
        body_->SetTransform(ToB2(p), target);
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    }
    // Read after the writes above, so the next sync does not see the teleport as another move by
    // game code. The attached colliders moved along with the transform and need the same.
    syncedStamp_ = t.changeStamp();
    driveFromSet_ = false;
    for (Collider2D* c : colliders_) c->syncedStamp_ = c->transform().changeStamp();
}
void Rigidbody2D::SetPosition(Vec2 p) { Teleport(p, rotation()); }
void Rigidbody2D::SetRotation(float degrees) { Teleport(position(), degrees); }

// Only records the target, so a second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vec2 target) {
    hasMoveTarget_ = true;
    moveTarget_ = target;
}
void Rigidbody2D::MoveRotation(float degrees) {
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

// ---------------------------------------------------------------- forces
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    if (!body_) return;
    // An impulse changes the velocity at once; a force is accumulated and acts over the next step.
    // Both wake the body.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(f), true);
    else body_->ApplyForceToCenter(ToB2(f), true);
}
void Rigidbody2D::AddRelativeForce(Vec2 f, ForceMode2D mode) {
    if (!body_) return;
    // Only the direction is turned into world space; the length stays the same.
    AddForce(FromB2(body_->GetWorldVector(ToB2(f))), mode);
}
void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ToB2(f), ToB2(p), true);
    else body_->ApplyForce(ToB2(f), ToB2(p), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}
// Includes the spin: a point away from the centre of mass also gets the velocity of turning around
// it.
Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(p))) : Vec2{};
}

}  // namespace engine
