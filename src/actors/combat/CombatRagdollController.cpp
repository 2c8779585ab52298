/*
 * Switches a skeleton's ragdoll on and scatters its bodies. SetRagdollEnabled applies the ragdoll
 * and, if disconnectAllRigidbody is set, goes on to set drag, remove hinges and optionally throw
 * the parts. AddExplosionForce is a separate path: it starts a sequence that throws and detaches
 * the bodies a frame later and moves them to the thrown layer. It does not switch the ragdoll on
 * itself.
 */
#include "actors/combat/CombatRagdollController.h"

#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "actors/combat/CombatCharacter.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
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
    // Leaving when the ragdoll is already active keeps a second call from throwing the parts
    // again; a failed Apply leaves the bodies untouched.
    if (ragdoll->isActive() || !ragdoll->Apply()) return;
    // Without this flag explode, drag and angularDrag have no effect, since they are used only in
    // the loop below.
    if (!disconnectAllRigidbody) return;
    const engine::Vec2 centre = transform().position().xy();
    for (engine::RagdollBody& part : ragdoll->bodies()) {
        if (!part.body) continue;
        part.body->SetAngularDrag(angularDrag);
        part.body->SetLinearDrag(drag);
        if (part.joint) ragdoll->RemoveHinge(part);
        if (explode) {
            engine::Vec2 away = (part.body->position() - centre).Normalized();
            // Replaces the body's velocity instead of adding to it. The direction has length 1, so
            // speeds fall between 3 * 0.3 = 0.9 and 3 * 1.0 = 3.
            part.body->SetVelocity(away * 3.0f * engine::Random::Global().Range(0.3f, 1.0f));
        }
    }
}

int CombatRagdollController::ThrownLayer() {
    const int layer = engine::Layers::NameToLayer("NotCollideWithAlive");
    if (layer < 0) return -1;
    // The mask starts with the layer's own bit so that thrown bodies meet each other. If it were
    // layer 9 and "Default" layer 0, those two would give 512 | 1 = 513. Ground names that are not
    // defined are skipped.
    std::uint32_t mask = 1u << layer;
    for (const char* ground : {"Default", "Floor", "IntoTexture", "Rock"})
        if (int l = engine::Layers::NameToLayer(ground); l >= 0) mask |= 1u << l;
    // Written only when it differs, so calling this for each explosion leaves a correct collision
    // mask alone.
    if (engine::Physics2D::GetLayerCollisionMask(layer) != mask) engine::Physics2D::SetLayerCollisionMask(layer, mask);
    return layer;
}

void CombatRagdollController::AddExplosionForce(engine::Vec2 position, float radius, float force) {
    engine::Component* host = transform().root()->gameObject()->GetComponent<KnightCombat::CombatCharacter>();
    if (!host) host = this;
    host->StartCoroutine(Explosion(this, position, radius, force));
}

// Takes a Ref because the sequence may run on the root's fighter and outlive this component. It is
// resolved only after the wait, and a component or ragdoll gone by then ends the sequence quietly.
engine::Sequence CombatRagdollController::Explosion(engine::Ref<CombatRagdollController> self, engine::Vec2 position,
                                                    float radius, float force) {
    co_await engine::NextFrame();
    CombatRagdollController* c = self.get();
    engine::SkeletonRagdoll2D* ragdoll = c ? c->Ragdoll() : nullptr;
    if (!ragdoll) co_return;
    const int layer = ThrownLayer();
    for (engine::RagdollBody& part : ragdoll->bodies()) {
        if (!part.body) continue;
        const engine::Vec2 v = part.body->position() - position;
        part.body->SetVelocity(v.Normalized() * force * (radius - v.Length() / radius));
        ragdoll->Detach(part);
        // If the layer is not defined, the bodies are still thrown and detached but keep their old
        // layer.
        if (layer >= 0 && part.object) part.object->SetLayer(layer);
    }
    if (layer >= 0) engine::PhysicsSystem::Get().RefilterLayers(layer, layer);
}
