#include "actors/combat/CombatRagdollController.h"

#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"

LF_REGISTER_COMPONENT(CombatRagdollController)

void CombatRagdollController::Serialize(engine::Archive& ar) {
    ar("ragdollAtStart", ragdollAtStart);
    ar("disconnectAllRigidbody", disconnectAllRigidbody);
    ar("explode", explode);
    ar("angularDrag", angularDrag);
    ar("drag", drag);
}

void CombatRagdollController::Start() {
    if (ragdollAtStart) SetRagdollEnabled(true);
}

engine::SkeletonRagdoll2D* CombatRagdollController::Ragdoll() const { return GetComponent<engine::SkeletonRagdoll2D>(); }

bool CombatRagdollController::IsRagdollEnabled() const {
    engine::SkeletonRagdoll2D* r = Ragdoll();
    return r && r->isActive();
}

void CombatRagdollController::SetRagdollEnabled(bool isEnabled) {
    if (!isEnabled) return;  // a ragdoll never switches off
    engine::SkeletonRagdoll2D* ragdoll = Ragdoll();
    if (!ragdoll) {
        engine::Log::Error(gameObject()->name() + ": no ragdoll to switch on");
        return;
    }
    if (ragdoll->isActive() || !ragdoll->Apply()) return;
    if (!disconnectAllRigidbody) return;
    const engine::Vec2 centre = transform().position().xy();
    for (engine::RagdollBody& part : ragdoll->bodies()) {
        if (!part.body) continue;
        part.body->SetAngularDrag(angularDrag);
        part.body->SetLinearDrag(drag);
        if (part.joint) ragdoll->RemoveHinge(part);
        if (explode) {
            engine::Vec2 away = (part.body->position() - centre).Normalized();
            part.body->SetVelocity(away * 3.0f * engine::Random::Global().Range(0.3f, 1.0f));
        }
    }
}
