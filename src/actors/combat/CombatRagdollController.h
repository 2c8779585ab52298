#pragma once
// The switch that turns a skeleton into a ragdoll (the skeleton runtime's 2D ragdoll on the same
// object): a level creature's ragdoll death and, in the duel, shield pieces and fighter deaths.
// Once on, a ragdoll never switches off.
#include "engine/kernel/object.h"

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

    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::SkeletonRagdoll2D* Ragdoll() const;
};
