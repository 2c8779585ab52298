#pragma once
// The switch that turns a skeleton into a ragdoll (the skeleton runtime's 2D ragdoll on the same
// object): a level creature's ragdoll death and, in the duel, shield pieces and fighter deaths.
// Once on, a ragdoll never switches off.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class SkeletonRagdoll2D;
}

class CombatRagdollController : public engine::Component {
public:
    // --- fields, in declaration order ---
    bool ragdollAtStart = false;
    bool disconnectAllRigidbody = false;  // free every body from its hinge when switched on
    bool explode = false;                 // and throw the freed bodies outwards
    float angularDrag = 0.325f;
    float drag = 0.15f;

    // True applies the ragdoll (inverse kinematics off); false does nothing.
    void SetRagdollEnabled(bool isEnabled);
    bool IsRagdollEnabled() const;
    // One frame later every body of the ragdoll leaves the point at force x (radius - |v| / radius),
    // is detached from its parent and passes through the living afterwards (layer
    // "NotCollideWithAlive"). Runs on the duel fighter of the object's root, so it stops with that
    // fighter's sequences; without one, on this component.
    void AddExplosionForce(engine::Vec2 position, float radius, float force);
    // The layer of thrown bodies: it meets the ground layers and itself, not the living.
    static int ThrownLayer();

    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::SkeletonRagdoll2D* Ragdoll() const;
    static engine::Sequence Explosion(engine::Ref<CombatRagdollController> self, engine::Vec2 position, float radius,
                                      float force);
};
