/*
 * Turns a desired direction into body movement on each physics step, and runs the walks that
 * supply that direction. Both walks call Approach every frame, which sets motionDirrectionRaw
 * through SetMotionVector; MoveDirrectionFixed eases motionDirrection towards it, adds gravity and
 * moves the body. Contacts then renew the ground timer and the slope normal that the following
 * step reads. Start has to run first, since it prepares the body and saves the capsule's friction.
 */
#include "actors/MovableCreature.h"

#include <cstdio>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/KnightPathPoint.h"
#include "actors/LayerController.h"
#include "actors/MotionLock.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT(MovableCreature)
LF_REGISTER_METHOD(MovableCreature, StartMoveToPoint)
LF_REGISTER_METHOD(MovableCreature, StopMoveToPoint)

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kZero{};
using actors::mover::StepTime;
float Distance2D(Vec3 a, Vec3 b) { return Vec2::Distance(a.xy(), b.xy()); }
std::string F(const char* fmt, float v) {
    char b[32];
    std::snprintf(b, sizeof b, fmt, static_cast<double>(v));
    return b;
}
std::string V(Vec3 v, const char* fmt) { return "(" + F(fmt, v.x) + ", " + F(fmt, v.y) + ", " + F(fmt, v.z) + ")"; }
}  // namespace

void MovableCreature::Serialize(engine::Archive& ar) {
    CreatureBase::Serialize(ar);
    ar("m_rigidbody", m_rigidbody);
    ar("m_capsuleCollider", m_capsuleCollider);
    ar("motionSpeed", motionSpeed);
    ar("isGrounded", isGrounded);
    ar("lookDirrection", lookDirrection);
    ar("moveType", moveType);
    ar("movePosition", movePosition);
    ar("timeToStuck", timeToStuck);
    // A desired motion set in a scene (a creature that walks by itself from the start).
    ar("motionDirrectionRaw", motionDirrectionRaw);
    ar("debugContact", debugContact);
    ar("debugWallSlideRays", debugWallSlideRays);
}

void MovableCreature::Start() {
    // isGrounded begins as true, so this grace of four steps gives the first contacts time to
    // arrive before GroundTest declares the creature airborne.
    t_recheckGroundFixedSeconds = 4 * StepTime();
    // Unit length, as AcceptMotion also ensures, so that motionSpeed alone sets the pace.
    motionDirrectionRaw = motionDirrectionRaw.Normalized();
    std::string missing;
    auto note = [&missing](const char* what) { missing += missing.empty() ? what : std::string(", ") + what; };
    if (!m_rigidbody) note("rigid body");
    if (!m_capsuleCollider) note("capsule collider");
    if (!m_creatureAnimator) note("animation set");
    if (!missing.empty()) Log::Error("[" + gameObject()->name() + "] movable creature without " + missing + ": it runs without");
    // Read before ApplyGrip can set the capsule's friction to 0, because this value is what a
    // standing creature gets back.
    if (engine::CapsuleCollider2D* c = m_capsuleCollider.get()) gripFriction_ = c->friction();
    if (engine::Rigidbody2D* rb = m_rigidbody.get()) {
        // Moved by the creature alone: no rotation, no gravity of the physics, never asleep.
        rb->SetFixedRotation(true);
        rb->SetGravityScale(0);
        rb->SetSleepingAllowed(false);
        rb->moveMode = engine::MoveMode2D::ResetVelocity;
    }
}

void MovableCreature::OnDestroy() {}

bool MovableCreature::InGameOver() const {
    GameplayController* gc = GameplayController::Get();
    return gc && gc->gameplayState == GameplayController::EGameplayState::GameOver;
}

// ---------------------------------------------------------------- frame and physics step
void MovableCreature::CreateureBehaviour() {
    CreatureBase::CreateureBehaviour();
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->UpdateAnimationVelocity(this, 0);
}

void MovableCreature::CreateureBehaviourFixed() {
    CreatureBase::CreateureBehaviourFixed();
    if (InGameOver()) return;
    GroundTest();
    MoveDirrectionFixed();
    StuckDetectionLogic();
    // Cleared after the move, so a slope counts for one step unless the contacts report it again.
    collisionNormal = kUp;
}

