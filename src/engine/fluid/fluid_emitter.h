#pragma once
// A fluid emitter: one body of liquid or gas, an actor of a solver. Its kind is its object's layer
// (9 lava, 10 water, 13 acid, 14 oil, 19 gas). The blueprint fixes its capacity: that many slots,
// each bound to one solver index for the emitter's whole life.
//
// Slots and life: `life[slot]` is the particle's remaining life; 0 ends it. Live particles always
// sit in the front slots: when a particle ends, its slot is swapped with the last live one (both
// solver-index entries and the solver's particle table follow). Writing a positive life into a dead
// slot revives that particle where it was last, at rest. Writes take effect at the next frame or
// physics step, so code that walks the slots and ends some of them is not disturbed mid-walk.
//
// Emission: with `speed` above 0 the emitter is a continuous source: it refills free slots in rows
// along its up axis, moving at `speed`.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/fluid/fluid_assets.h"
#include "engine/kernel/object.h"

namespace engine {

class FluidSolver;

class FluidEmitter : public Component {
public:
    AssetRef<FluidBlueprint> blueprint;
    AssetRef<FluidMaterial> material;   // empty: the default material of the object's layer
    Ref<FluidSolver> solver;            // empty: the solver above it, else the first solver
    float speed = 0;                    // emission speed (units per second)
    std::vector<float> life;            // one per slot; see above

    // Raised when the emitter ends a particle: (emitter, slot it had, solver index).
    Event<FluidEmitter*, int, int> onParticleKilled;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int kind() const;                           // the object's layer
    int slotCount();                            // the capacity
    int liveCount();                            // live particles, in slots 0 .. liveCount-1
    const std::vector<int>& solverIndices();    // slot -> solver index
    FluidSolver* boundSolver();                 // binds first if needed; null without a solver
    Vec3 GetSlotPosition(int slot);
    void TeleportSlot(int slot, Vec3 position);
    // Every slot's particle to one point (a flask landing), as a disc at rest spacing around it.
    void TeleportAll(Vec3 position);
    // Replaces the blueprint; takes effect only before the emitter is bound to a solver.
    void SetBlueprint(FluidBlueprint* bp);
    const FluidMaterial* resolvedMaterial();

    // Applies life writes: ends particles with life 0, revives dead slots with life above 0.
    void ApplyLife();
    // One physics step: ageing and emission.
    void StepEmitter(float dt);
    // Binds to a solver now if it is not bound (emitters bind lazily: at first use or the next step).
    bool EnsureBound();
    // Called by the solver when it goes away.
    void Unbind();

private:
    void EnsureLifeArray();
    void SwapSlots(int a, int b);
    void SyncActive();
    void SpawnBlock();

    FluidSolver* solver_ = nullptr;
    int first_ = -1;          // first solver index of the range
    int capacity_ = 0;
    int live_ = 0;
    int material_ = 0;        // solver material index
    std::vector<int> indices_;
    float emitAccum_ = 0;
    bool simActive_ = false;  // particles take part in the simulation (object active, component on)
};

}  // namespace engine
