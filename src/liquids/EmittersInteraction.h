#pragma once
// The companion of a created fluid emitter: the kind-specific numbers the reactions read (rock and
// vapour counts, fire count and burn time, gas and fire templates), and the designer's actions, run
// when the emitter loses a particle: once (the first loss) while `singleUse` is set, else on every
// loss.
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

namespace engine {
class FluidEmitter;
}

class EmittersInteraction : public engine::Component {
public:
    // --- fields, in declaration order ---
    bool singleUse = true;
    bool isUsed = false;
    int MaxRocksCount = 0;
    int MaxVaporCount = 0;
    int MaxFireCount = 0;
    float OilTimeToLifeOff = 0;
    engine::PersistentEvent<> onInteract;
    bool isFlask = false;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    // Runs the designer actions (see above).
    void OnInteractEvent();

private:
    void OnParticleKilled(engine::FluidEmitter* emitter, int slot, int solverIndex);
    engine::Ref<engine::FluidEmitter> emitter_;
};

class EmittersInteractionWater : public EmittersInteraction {};

class EmittersInteractionAcid : public EmittersInteractionWater {
public:
    engine::TemplateRef Gaz;  // the gas cloud of acid meeting water
    void Serialize(engine::Archive& ar) override;
};

class EmittersInteractionOil : public EmittersInteraction {
public:
    engine::TemplateRef Fire;  // the fire placed on burning oil
    void Serialize(engine::Archive& ar) override;
};

// Copies the stored listeners of one designer action list onto another.
void CopyDesignerActions(const engine::PersistentEvent<>& from, engine::PersistentEvent<>& to);
