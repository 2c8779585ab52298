/*
 * Books the pool slots that reactions use in each step and switches them off again on request. The
 * step event opens an empty record in four lists, split by liquid and by rock or puff, and the
 * hub's pull event appends runs to the newest. TurnOffRocksAndVapor walks the newest record of
 * each list through the hub's grids and leaves the records in place. They hold slot numbers, not
 * objects, so they make sense only together with those grids.
 */
#include "core/hints/HintRocksAndVapors.h"

#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(HintRocksAndVapors)

void HintRocksAndVapors::Awake() {
    fluidInteraction = engine::World::FindObjectOfType<FluidInteraction>();
    InteractableObject::ImSavePosEmitters.Add(this, &HintRocksAndVapors::AddStepIndex);
    FluidInteraction::OnPullIndexes.Add(this, &HintRocksAndVapors::AddRocksOrWaporIndexes);
}

void HintRocksAndVapors::OnDestroy() {
    InteractableObject::ImSavePosEmitters.Remove(this, &HintRocksAndVapors::AddStepIndex);
    FluidInteraction::OnPullIndexes.Remove(this, &HintRocksAndVapors::AddRocksOrWaporIndexes);
}

void HintRocksAndVapors::AddStepIndex() {
    // A hub made after this component woke is found at the first step.
    if (!fluidInteraction) fluidInteraction = engine::World::FindObjectOfType<FluidInteraction>();
    for (Records* r : {&rocksIndexesAcid, &rocksIndexesWater, &vaporIndexesAcid, &vaporIndexesWater}) r->emplace_back();
}

void HintRocksAndVapors::AddRocksOrWaporIndexes(int currentIndexPool, int maxStuffCount, bool isRocks,
                                                engine::FluidEmitter* emitter, int counterEmitter) {
    if (!emitter) return;
    Records* list = nullptr;
    switch (emitter->gameObject()->layer()) {
        case LiquidLayer::Acid: list = isRocks ? &rocksIndexesAcid : &vaporIndexesAcid; break;
        case LiquidLayer::Water_01: list = isRocks ? &rocksIndexesWater : &vaporIndexesWater; break;
        default: return;
    }
    // Slots pulled before the first step have no record to go into and are not booked.
    if (list->empty()) return;
    // The walk in TurnOffRocksAndVapor relies on this order of three. The second number is an end
    // that is not itself included and the third is the grid row: (4, 7, 2) means slots 4, 5 and 6
    // of row 2.
    list->back().insert(list->back().end(), {currentIndexPool, maxStuffCount, counterEmitter});
}

engine::Sequence HintRocksAndVapors::TurnOffRocksAndVapor() {
    // The hub may be switched off by the freeze that comes before a restore.
    if (!fluidInteraction) fluidInteraction = engine::World::FindObjectOfType<FluidInteraction>(true);
    engine::Ref<FluidInteraction> hub = fluidInteraction;
    if (!hub) co_return;
    // Copies: a reaction may add runs while the rocks are parked one by one.
    const std::vector<int> rocksAcid = rocksIndexesAcid.empty() ? std::vector<int>{} : rocksIndexesAcid.back();
    const std::vector<int> rocksWater = rocksIndexesWater.empty() ? std::vector<int>{} : rocksIndexesWater.back();
    const std::vector<int> vaporAcid = vaporIndexesAcid.empty() ? std::vector<int>{} : vaporIndexesAcid.back();
    const std::vector<int> vaporWater = vaporIndexesWater.empty() ? std::vector<int>{} : vaporIndexesWater.back();
    // Every run of the step is parked, not only its first.
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<int>& runs = kind == 0 ? rocksAcid : rocksWater;
        // Adding to t instead of subtracting from size() avoids unsigned wrap-around on an empty
        // list, and an incomplete triple is never read. Six numbers give t = 0 and t = 3.
        for (size_t t = 0; t + 2 < runs.size(); t += 3) {
            for (int i = runs[t]; i < runs[t + 1]; ++i) {
                if (!hub) co_return;
                // The grid is fetched anew for each rock, after the hub test, because a reference
                // held across the frame's wait would dangle if the hub were destroyed.
                PoolGrid<PollRockOrVapor>& grid = kind == 0 ? hub->RocksAcid : hub->RocksWater;
                if (PollRockOrVapor* p = grid.At(runs[t + 2], i)) p->ConvertationOff();
                co_await engine::NextFrame();
            }
        }
    }
    // There is no wait from here on, so one test of the hub covers both kinds of puff and the grid
    // reference can be held for a whole walk.
    if (!hub) co_return;
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<int>& runs = kind == 0 ? vaporAcid : vaporWater;
        PoolGrid<PollRockOrVapor>& grid = kind == 0 ? hub->VaporAcid : hub->VaporWater;
        for (size_t t = 0; t + 2 < runs.size(); t += 3)
            for (int i = runs[t]; i < runs[t + 1]; ++i)
                if (PollRockOrVapor* p = grid.At(runs[t + 2], i)) p->ConvertationOff();
    }
}
