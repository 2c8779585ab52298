#pragma once
// The cow that hangs on a rope in some levels and falls when it is released. It works in physics
// steps: held still while on the rope, `idle_air` and `fall` in the air, `grounded` on landing, and
// on the ground a looping idle broken by one-shot idles every 3 to 9 s plus their length.
//
// The rope itself is an object of the level (a joint and its drawn line); `rope` names it, and
// releasing the cow switches it off.
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/object.h"
#include "engine/math.h"
#include "engine/physics/rigidbody2d.h"

class Cow : public engine::Component {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    engine::Vec3 velocity;  // the body's velocity at the last physics step
    engine::Ref<SkeletonAnimator> m_skeletonAnimator;
    AnimRef idle_air;
    std::vector<AnimRef> singleUseIdles;
    AnimRef idleGrounded;
    AnimRef fall;
    AnimRef grounded;
    bool isInRope = false;
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    bool isGrounded = true;
    float changeIdleTime = 1;
    engine::AnimationReference* targetAnim = nullptr;
    engine::AnimationReference* targetRandomIdle = nullptr;
    // The level's rope object that holds the cow; switched off on release. Optional.
    engine::Ref<engine::GameObject> rope;

    // Releases the cow from its rope (reached through level wiring).
    void ReleaseCowFromRope();

    void Serialize(engine::Archive& ar) override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool Ready();
    bool reported_ = false;
};
