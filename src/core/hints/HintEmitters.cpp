/*
 * Keeps two histories of the liquids, slot positions read from the hub's emitter lists and marks
 * fed by the hub's dissolution event, and restores from the newest entries. The step event opens
 * the marks first and then, if a hub is known, the positions. ChangeEmittersOn uses both to revive
 * emitters at the middle of their recorded liquid, while LoadPosEmitters teleports the particles
 * one by one and finally removes the record it used. Revival therefore has to come before the
 * restore: afterwards the newest position record is that of an earlier step.
 */
#include "core/hints/HintEmitters.h"

#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/world.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"
#include "mechanics/InteractableObject.h"

LF_REGISTER_COMPONENT(HintEmitters)

namespace {
// The hook is static and outlives any component, so a run reset puts the do-nothing function back.
// LoadPosEmitters calls it without a test, so it must hold something callable at all times.
[[maybe_unused]] const int kReset =
    engine::RunState::OnReset([] { HintEmitters::OnRestoreEmitter = [](engine::FluidEmitter*) {}; });

// Null means that no step has been opened yet. The pointer leads into the outer vector, so it must
// not be kept across a push of a new step.
std::vector<bool>* Latest(std::vector<std::vector<bool>>& list) { return list.empty() ? nullptr : &list.back(); }
}  // namespace

void HintEmitters::Awake() {
    fluidInteract = engine::World::FindObjectOfType<FluidInteraction>();
    InteractableObject::ImSavePosEmitters.Add(this, &HintEmitters::AddStepIndex);
    FluidInteraction::OnDissolutionEmitter.Add(this, &HintEmitters::AddTrueWhenEmitterDissolution);
}

void HintEmitters::OnDestroy() {
    InteractableObject::ImSavePosEmitters.Remove(this, &HintEmitters::AddStepIndex);
    FluidInteraction::OnDissolutionEmitter.Remove(this, &HintEmitters::AddTrueWhenEmitterDissolution);
}

void HintEmitters::AddStepIndex() {
    // Done before the hub is looked for, so that a step without a hub still gets its own marks and
    // a later dissolution is not booked on the step before.
    AddIndexOrderToEmittersBoolList();
    // A hub made after this component woke is found at the first step.
    if (!fluidInteract) fluidInteract = engine::World::FindObjectOfType<FluidInteraction>();
    FluidInteraction* hub = fluidInteract.get();
    if (!hub) return;
    SavePosEmitters(hub->Lava, lavaPos);
    SavePosEmitters(hub->Water, waterPos);
    SavePosEmitters(hub->Acid, acidPos);
    SavePosEmitters(hub->Oil, oilPos);
}

void HintEmitters::AddIndexOrderToEmittersBoolList() {
    // The leading false lets back() answer for a step in which nothing dissolved. After two
    // dissolutions the record is {false, true, true} and back() is true.
    acidDissolution.push_back({false});
    waterDissolution.push_back({false});
    lavaDissolution.push_back({false});
}

void HintEmitters::SavePosEmitters(const EmitterList& emitters, PositionRecords& positions) {
    // A liquid without emitters adds no record, so its records can be fewer than the steps, and
    // back() is the latest step in which it had emitters.
    if (emitters.empty()) return;
    std::vector<std::vector<engine::Vec3>> record;
    record.reserve(emitters.size());
    for (const engine::Ref<engine::FluidEmitter>& ref : emitters) {
        std::vector<engine::Vec3> slots;
        if (engine::FluidEmitter* e = ref.get()) {
            const int n = e->slotCount();
            slots.reserve(static_cast<size_t>(n));
            for (int s = 0; s < n; ++s) slots.push_back(e->GetSlotPosition(s));
        }
        // An emitter that is gone adds an empty entry, so entry k stays emitter k. Readers take an
        // empty entry to mean that nothing was recorded.
        record.push_back(std::move(slots));
    }
    positions.push_back(std::move(record));
}

