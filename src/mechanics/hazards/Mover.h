#pragma once
// A kinematic body that, once told to Move, drifts by `ShiftVector` (in its own axes, units per
// second) every physics step for the rest of the level.
#include "engine/kernel/object.h"

namespace engine {
class Rigidbody2D;
}

class Mover : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> Button;
    engine::Vec3 ShiftVector;
    engine::Ref<engine::Rigidbody2D> RB;
    bool moving = false;

    // For level wiring.
    void Move() { moving = true; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void FixedUpdate() override;
};

// Keeps a part upright whatever its parent does.
class StableRotator : public engine::Component {
public:
    engine::Ref<engine::GameObject> tr;  // the part kept upright (its transform)
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

// Marks a collider that holds the knight stuck; its trigger handler does nothing.
class StuckCollider : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D*) override {}
};
