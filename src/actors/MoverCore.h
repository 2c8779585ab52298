#pragma once
// What the level walker and the duel mover share on top of their own creature base (`Base`): the
// body and its fields, the ground test, the stuck timer, the motion lock's owner, the flip, the
// capsule's grip, and the parts of the physics step they take alike.
#include <cmath>
#include <cstdint>
#include <string>

#include "actors/MotionLock.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/math.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace actors {

namespace mover {
constexpr engine::Vec3 kUp{0, 1, 0};
constexpr engine::Vec3 kZero{};
inline float StepTime() { return engine::Time::fixedDeltaTime; }
inline engine::Vec3 Gravity() { return engine::Vec3(engine::Physics2D::gravity(), 0); }
}  // namespace mover

template <class Base>
class MoverCore : public Base {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    engine::Ref<engine::CapsuleCollider2D> m_capsuleCollider;
    float motionSpeed = 4;
    bool isGrounded = true;
    float t_recheckGroundFixedSeconds = 0;
    std::int32_t lookDirrection = 1;
    engine::Ref<engine::GameObject> controllOwner;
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
    float t_motionDelay = 0;
    engine::Vec3 gravityMotion;

    // --- the creature base's hooks, empty for a mover ---
    void GetDamage(typename Base::DamageType) override {}
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override {}

    // --- virtual operations, in slot order after those of the creature base ---
    // Raises `stuckInPlaceToLong` once the creature, told to move, has stood within 0.05 of one
    // place for longer than `timeToStuck`.
    virtual void StuckDetectionLogic() {
        stuckInPlaceToLong = false;
        if (motionDirrectionRaw == mover::kZero) return;
        engine::Vec3 p = this->transform().position();
        if (engine::Vec2::Distance(p.xy(), lastPosition.xy()) < 0.05f) {
            t_stuckTime += mover::StepTime();
            if (t_stuckTime > timeToStuck) stuckInPlaceToLong = true;
        } else {
            t_stuckTime = 0;
            lastPosition = p;
        }
    }
    virtual void OnLooseGround() {}
    virtual void OnGrounded() {}
    virtual void M_OnCollisionStay(const engine::Collision2D& collision) {}

    // At most one object other than the creature owns its motion.
    void SetControllOwner(engine::GameObject* newOwner) {
        actors::SetControllOwner(controllOwner, *this->gameObject(), newOwner);
    }
    // Takes `motion` (normalised) as the desired motion unless another object owns the motion; the
    // refusal is logged, naming the refused owner when `nameOwner`.
    bool AcceptMotion(engine::Vec3 motion, engine::GameObject* owner, bool nameOwner) {
        engine::GameObject* current = controllOwner.get();
        if (current && owner != current) {
            const std::string from = nameOwner ? "[" + std::string(owner ? owner->name() : std::string()) + "] " : "";
            engine::Log::Error(this->gameObject()->name() + " не может установить движение от " + from +
                               "неизвестного овнера, так как есть конкретный овнер " + current->name());
            return false;
        }
        motionDirrectionNormal = mover::kUp;
        motionDirrectionRaw = motion.Normalized();
        return true;
    }
    void ExitFromStuck(float newStuckTime) {
        stuckInPlaceToLong = false;
        t_stuckTime = newStuckTime;
    }
    float GetMotionDelay() const { return t_motionDelay; }
    engine::Vec3 GetMoveDirrection() const { return motionDirrection; }
    // The animator's flip, except while the motion hold lasts (the creature's header makes its
    // animator complete).
    void FlipByDirrection(float x) {
        if (t_motionDelay > 0) return;
        if (auto* a = this->GetAnimator()) a->FlipByDirrection(x);
    }
    void FlipTo(engine::Vec3 point) {
        FlipByDirrection((point.x - this->transform().position().x) * static_cast<float>(lookDirrection));
    }

    // The physics step's ground test: without a ground contact for a while the creature is
    // airborne, and its fall starts from one step of gravity.
    void GroundTest() {
        engine::Rigidbody2D* rb = m_rigidbody.get();
        if (!rb || !rb->simulated()) return;
        if (t_recheckGroundFixedSeconds <= 0 && isGrounded) {
            isGrounded = false;
            OnLooseGround();
            gravityMotion = mover::Gravity() * mover::StepTime();
        }
        t_recheckGroundFixedSeconds -= mover::StepTime();
        prioritizedNormal = false;
    }
    // The capsule's width in world units: the climbable step is below half of it.
    float CapsuleWidth() const {
        const engine::CapsuleCollider2D* c = m_capsuleCollider.get();
        if (!c) return 0;
        engine::Vec3 s = c->transform().lossyScale();
        float across = c->direction() == engine::CapsuleDirection2D::Vertical ? s.x : s.y;
        return c->width() * std::fabs(across);
    }

protected:

    // The motion towards `desired`: by `towards` a step on the ground, decaying by `decay` of itself
    // in the air.
    void Accelerate(engine::Vec3 desired, float towards, float decay) {
        if (isGrounded)
            motionDirrection = engine::Vec3::MoveTowards(motionDirrection, desired, towards);
        else
            motionDirrection += (mover::kZero - motionDirrection) * engine::mathf::Clamp01(decay);
    }
    // The motion hold runs down (no motion while it lasts); the creature's own gravity: a light push
    // into the ground, or the fall's growing speed.
    void HoldAndGravity(float dt) {
        if (t_motionDelay > 0) {
            motionDirrection = mover::kZero;
            t_motionDelay -= dt;
        }
        if (isGrounded)
            gravityMotion = mover::Gravity() * dt * 3;
        else
            gravityMotion += mover::Gravity() * dt;
    }
    // A contact at a low step at the feet while walking on the ground.
    bool AtLowStep(const engine::ContactPoint2D& cp, engine::Vec3 pos, const engine::Collision2D& c) const {
        const bool lowStep = cp.point.y > pos.y && cp.point.y < pos.y + CapsuleWidth() * 0.5f - 0.01f;
        return isGrounded && motionDirrectionRaw != mover::kZero && c.contactCount() <= 2 && lowStep;
    }
    // Climbs the low step of contact `cp`: a push up, its slope ahead, the ground kept.
    void ClimbStep(const engine::ContactPoint2D& cp, float dt) {
        gravityMotion = mover::kUp * 25.0f;
        if (contactDot >= 0) collisionNormal = engine::Vec3(cp.normal, 0);
        if (!debugContact) prioritizedNormal = true;
        t_recheckGroundFixedSeconds = 2 * dt;
    }

    // While the creature's own motion moves it, its capsule has no friction; otherwise its own.
    void ApplyGrip(bool freeMove) {
        engine::CapsuleCollider2D* c = m_capsuleCollider.get();
        if (!c || gripMoving_ == static_cast<int>(freeMove)) return;
        gripMoving_ = freeMove;
        c->SetFriction(freeMove ? 0.0f : gripFriction_);
    }
    float gripFriction_ = 0;
    int gripMoving_ = -1;  // the last state applied: -1 none yet
};

}  // namespace actors