void HintEmitters::AddTrueWhenEmitterDissolution(engine::FluidEmitter* emitter) {
    if (!emitter) return;
    std::vector<std::vector<bool>>* list = nullptr;
    switch (emitter->gameObject()->layer()) {
        case LiquidLayer::Acid: list = &acidDissolution; break;
        case LiquidLayer::Water_01: list = &waterDissolution; break;
        case LiquidLayer::Lava: list = &lavaDissolution; break;
        default: return;
    }
    // A dissolution that comes before the first step finds no record and is dropped.
    if (std::vector<bool>* record = Latest(*list)) record->push_back(true);
}

void HintEmitters::ChangeEmittersOn() {
    FluidInteraction* hub = fluidInteract.get();
    if (!hub) return;
    struct Liquid {
        std::vector<std::vector<bool>>* markers;
        const EmitterList* emitters;
        const std::vector<std::vector<engine::ParticleInActor>>* particles;
        const PositionRecords* positions;
    };
    const Liquid liquids[] = {{&acidDissolution, &hub->Acid, &hub->paAcidList, &acidPos},
                              {&waterDissolution, &hub->Water, &hub->paWaterList, &waterPos},
                              {&lavaDissolution, &hub->Lava, &hub->paLavaList, &lavaPos}};
    for (const Liquid& l : liquids) {
        const std::vector<bool>* record = Latest(*l.markers);
        // The last mark speaks for the liquid as a whole, not for one emitter: {false} skips it,
        // {false, true} passes all its emitters on, and LifeEmittersOn then picks out the
        // dissolved ones by their life values.
        if (record && !record->empty() && record->back()) LifeEmittersOn(*l.emitters, *l.particles, *l.positions);
    }
}

void HintEmitters::LifeEmittersOn(const EmitterList& emitters, const std::vector<std::vector<engine::ParticleInActor>>&,
                                  const PositionRecords& positions) {
    for (size_t k = 0; k < emitters.size(); ++k) {
        engine::FluidEmitter* e = emitters[k].get();
        if (!e) continue;
        std::vector<float> life = e->life;
        // The first slot stands for the whole emitter: a life of exactly 0 there counts as
        // dissolved, and then every slot is refilled. Otherwise the life values go back unchanged.
        if (!life.empty() && life[0] == 0) {
            // Dissolved: it comes back where its liquid was, as a full body.
            if (!positions.empty() && k < positions.back().size() && !positions.back()[k].empty())
                e->transform().SetPosition(ReturnMidPositions(emitters, positions, static_cast<int>(k)));
            e->speed = 2;
            std::fill(life.begin(), life.end(), 1000.0f);
        }
        e->life = std::move(life);
    }
}

// Takes the mean of the slots recorded for one emitter: slots at (0, 2, 0) and (4, 4, 0) give (2,
// 3, 0). With no record, an index out of range or an empty entry it returns a default vector,
// which is why LifeEmittersOn checks for these cases before moving anything.
engine::Vec3 HintEmitters::ReturnMidPositions(const EmitterList&, const PositionRecords& positions, int indexEmitter) {
    if (positions.empty() || indexEmitter < 0 || indexEmitter >= static_cast<int>(positions.back().size())) return {};
    const std::vector<engine::Vec3>& list = positions.back()[static_cast<size_t>(indexEmitter)];
    if (list.empty()) return {};
    engine::Vec3 sum;
    for (const engine::Vec3& p : list) sum = sum + p;
    return sum / static_cast<float>(list.size());
}

