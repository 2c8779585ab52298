/*
 * Moves a duel creature's physics body from motion requests, contacts and animation. Requests land
 * in the motion fields, and each fixed step runs the ground test, then the movement, then the
 * stuck detection. OnCollisionStay2D supplies the ground state and the slope normal that the
 * movement uses to turn a request along the ground. The movement then either follows the animated
 * bones, shifts the body by a computed step, or leaves a fast body to physics. Stop and ragdoll
 * delays suspend parts of this.
 */
#include "actors/combat/MovableCreature.h"

#include <algorithm>
#include <cmath>

#include "actors/LogText.h"
#include "actors/MotionLock.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace KnightCombat {
namespace {
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kZero{};
using actors::mover::Gravity;
using actors::mover::StepTime;
}  // namespace

void MovableCreature::Serialize(engine::Archive& ar) {
    CreatureBase::Serialize(ar);
    ar("m_rigidbody", m_rigidbody);
    ar("m_capsuleCollider", m_capsuleCollider);
    ar("accelerationSpeed", accelerationSpeed);
    ar("motionSpeed", motionSpeed);
    ar("lookDirrection", lookDirrection);
    ar("rootMotionBones", rootMotionBones);
    ar("rootMotionAnims", rootMotionAnims);
    ar("timeToStuck", timeToStuck);
    ar("debugContact", debugContact);
}

void MovableCreature::Start() {
    t_recheckGroundFixedSeconds = 4 * StepTime();
    if (!m_rigidbody || !m_capsuleCollider || !m_creatureAnimator)
        Log::Error("[" + gameObject()->name() + "] duel creature without its body, capsule or animation set");
    if (engine::Rigidbody2D* rb = m_rigidbody.get()) {
        rb->SetFixedRotation(true);
        // Box2D reports no lasting contacts for a sleeping body, and OnCollisionStay2D needs them
        // to keep the ground state fresh.
        rb->SetSleepingAllowed(false);
        rb->SetGravityScale(1);
        rb->moveMode = engine::MoveMode2D::KeepVelocity;
    }
    if (engine::CapsuleCollider2D* c = m_capsuleCollider.get()) gripFriction_ = c->friction();
}

// ---------------------------------------------------------------- frame and physics step
void MovableCreature::CreateureBehaviour() {
    CreatureBase::CreateureBehaviour();
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->UpdateAnimationVelocity(this, 0);
}

void MovableCreature::CreateureBehaviourFixed() {
    CreatureBase::CreateureBehaviourFixed();
    GroundTest();
    MoveDirrectionFixed();
    StuckDetectionLogic();
}

void MovableCreature::OnGrounded() {
    isGrounded = true;
    // Landing ends any upward push that is still left.
    inertVelocity.y = 0;
}

void MovableCreature::MoveDirrectionFixed() {
    engine::Rigidbody2D* rb = m_rigidbody.get();
    if (!rb) return;
    const float dt = StepTime();
    // Only the request is dropped; the rest of the step still runs, so gravity and inertia go on
    // acting on a dead or stopped creature.
    if (creatureState == ECreatureState::DEAD || t_motionDelay > 0) motionDirrectionRaw = kZero;
    CreatureSkeletonAnimator* anim = GetAnimator();
    if (anim && anim->WorldSkeletonDisabled()) return;
    Vec3& desired = motionDirrectionRaw;
    if (t_ragdollDelay > 0) {
        t_ragdollDelay -= dt;
    } else if (collisionNormal != kZero && collisionNormal != kUp && desired != kZero &&
               motionDirrectionNormal != collisionNormal) {
        // The stored request itself is turned, so the normal is remembered to turn it once per
        // slope. For a 30 degree slope with normal (-0.5, 0.87), (1, 0) becomes (0.87, 0.5);
        // without the memory the next step would tilt it to 60 degrees.
        desired = engine::Quat::FromToRotation(kUp, collisionNormal) * desired;
        motionDirrectionNormal = collisionNormal;
    }
    Accelerate(desired, dt * accelerationSpeed, dt * accelerationSpeed);
    HoldAndGravity(dt);
    float speed = motionSpeed;
    // The slower pace also applies when there is no animator.
    if (!(anim && anim->IsMoveForward(this))) speed *= 0.8f;
    if (inertVelocity.SqrLength() >= 1e-10f) {
        inertVelocity.x = engine::mathf::MoveTowards(inertVelocity.x, 0.0f, dt * 7);
        // Gravity eats the upward push, and the clamp stops it at 0: inertia never pulls down, as
        // falling comes from gravityMotion below.
        inertVelocity.y = std::clamp(inertVelocity.y + Gravity().y * dt, 0.0f, 99.0f);
    }
    engine::Animation* current = anim ? anim->GetCurrentAnimation() : nullptr;
    bool rootMotion = false;
    if (current)
        for (auto& r : rootMotionAnims)
            if (r.get() && r->GetAnimation() == current) rootMotion = true;
    // Three cases: a listed animation moves the creature by its bones; a body slower than 0.8
    // sideways is shifted by inertia, walking and gravity; a faster one, such as one thrown by a
    // hit, gets no step here.
    if (rootMotion) {
        ApplyGrip(false);
        RootMotionMove();
    } else if (std::fabs(rb->velocity().x) < 0.8f) {
        ApplyGrip(motionDirrection != kZero || inertVelocity != Vec2{});
        Vec2 step = inertVelocity * dt + (motionDirrection * speed + gravityMotion).xy() * dt;
        rb->MovePosition(rb->position() + step);
    } else {
        ApplyGrip(false);
    }
    debug_rigidbodyVelocity = Vec3(rb->velocity(), 0);
}

