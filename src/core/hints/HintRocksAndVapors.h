#pragma once
// The rocks and vapour puffs that liquid reactions take out of their pools, recorded per step of
// play as runs of pool slots (first slot, end slot, emitter row), from which the latest step's rocks
// and puffs can be parked again.
#include <vector>

#include "core/hints/IStepIndex.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class FluidEmitter;
}
class FluidInteraction;

class HintRocksAndVapors : public engine::Component, public IStepIndex {
public:
    // Per step, the runs of that step as flat triples (first, end, row).
    using Records = std::vector<std::vector<int>>;

    // --- fields, in declaration order ---
    Records rocksIndexesAcid, rocksIndexesWater, vaporIndexesAcid, vaporIndexesWater;
    engine::Ref<FluidInteraction> fluidInteraction;

    void AddStepIndex() override;
    // Parks every rock of the latest step's runs, one per frame, then all its puffs at once.
    engine::Sequence TurnOffRocksAndVapor();
    void AddRocksOrWaporIndexes(int currentIndexPool, int maxStuffCount, bool isRocks, engine::FluidEmitter* emitter,
                                int counterEmitter);

    void Awake() override;
    void OnDestroy() override;
};
