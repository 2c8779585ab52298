/*
 * Shifts a kinematic body at a steady rate once its flag is raised, and holds another object's
 * rotation at identity in every frame.
 */
#include "mechanics/hazards/Mover.h"

#include "core/rig/Core.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"

LF_REGISTER_COMPONENT(Mover)
LF_REGISTER_METHOD(Mover, Move)
LF_REGISTER_COMPONENT(StableRotator)
LF_REGISTER_COMPONENT(StuckCollider)

void Mover::Serialize(engine::Archive& ar) {
    ar("Button", Button);
    ar("ShiftVector", ShiftVector);
    ar("RB", RB);
    ar("moving", moving);
}

void Mover::Awake() {
    if (!RB) RB = GetComponent<engine::Rigidbody2D>();
    if (Button) Button->SetLayer(Core::MaskButtons);
    // Clears whatever value was loaded, so the body waits for a call to Move.
    moving = false;
    if (RB) RB->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void Mover::FixedUpdate() {
    if (!moving || !RB) return;
    // The shift follows the body's own axes: (2, 0, 0) with a step of 0.02 s moves it 0.04 units
    // along its local x.
    const engine::Vec3 shift = transform().TransformDirection(ShiftVector) * engine::mathf::Clamp01(engine::Time::deltaTime);
    RB->MovePosition(RB->position() + shift.xy());
}

void StableRotator::Serialize(engine::Archive& ar) { ar("tr", tr); }

void StableRotator::Update() {
    // Sets the world rotation, which cancels any turn inherited from a parent.
    if (engine::GameObject* t = tr.get()) t->transform().SetRotation(engine::Quat::Identity());
}