// The list is taken by value because the sequence goes on over many frames, when a list owned by
// the caller may no longer exist.
engine::Sequence HintEmitters::LoadPosEmitters(EmitterList emitter) {
    FluidInteraction* hub = fluidInteract.get();
    // The first emitter's layer decides the liquid for the whole list, so it has to be alive; if
    // it is not, the restore ends with the record untouched.
    if (emitter.empty() || !hub || !emitter.front()) co_return;
    PositionRecords* positions = nullptr;
    const std::vector<std::vector<engine::ParticleInActor>>* particles = nullptr;
    switch (emitter.front()->gameObject()->layer()) {
        case LiquidLayer::Lava: positions = &lavaPos; particles = &hub->paLavaList; break;
        case LiquidLayer::Water_01: positions = &waterPos; particles = &hub->paWaterList; break;
        case LiquidLayer::Acid: positions = &acidPos; particles = &hub->paAcidList; break;
        case LiquidLayer::Oil: positions = &oilPos; particles = &hub->paOilList; break;
        case LiquidLayer::Gas: positions = &gasPos; particles = &hub->paGasList; break;
        default: co_return;
    }
    if (positions->empty()) co_return;
    // The record and the particle tables are copied: the hub and this component may change them
    // while the restore runs.
    const std::vector<std::vector<engine::Vec3>> record = positions->back();
    const std::vector<std::vector<engine::ParticleInActor>> table = *particles;
    engine::Ref<FluidInteraction> hubRef(hub);
    for (size_t j = 0; j < record.size(); ++j) {
        for (size_t b = 0; b < record[j].size(); ++b) {
            engine::FluidEmitter* e = j < emitter.size() ? emitter[j].get() : nullptr;
            if (!e) break;  // gone: passed over
            // The table gives the slot a particle holds in its actor, and a particle without an
            // entry uses its own position in the record. If row j holds the indices {7, 3},
            // position 1 goes to slot 3 and position 2 to slot 2.
            const int slot = j < table.size() && b < table[j].size() ? table[j][b].indexInActor : static_cast<int>(b);
            e->TeleportSlot(slot, record[j][b]);
            engine::Log::Info("Teleport!!!!!!!!!!!!!!!!!!");
            co_await engine::NextFrame();
            // The emitter is looked up again because it may have been destroyed during the frame's
            // wait. The index needs no new check, since a non-null e above proves that j is in
            // range.
            if ((e = emitter[j].get())) SwitchUserData(e, static_cast<int>(b));
        }
        if (j < emitter.size())
            if (engine::FluidEmitter* e = emitter[j].get()) OnRestoreEmitter(e);
    }
    // The record goes only after the last particle, and the list is tested again because frames
    // have passed since the first test.
    if (!positions->empty()) positions->pop_back();
}

void HintEmitters::SwitchUserData(engine::FluidEmitter* emitter, int indiciesIndex) {
    float v = 0;
    switch (emitter->gameObject()->layer()) {
        case LiquidLayer::Lava: v = LiquidCode::Lava; break;
        case LiquidLayer::Oil: v = LiquidCode::Oil; break;
        case LiquidLayer::Acid: v = LiquidCode::Acid; break;
        default: return;
    }
    engine::FluidSolver* solver = emitter->boundSolver();
    // User data is addressed by solver index, so the emitter's own particle number is translated
    // first: with indices {40, 41, 42}, particle 1 is written at 41. A number outside the list
    // writes nothing.
    const std::vector<int>& indices = emitter->solverIndices();
    if (!solver || indiciesIndex < 0 || indiciesIndex >= static_cast<int>(indices.size())) return;
    solver->SetUserData(indices[static_cast<size_t>(indiciesIndex)], {v, v, v, v});
}

void HintEmitters::FreezeEmitters(bool isEnabled) {
    FluidInteraction* hub = fluidInteract.get();
    engine::FluidSolver* solver = hub ? hub->solver.get() : nullptr;
    // The static solver is the fallback both when there is no hub and when the hub has no solver.
    if (!solver) solver = FluidInteraction::instance.get();
    if (solver) solver->SetEnabled(isEnabled);
    // The reaction tests are held too: particles revived where they dissolved would otherwise react
    // again before they are put back.
    if (hub) hub->SetEnabled(isEnabled);
}