void MovableCreature::RootMotionMove() {
    CreatureSkeletonAnimator* anim = GetAnimator();
    if (engine::SkeletonMeshRenderer* r = anim ? anim->Renderer() : nullptr; r && !r->enabled) return;
    const float now = static_cast<float>(engine::Time::fixedTime);
    auto local = [](const engine::Ref<engine::BoneTransform>& b) {
        return b ? b->transform().localPosition() : kZero;
    };
    // Samples older than three steps, or taken for another number of bones, are replaced and
    // nothing moves this time; otherwise the jump between two poses would count as a stride.
    if (lastRootMotionTime < now - 3 * StepTime() || prevPosition.size() != rootMotionBones.size()) {
        prevPosition.clear();
        for (auto& b : rootMotionBones) prevPosition.push_back(local(b));
        Log::Info("Root motion data to old");
        lastRootMotionTime = now;
        return;
    }
    const Vec3 dir = motionDirrection != kZero ? motionDirrection : GetLookDirrection();
    for (size_t i = 0; i < rootMotionBones.size(); ++i) {
        if (!rootMotionBones[i]) continue;  // a missing bone is skipped
        boneDif = local(rootMotionBones[i]) - prevPosition[i];
        difDirDot = dir.x * boneDif.x + dir.y * boneDif.y;
        // The first bone moving along dir decides and the rest are ignored. With dir (-1, 0) and a
        // bone shift of (-0.1, 0.03) the dot is 0.1; the height is dropped, and at scale 0.5 the
        // creature moves by -0.05.
        if (difDirDot > 0 && boneDif.Length() > 1e-5f) {
            boneDif.y = 0;
            transform().Translate(boneDif * transform().localScale().x);
            break;
        }
    }
    // All present bones are sampled again, also those after the break, so the next difference
    // spans one step.
    for (size_t i = 0; i < rootMotionBones.size(); ++i)
        if (rootMotionBones[i] && prevPosition[i] != local(rootMotionBones[i]))
            prevPosition[i] = local(rootMotionBones[i]);
    lastRootMotionTime = now;
}

// ---------------------------------------------------------------- contacts
void MovableCreature::OnCollisionStay2D(const engine::Collision2D& c) {
    contactDot = 0;
    collisionNormal = kUp;
    const float dt = StepTime();
    const Vec3 pos = transform().position();
    for (const engine::ContactPoint2D& cp : c.contacts()) {
        // Measured from a point 0.4 below the position: positive means the contact lies ahead in
        // the wished direction. For the wish (1, 0) and a contact at (0.2, -0.5) from the
        // position, the dot is 0.2.
        contactDot = Vec2::Dot(motionDirrectionRaw.xy(), (cp.point - pos.xy()) + Vec2{0, 0.4f});
        // A normal with y above 0.5 means a slope of less than 60 degrees.
        if (cp.normal.y > 0.5f) {  // ground: no landing animation, no hold
            if (!isGrounded) OnGrounded();
            isGrounded = true;
            // Only ground ahead sets the slope, and while prioritizedNormal is set later contacts
            // leave it alone.
            if (contactDot > 0 && !prioritizedNormal) {
                collisionNormal = Vec3(cp.normal, 0);
                prioritizedNormal = true;
            }
            t_recheckGroundFixedSeconds = 2 * dt;
            continue;
        }
        // A low step at the feet: climbed at once, whatever stands above it.
        if (AtLowStep(cp, pos, c)) {
            // One climb per call: pos was read before it, so the remaining contacts are not judged
            // against it.
            ClimbStep(cp, dt);
            break;
        }
    }
    M_OnCollisionStay(c);
}

// ---------------------------------------------------------------- motion lock and holds
void MovableCreature::RemoveOwner(engine::GameObject* from) {
    if (actors::RemoveOwner(controllOwner, *gameObject(), from)) SetMotionVector(kZero, nullptr);
}

bool MovableCreature::SetMotionVector(Vec3 motion, engine::GameObject* owner) {
    return AcceptMotion(motion, owner, false);
}

void MovableCreature::StopCharacter(float delay, bool ragdollToo) {
    // The new delay replaces the old one, so a shorter call also cuts a longer stop short.
    t_motionDelay = delay;
    motionDirrection = kZero;
    if (ragdollToo) t_ragdollDelay = delay;
}

void MovableCreature::SetRagdollDelay(float delay) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(delay));
    Log::Info(gameObject()->name() + " Set ragdoll delay: " + b);
    // While this runs, MoveDirrectionFixed counts it down and does not turn the motion along
    // slopes.
    t_ragdollDelay = delay;
}

Vec3 MovableCreature::GetLookDirrection() const {
    CreatureSkeletonAnimator* a = GetAnimator();
    return a ? a->GetLookDirrection() : Vec3{-1, 0, 0};
}

float MovableCreature::GetRigidbodyX() const {
    const engine::Rigidbody2D* rb = m_rigidbody.get();
    return rb ? rb->velocity().x : 0;
}

}  // namespace KnightCombat
