/*
 * Drives the cow from the physics step: the body's velocity and a ground flag choose an animation,
 * which is started when track and target differ. FixedUpdate clears the ground flag as soon as the
 * body sinks, and OnCollisionEnter2D sets it again on a contact at the cow's feet. On the ground,
 * changeIdleTime counts down to the next one-shot idle. ReleaseCowFromRope ends the hold that
 * otherwise zeroes the velocity in each step.
 */
#include "actors/Cow.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(Cow)
LF_REGISTER_METHOD(Cow, ReleaseCowFromRope)

void Cow::Serialize(engine::Archive& ar) {
    ar("m_skeletonAnimator", m_skeletonAnimator);
    ar("idle_air", idle_air);
    ar("singleUseIdles", singleUseIdles);
    ar("idleGrounded", idleGrounded);
    ar("fall", fall);
    ar("grounded", grounded);
    ar("isInRope", isInRope);
    ar("m_rigidbody", m_rigidbody);
    ar("rope", rope);
}

void Cow::ReleaseCowFromRope() {
    isInRope = false;
    if (engine::GameObject* r = rope.get()) r->SetActive(false);
}

// Both references are checked before the step uses them; the flag keeps a badly wired cow from
// logging the same error in each physics step.
bool Cow::Ready() {
    if (m_rigidbody && m_skeletonAnimator) return true;
    if (!reported_) {
        reported_ = true;
        engine::Log::Error(gameObject()->name() + ": a cow needs its body and its animator");
    }
    return false;
}

void Cow::FixedUpdate() {
    if (!Ready()) return;
    engine::Rigidbody2D* body = m_rigidbody.get();
    SkeletonAnimator* animator = m_skeletonAnimator.get();
    const engine::Vec2 v = body->velocity();
    velocity = engine::Vec3{v.x, v.y, 0};
    targetAnim = idle_air.get();
    if (velocity.y < -0.01f) isGrounded = false;
    // The velocity is zeroed after it was copied, so the choices below still see what gravity
    // added since the last step.
    if (isInRope) body->SetVelocity(engine::Vec2{});

    if (isGrounded) {
        if (changeIdleTime <= 0 && !singleUseIdles.empty()) {
            const int pick = engine::Random::Global().Range(0, static_cast<int>(singleUseIdles.size()) - 1);
            targetRandomIdle = singleUseIdles[static_cast<size_t>(pick)].get();
            const float length = targetRandomIdle ? targetRandomIdle->Duration() : 0.0f;
            // The clip's length is added to the pause: a 2 s clip gives 5 to 11 s until the next
            // pick.
            changeIdleTime = engine::Random::Global().Range(3.0f, 9.0f) + length;
            animator->PlayAnimation(targetRandomIdle, length, false, false, 0.2f);
            return;
        }
        if (changeIdleTime <= 0) {
            // No one-shot idles: the ground idle all along.
            targetAnim = idleGrounded.get();
        } else {
            changeIdleTime -= engine::Time::deltaTime;
            targetAnim = targetRandomIdle;
            // The swap takes effect one step later: this step still targets the one-shot, the next
            // one the ground idle.
            targetRandomIdle = idleGrounded.get();
        }
    } else {
        // A slow descent, say -0.5, keeps the air idle; the fall clip needs a speed below -1.
        targetAnim = velocity.y < -1 ? fall.get() : idle_air.get();
    }

    engine::TrackEntry* current = animator->GetEntry();
    if (current && targetAnim && targetAnim->GetAnimation() != current->animation && !animator->isSpecialAnimationPlay)
        animator->PlayAnimation(targetAnim, true, false, 0.1f);
}

void Cow::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.contactCount() == 0) return;
    // Contacts more than 0.05 above the cow's origin are walls or ceilings, not ground: with the
    // cow at y 2.0, a contact at 2.04 lands it and one at 2.3 is ignored.
    if (collision.GetContact(0).point.y - transform().position().y > 0.05f) return;
    isGrounded = true;
    if (m_skeletonAnimator && grounded) {
        engine::AnimationReference* landing = grounded.get();
        m_skeletonAnimator->PlayAnimation(landing, landing->Duration(), false, false, 0.2f);
    }
}