void MovableCreature::MoveDirrectionFixed() {
    engine::Rigidbody2D* rb = m_rigidbody.get();
    if (!rb || rb->bodyType() == engine::RigidbodyType2D::Static) return;
    const float dt = StepTime();
    Vec3 desired = motionDirrectionRaw;
    // Only the local copy is zeroed. The desired motion survives death or a hold, and applies
    // again once a hold has run out.
    if (creatureState == ECreatureState::DEAD || t_motionDelay > 0) desired = kZero;
    if (InGameOver()) return;
    // Along the slope the last ground contact ahead reported.
    if (collisionNormal != kZero && collisionNormal != kUp && desired != kZero && motionDirrectionNormal != collisionNormal) {
        // Turns the motion along the ground: with normal (-0.6, 0.8), a desired (1, 0) becomes
        // (0.8, 0.6), uphill. Remembering the normal stops the turn from being repeated on the
        // same slope, until AcceptMotion resets it with a new command.
        motionDirrection = engine::Quat::FromToRotation(kUp, collisionNormal) * desired;
        motionDirrectionNormal = collisionNormal;
    }
    // On the ground the direction changes by at most 4 per second, so reaching full speed from
    // rest takes a quarter of a second. In the air the desired direction is ignored, and the
    // motion fades by 2 * dt of itself each step.
    Accelerate(desired, 4 * dt, 2 * dt);
    // Has to come before the velocity is summed, since a hold zeroes motionDirrection here.
    HoldAndGravity(dt);
    Vec3 v = motionDirrection * motionSpeed + gravityMotion;
    ApplyGrip(isGrounded && motionDirrection != kZero && !stepRefused_);
    // Holds for one step only; the contacts that follow set it again if the step is still blocked.
    stepRefused_ = false;
    // A creature carried by a moving parent (a platform, a lift) steps from where the carrier has
    // taken it: its body only catches up with the transform at the physics step.
    const engine::Vec2 from = transform().parent() ? transform().position().xy() : rb->position();
    rb->MovePosition(from + v.xy() * dt);
}

// ---------------------------------------------------------------- contacts
void MovableCreature::OnCollisionStay2D(const engine::Collision2D& c) {
    contactDot = 0;
    const float dt = StepTime();
    const Vec3 pos = transform().position();
    // Creatures neither stand on nor climb each other.
    const bool otherIsCreature = c.collider && LayerController::IsKillable(c.layer());
    for (const engine::ContactPoint2D& cp : c.contacts()) {
        if (otherIsCreature) continue;
        Vec2 md = motionDirrection.xy().Normalized();
        // Positive when the contact lies ahead, measured from a point 0.4 below the feet. Walking
        // right on the flat, a contact 0.2 ahead at foot height gives 0.2; moving uphill along
        // (0.8, 0.6), the same contact gives 0.16 + 0.24 = 0.4.
        contactDot = Vec2::Dot(md, (cp.point - pos.xy()) + Vec2{0, 0.4f});
        collisionContactDot = cp.normal.y;
        if (debugContact)
            Log::Info(gameObject()->name() + " prior:[" + (prioritizedNormal ? "True" : "False") + "] cdot:[" +
                      F("%.1f", contactDot) + "] conNorm:[" + V(Vec3(cp.normal, 0), "%.1f") + "] colConDot[" +
                      F("%.2f", collisionContactDot) + "] mdRaw[" + V(motionDirrectionRaw, "%.1f") + "]");
        // A normal with y above 0.5 means a surface tilted by less than 60 degrees.
        if (cp.normal.y > 0.5f) {  // ground
            if (!isGrounded) {
                OnGrounded();
                CreatureSkeletonAnimator* a = GetAnimator();
                // The value PlayAnimation returns becomes the motion hold. StopCharacter also
                // clears the desired motion, which a running walk sets again on its next frame.
                if (engine::AnimationReference* landing = a ? a->grounded.get() : nullptr)
                    StopCharacter(a->PlayAnimation(landing));
            }
            isGrounded = true;
            // The first sloped contact ahead wins until GroundTest clears the flag. Flat ground,
            // with y equal to 1, is passed over so that it cannot hide a slope.
            if (contactDot > 0 && !prioritizedNormal && collisionContactDot < 1) {
                collisionNormal = Vec3(cp.normal, 0);
                prioritizedNormal = true;
            }
            // Two steps of credit, so one step without a contact does not start a fall.
            t_recheckGroundFixedSeconds = 2 * dt;
            continue;
        }
        // A low step at the feet while walking: climb it, unless a wall stands right behind it.
        if (AtLowStep(cp, pos, c)) {
            Vec2 origin = pos.xy() + Vec2{0, 0.6f};
            Vec2 dir = motionDirrectionRaw.xy().Normalized();
            engine::QueryFilter2D filter(engine::Physics2D::kDefaultRaycastLayers, gameObject());
            filter.Triggers(false);
            engine::RaycastHit2D hit = engine::Physics2D::Raycast(origin, dir, 0.4f, filter);
            if (debugWallSlideRays)
                Log::Info(gameObject()->name() + " step ray " + (hit ? "hit " + hit.gameObject()->name() : std::string("clear")));
            // A face that is vertical or overhanging counts as a wall; a face leaning back, such
            // as a further slope, does not prevent the climb.
            if (hit && hit.normal.y < 0.001f) {
                stepRefused_ = true;
                break;
            }
            ClimbStep(cp, dt);
            break;
        }
    }
    M_OnCollisionStay(c);
}

