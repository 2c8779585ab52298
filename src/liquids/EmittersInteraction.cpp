/*
 * Particle losses of the emitter on the same object are turned into designer actions. Awake
 * subscribes to the emitter's kill event and OnDestroy unsubscribes, so the emitter is not left
 * calling a destroyed companion. The derived types add only stored data.
 */
#include "liquids/EmittersInteraction.h"

#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(EmittersInteraction)
LF_REGISTER_COMPONENT(EmittersInteractionWater)
LF_REGISTER_COMPONENT(EmittersInteractionAcid)
LF_REGISTER_COMPONENT(EmittersInteractionOil)

void EmittersInteraction::Serialize(engine::Archive& ar) {
    ar("singleUse", singleUse);
    ar("isUsed", isUsed);
    ar("MaxRocksCount", MaxRocksCount);
    ar("MaxVaporCount", MaxVaporCount);
    ar("MaxFireCount", MaxFireCount);
    ar("OilTimeToLifeOff", OilTimeToLifeOff);
    ar("onInteract", onInteract);
    ar("isFlask", isFlask);
}

void EmittersInteractionAcid::Serialize(engine::Archive& ar) {
    EmittersInteractionWater::Serialize(ar);
    ar("Gaz", Gaz);
}

void EmittersInteractionOil::Serialize(engine::Archive& ar) {
    EmittersInteraction::Serialize(ar);
    ar("Fire", Fire);
}

void EmittersInteraction::Awake() {
    // Without an emitter nothing is subscribed, and the actions run only if OnInteractEvent is
    // called directly.
    if (engine::FluidEmitter* e = GetComponent<engine::FluidEmitter>()) {
        emitter_ = e;
        e->onParticleKilled.Add(this, &EmittersInteraction::OnParticleKilled);
    }
}

void EmittersInteraction::OnDestroy() {
    if (engine::FluidEmitter* e = emitter_.get()) e->onParticleKilled.Remove(this, &EmittersInteraction::OnParticleKilled);
}

void EmittersInteraction::OnParticleKilled(engine::FluidEmitter*, int, int) { OnInteractEvent(); }

void EmittersInteraction::OnInteractEvent() {
    if (singleUse && isUsed) return;
    // Set before the actions run, so an action that kills another particle cannot start them again
    // while singleUse is set.
    isUsed = true;
    onInteract.Invoke();
}

void CopyDesignerActions(const engine::PersistentEvent<>& from, engine::PersistentEvent<>& to) {
    // Calls are appended: what the target list already holds stays, and copying twice doubles the
    // entries.
    for (const engine::PersistentCall& c : from.persistentCalls()) to.AddPersistent(c.target.get(), c.method, c.arg);
}