// ---------------------------------------------------------------- motion lock
void MovableCreature::RemoveOwner(engine::GameObject* from) {
    // The owner is already cleared at this point, so the stop with a null owner is accepted.
    if (actors::RemoveOwner(controllOwner, *gameObject(), from)) SetMotionVector(kZero, nullptr);
}

bool MovableCreature::SetMotionVector(Vec3 motion, engine::GameObject* owner) {
    return AcceptMotion(motion, owner, true);
}

void MovableCreature::StopCharacter(float delay) {
    // Replaces a running hold instead of adding to it, so a shorter delay shortens it. Zeroing
    // motionDirrection as well stops the creature at once, without easing.
    t_motionDelay = delay;
    motionDirrection = kZero;
    motionDirrectionRaw = kZero;
}

// ---------------------------------------------------------------- walks
void MovableCreature::StartMoveToPoint() {
    if (moveToNextPoint.IsRunning()) {
        Log::Info("Skip move to next point, still in movement");
        return;
    }
    engine::SequenceHandle h = StartCoroutine(IEMoveToNextPathPoint());
    // A walk that finds no point may already be over here; its handle is then not kept.
    if (h.IsRunning()) moveToNextPoint = h;
}

void MovableCreature::StopMoveToPoint() {
    if (!moveToNextPoint.IsRunning()) return;
    // Forgetting the point makes the next walk ask the graph again. The desired motion is not
    // changed here.
    nextPathPoint.reset();
    moveToNextPoint.Stop();
    moveToNextPoint = {};
}

engine::Sequence MovableCreature::IEMoveToNextPathPoint() {
    for (;;) {
        if (!nextPathPoint) nextPathPoint = KnightPathPoint::GetNextAwailablePoint(&transform(), true);
        KnightPathPoint* point = nextPathPoint.get();
        if (!point) {
            Log::Info(gameObject()->name() + " done move to next point []");
            moveToNextPoint = {};
            co_return;
        }
        Log::Info("Next point: " + point->gameObject()->name());
        for (;;) {
            // Read again after every wait, because the point can be destroyed between frames.
            point = nextPathPoint.get();
            if (!point) break;  // the point is gone: look for the next one
            if (!Approach(point->transform().position())) {
                co_await engine::NextFrame();
                continue;
            }
            co_await engine::NextFrame();
            if ((point = nextPathPoint.get()) != nullptr) {
                CreatureSkeletonAnimator* a = GetAnimator();
                if (point->pointType == KnightPathPoint::EPointType::FinishPoint && a && !a->IsPlayChain(a->win))
                    a->PlayAnimationChain(a->win, false);
                // Has to happen before the next request, or the graph would offer this same point
                // again.
                point->Passed(&transform());
            }
            nextPathPoint.reset();
            break;
        }
    }
}

void MovableCreature::MoveToTransform(engine::Transform* target) {
    // The earlier target walk ends first, so two of them never steer at once. A null target ends
    // the new walk without touching the motion.
    moveToTransform.Stop();
    moveToTransform = StartCoroutine(WalkToTarget(engine::Ref<engine::GameObject>(target ? target->gameObject() : nullptr)));
}

engine::Sequence MovableCreature::WalkToTarget(engine::Ref<engine::GameObject> target) {
    // The target is looked up every frame: a moving one is followed, and a destroyed one ends the
    // walk.
    for (engine::GameObject* t = target.get(); t && !Approach(t->transform().position()); t = target.get())
        co_await engine::NextFrame();
}

bool MovableCreature::Approach(Vec3 goal) {
    const Vec3 own = transform().position();
    const bool carried = CarriedByAnother();  // its own motion would be refused
    // Height counts in the distance although the motion is only sideways. With the feet at (0, 0)
    // and a goal at (3, 0.5), the distance is 3 and the creature walks right; at x = 2.6 it is
    // 0.4, so it stops.
    if (Distance2D(own + kUp * 0.5f, goal) > 0.5f) {
        if (!carried) SetMotionVector(Vec3{goal.x - own.x, 0, 0}.Normalized(), nullptr);
        return false;
    }
    if (!carried) SetMotionVector(kZero, nullptr);
    return true;
}
