// The reaction tests of the liquid hub, run on every physics step.
//
// A step examines every N-th particle slot (N = StepInCounter) of both emitters of each pair,
// starting at the step counter's value after its increment: with N = 3 the start alternates 1, 2,
// so slot 0 and every slot that is a multiple of 3 are never examined. The levels' reaction timing is
// tuned on this, and it stays so.
#include <chrono>
#include <cmath>
#include <type_traits>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/log.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"

using engine::FluidEmitter;
using engine::Log;
using engine::Ref;

namespace {
using Clock = std::chrono::steady_clock;
// Seconds times 10000 gives tenths of a millisecond: 1 ms is reported as 10.
float TenthsOfMs(Clock::time_point since) {
    return static_cast<float>(std::chrono::duration<double>(Clock::now() - since).count() * 10000.0);
}
// Both bounds are excluded: for 3 and 7, a code of 5 is inside while exactly 3 or 7 is not.
bool Inside(float code, float min, float max) { return code > min && code < max; }
// Ignores z, so particles at different depths can still meet.
float Distance2D(engine::Vec3 a, engine::Vec3 b) { return (a.xy() - b.xy()).Length(); }
// The slot a table records at position k of an emitter's row; -1 when the table has no such entry.
int SlotOf(const FluidInteraction::ParticleTable& table, int row, int k) {
    if (row < 0 || row >= static_cast<int>(table.size())) return -1;
    const auto& records = table[static_cast<size_t>(row)];
    if (k < 0 || k >= static_cast<int>(records.size())) return -1;
    return records[static_cast<size_t>(k)].indexInActor;
}
// Visits the examined slots of every emitter of a list: start, start + stride, ... of each; the
// table gives the slot recorded at each examined position (without a table the position is the
// slot). fn(emitter, its solver, row in the list, slot, solver index), or without the row.
template <class Fn>
void ForExaminedSlots(const FluidInteraction::EmitterList& list, const FluidInteraction::ParticleTable* table, int start,
                      int stride, bool activeOnly, Fn&& fn) {
    for (size_t row = 0; row < list.size(); ++row) {
        FluidEmitter* e = list[row].get();
        // Emitters destroyed since the list was filled are skipped; inactive ones only when the
        // caller asks for it.
        if (!e || (activeOnly && !e->gameObject()->activeInHierarchy())) continue;
        engine::FluidSolver* s = e->boundSolver();
        if (!s) continue;
        const int slots = e->slotCount();
        // Needs a stride of at least 1 or it would not end; the callers clamp it. Start 1 and
        // stride 3 over 10 slots visit positions 1, 4 and 7.
        for (int k = start; k < slots; k += stride) {
            const int slot = table ? SlotOf(*table, static_cast<int>(row), k) : k;
            // A table row can be missing, shorter than the emitter or hold a slot beyond its
            // range; such positions are passed over, which keeps the array reads below in bounds.
            if (slot < 0 || slot >= slots) continue;
            // Translates the emitter's own slot into the solver-wide index. Life is kept by slot,
            // while position, velocity and user data are read by solver index.
            const int index = e->solverIndices()[static_cast<size_t>(slot)];
            // Chosen at compile time by the number of arguments the callable takes, so callers
            // that do not need the row can leave it out.
            if constexpr (std::is_invocable_v<Fn, FluidEmitter*, engine::FluidSolver*, int, int, int>)
                fn(e, s, static_cast<int>(row), slot, index);
            else
                fn(e, s, slot, index);
        }
    }
}
}  // namespace

// ---------------------------------------------------------------- schedule

void FluidInteraction::FixedUpdate() {
    if (removed_ || !isActiveAndEnabled()) return;
    ReactionStep();
}

// Runs the pair tests in a fixed order and times each group. Lava goes first: slots it kills have
// life 0 when the later water and acid tests reach them, and those tests skip a first-side
// particle without life.
void FluidInteraction::ReactionStep() {
    // Stands before the counter test, so fires follow their oil even in a step that runs no
    // reaction tests.
    MoveFireWithOil();
    if (skipFrames >= StepInCounter) return;
    // Raised before the tests because they read it as their start position.
    ++skipFrames;
    Clock::time_point t = Clock::now();
    LavaInteraction();
    TimeSpend = TenthsOfMs(t);
    t = Clock::now();
    AcidWithWaterOrOilAndWaterWithOil(Water, Oil, LiquidCode::Oil, 1, 5, LiquidCode::Water, paWaterList, paOilList,
                                      tempWaterTemp);
    TimeSpendWater = TenthsOfMs(t);
    t = Clock::now();
    AcidInteraction();
    TimeSpendAcid = TenthsOfMs(t);
    t = Clock::now();
    OilOrGasInteraction(Oil, LiquidCode::Oil);
    TimeSpendOil = TenthsOfMs(t);
    // Restarts the cycle: N = 4 gives starts 1, 2, 3 and then 1 again. With N = 1 each step starts
    // at 1 and examines every slot but 0.
    if (skipFrames >= StepInCounter - 1) skipFrames = 0;
}

// Lowers the stride, so more slots are examined per step, and stops at 1. Work grows with the
// square: two emitters of 300 slots make about 10,000 pairs at N = 3 and about 90,000 at N = 1.
int FluidInteraction::DownStep() {
    if (StepInCounter > 1) --StepInCounter;
    return StepInCounter;
}

// Raises the stride without an upper limit; reactions then need more steps to gather their
// contacts.
int FluidInteraction::UpStep() { return ++StepInCounter; }

// Water and acid use the same test with their own code ranges and their own lists of emitters that
// have reacted. A liquid without emitters or without a particle table is left out.
void FluidInteraction::LavaInteraction() {
    if (!Water.empty() && !paWaterList.empty()) WaterOrAcidWithLava(Water, paWaterList, 3, 7, tempWaterTemp, LiquidCode::Water);
    if (!Acid.empty() && !paAcidList.empty()) WaterOrAcidWithLava(Acid, paAcidList, 4, 8, tempAcidTemp, LiquidCode::Acid);
}

// Both tests share tempAcidTemp, also used by the lava test, so an acid emitter that has reacted
// with one liquid does not start a second fade. Gas is made inside that same guard, so such an
// acid makes no cloud with water afterwards.
void FluidInteraction::AcidInteraction() {
    if (!Acid.empty() && !Oil.empty())
        AcidWithWaterOrOilAndWaterWithOil(Acid, Oil, LiquidCode::Oil, 2, 6, LiquidCode::Acid, paAcidList, paOilList,
                                          tempAcidTemp);
    if (!Acid.empty() && !Water.empty())
        AcidWithWaterOrOilAndWaterWithOil(Acid, Water, LiquidCode::Water, 1, 4, LiquidCode::Acid, paAcidList,
                                          paWaterList, tempAcidTemp);
}

void FluidInteraction::WaterInteraction() {
    AcidWithWaterOrOilAndWaterWithOil(Water, Oil, LiquidCode::Oil, 1, 5, LiquidCode::Water, paWaterList, paOilList,
                                      tempWaterTemp);
}

void FluidInteraction::OilInteraction() { OilOrGasInteraction(Oil, LiquidCode::Oil); }

// Speed of the particle in slot 0, standing for the whole emitter; a velocity of (3, 4, 0, 0)
// gives 5. Returns 0 when there is no emitter, slot or solver.
float FluidInteraction::VelocitiesParticle(FluidEmitter* emitter) {
    if (!emitter || emitter->slotCount() == 0) return 0;
    engine::FluidSolver* s = emitter->boundSolver();
    if (!s) return 0;
    engine::Vec4 v = s->GetVelocity(emitter->solverIndices()[0]);
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}

// ---------------------------------------------------------------- reaction counter

bool FluidInteraction::Is10Percent(std::vector<int>& first, std::vector<int>& second, int firstIndex, int secondIndex,
                                   FluidEmitter* firstEmitter, FluidEmitter* secondEmitter, float threshold) {
    // Collects distinct solver indices, so a particle that stays in contact counts once. The lists
    // live in the hub and keep filling over later pairs and steps until the threshold is passed.
    if (std::find(first.begin(), first.end(), firstIndex) == first.end()) first.push_back(firstIndex);
    if (std::find(second.begin(), second.end(), secondIndex) == second.end()) second.push_back(secondIndex);
    // Both sides scaled by slots / 100: no change for an emitter with slots, never true without any.
    const float a = firstEmitter ? static_cast<float>(firstEmitter->slotCount()) / 100.0f : 0.0f;
    const float b = secondEmitter ? static_cast<float>(secondEmitter->slotCount()) / 100.0f : 0.0f;
    // The threshold is in effect a count of particles: with 10, the eleventh distinct index on
    // either side passes, whatever the emitter's size.
    const bool passed = static_cast<float>(first.size()) * a > threshold * a ||
                        static_cast<float>(second.size()) * b > threshold * b;
    // Both sides start over after a pass, so the next reaction has to gather a full count again.
    if (passed) {
        first.clear();
        second.clear();
    }
    return passed;
}

// ---------------------------------------------------------------- lava with water or acid

void FluidInteraction::WaterOrAcidWithLava(const EmitterList& list, const ParticleTable& table, float min, float max,
                                           EmitterList& reacted, float pure) {
    // Keeps the stride usable for the slot loop even if StepInCounter were 0.
    const int stride = std::max(1, StepInCounter);
    const int start = skipFrames;
    ForExaminedSlots(Lava, &paLavaList, start, stride, true, [&](FluidEmitter* L, engine::FluidSolver* ls, int g, int lavaIndex) {
        // Kept in a member that the inner loop reads for each partner of this lava particle.
        tempLavaFloat = ls->GetUserData(lavaIndex).x;
        // Pure lava meets nothing (the pair test below would skip every pair of it).
        if (tempLavaFloat == LiquidCode::Lava) return;
        const engine::Vec3 lavaAt = ls->GetPosition(lavaIndex);
        ForExaminedSlots(list, &table, start, stride, false, [&](FluidEmitter* E, engine::FluidSolver* es, int m, int index) {
            const float code = es->GetUserData(index).x;
            if (code == pure || tempLavaFloat == LiquidCode::Lava) return;
            // A particle already used up meets nothing more. Once this lava slot has been killed
            // below, the rest of the inner loop falls through here, so it takes one partner at
            // most.
            if (E->life[static_cast<size_t>(m)] == 0 || L->life[static_cast<size_t>(g)] == 0) return;
            // At least one of the two must carry a mixed code within the range. For 3 and 7, a
            // lava code of 5.2 is enough whatever the partner holds.
            if (!Inside(code, min, max) && !Inside(tempLavaFloat, min, max)) return;
            if (Distance2D(es->GetPosition(index), lavaAt) >= 0.7f) return;
            // Both particles die on contact even when the counter has not passed yet, so small
            // contacts wear the liquids away before the full reaction starts.
            E->life[static_cast<size_t>(m)] = 0;
            L->life[static_cast<size_t>(g)] = 0;
            if (!Is10Percent(percentToInteractLava, percentToInteractSecondLava, index, lavaIndex, E, L, percentToInteract))
                return;
            // The lava and its partner are checked separately, so lava that has already reacted
            // can still set off a new water or acid emitter.
            if (!Contains(tempLavaTemp, L)) {
                tempLavaTemp.emplace_back(L);
                Log::Info("Lava in WaterOrAcid");
                L->speed = 0;
                Run(ChangeEmitterLifeTimeOff(L, waitAfterInteract, waitBetweenIteraction));
                // The overload that takes the list passes the fade on to a lava emitter touching
                // this one.
                Run(ChangeEmitterLifeTimeOff(L, Lava, waitAfterInteract, 0));
                Run(SpawnRocks(L, E, false));
                Run(SpawnRocks(L, E, true));
            }
            if (!Contains(reacted, E)) {
                reacted.emplace_back(E);
                E->speed = 0;
                Log::Info("WaterOrAcid in Lava");
                Run(ChangeEmitterLifeTimeOff(E, waitAfterInteract, waitBetweenIteraction));
                Run(ChangeEmitterLifeTimeOff(E, list, waitAfterInteract, 0));
                Run(SpawnRocks(L, E, false));
                Run(SpawnRocks(L, E, true));
            }
        });
    });
}

// ---------------------------------------------------------------- water or acid with oil or water

void FluidInteraction::AcidWithWaterOrOilAndWaterWithOil(const EmitterList& first, const EmitterList& second,
                                                         float pureSecond, float min, float max, float pureFirst,
                                                         const ParticleTable& firstTable,
                                                         const ParticleTable& secondTable, EmitterList& reacted) {
    const int stride = std::max(1, StepInCounter);
    const int start = skipFrames;
    ForExaminedSlots(first, &firstTable, start, stride, false, [&](FluidEmitter* E1, engine::FluidSolver* s1, int l, int index1) {
        const float code1 = s1->GetUserData(index1).x;
        if (code1 == pureFirst) return;  // every pair of a pure particle is skipped
        // Depends on the first particle alone, so it is worked out once for all its partners.
        const bool inside1 = Inside(code1, min, max);
        const engine::Vec3 at1 = s1->GetPosition(index1);
        ForExaminedSlots(second, &secondTable, start, stride, false, [&](FluidEmitter* E2, engine::FluidSolver* s2, int c, int index2) {
            const float code2 = s2->GetUserData(index2).x;
            if (code2 == pureSecond) return;
            // Tested inside the pair loop because an earlier partner in this same loop may have
            // just killed the particle.
            if (E1->life[static_cast<size_t>(l)] == 0) return;
            // One mixed code within the range is enough, from either side.
            if (!inside1 && !Inside(code2, min, max)) return;
            if (Distance2D(at1, s2->GetPosition(index2)) >= 0.4f) return;
            E1->life[static_cast<size_t>(l)] = 0;
            const bool secondIsWater = E2->gameObject()->layer() == LiquidLayer::Water_01;
            // Water dies along with its partner, but oil survives the meeting and has its code
            // reset at the end instead.
            if (secondIsWater) E2->life[static_cast<size_t>(c)] = 0;
            // These two lists are shared by water with oil, acid with oil and acid with water, so
            // contacts of the three pairings add up to one count.
            if (!Is10Percent(percentToInteractWater, percentToInteractSecondWater, index1, index2, E1, E2, percentToInteract))
                return;
            Log::Info("Water or acid in water in oil");
            if (!Contains(reacted, E1)) {
                reacted.emplace_back(E1);
                E1->speed = 0;
                Run(ChangeEmitterLifeTimeOff(E1, waitAfterInteract, waitBetweenIteraction));
                Run(ChangeEmitterLifeTimeOff(E1, first, waitAfterInteract, 0));
                // Acid with water is the pairing that uses up both emitters, so the water fades
                // too and a gas cloud is started.
                if (E1->gameObject()->layer() == LiquidLayer::Acid && secondIsWater) {
                    E2->speed = 0;
                    Run(ChangeEmitterLifeTimeOff(E2, waitAfterInteract, waitBetweenIteraction));
                    // The order of the arguments matters: water first, then acid, whose row
                    // selects the cloud.
                    Run(CreatGasAtRealtime(E2, E1));
                }
            }
            // The oil particle that met it becomes pure oil again.
            if (E2->gameObject()->layer() == LiquidLayer::Oil) s2->SetUserData(index2, {5, 5, 5, 5});
        });
    });
}

// ---------------------------------------------------------------- oil with lava

void FluidInteraction::OilOrGasInteraction(const EmitterList& oil, float pure) {
    const int stride = std::max(1, StepInCounter);
    const int start = skipFrames;
    // A row beyond the table counts as not burning.
    auto burning = [this](int o) { return o < static_cast<int>(isStartSequenceOil.size()) && isStartSequenceOil[static_cast<size_t>(o)]; };
    // No particle table is passed for oil or lava here, so positions are used directly as slots.
    ForExaminedSlots(oil, nullptr, start, stride, false, [&](FluidEmitter* O, engine::FluidSolver* so, int o, int, int oilIndex) {
        tempOilOrGasFloat = so->GetUserData(oilIndex).x;
        // Pure oil, or oil already burning, meets nothing.
        if (tempOilOrGasFloat == pure || burning(o) || O->gameObject()->layer() != LiquidLayer::Oil) return;
        const engine::Vec3 oilAt = so->GetPosition(oilIndex);
        ForExaminedSlots(Lava, nullptr, start, stride, false, [&](FluidEmitter* L, engine::FluidSolver* ls, int, int, int lavaIndex) {
            tempLavaFloat = ls->GetUserData(lavaIndex).x;
            // Lighting it in this step stops the oil's tests at once.
            if (tempLavaFloat == LiquidCode::Lava || burning(o)) return;
            // Oil with a code between 6.5 and 7.5 qualifies by itself; otherwise the lava's code
            // must lie there and the oil must not have been lit. Oil 6.0 with lava 7.2 passes, 6.0
            // with 6.0 does not.
            if (!Inside(tempOilOrGasFloat, 6.5f, 7.5f) && !(Inside(tempLavaFloat, 6.5f, 7.5f) && !Contains(tempOilTemp, O)))
                return;
            if (Distance2D(oilAt, ls->GetPosition(lavaIndex)) >= 0.4f) return;
            // Unlike the water and acid tests, no particle is killed here; contacts are only
            // counted until the oil is lit.
            if (!Is10Percent(percentToInteractGas, percentToInteractSecondGas, oilIndex, lavaIndex, O, L, percentToInteract))
                return;
            if (!Contains(tempOilTemp, O)) IgniteOil(O, o);
            if (!Contains(tempLavaTemp, L)) {
                tempLavaTemp.emplace_back(L);
                L->speed = 0;
                // After meeting oil the lava starts to fade 0.2 s later instead of after
                // waitAfterInteract, and no rocks or vapour are made.
                Run(ChangeEmitterLifeTimeOff(L, 0.2f, waitBetweenIteraction));
                Run(ChangeEmitterLifeTimeOff(L, Lava, 0.2f, 0));
            }
            Log::Info("Oil With Lava");
        });
    });
}

// The common way to light oil, reached from contact with lava and from a fire source. It marks the
// row, places the fires, opens the damage window and schedules the fade for the end of the burn.
void FluidInteraction::IgniteOil(FluidEmitter* O, int o) {
    if (Contains(tempOilTemp, O)) return;  // burning (or burnt) oil is not lit again
    Run(HelperOilStop(o));
    // This entry is what the guard at the top tests, so the emitter can be lit once as long as it
    // stays in the list.
    tempOilTemp.emplace_back(O);
    Run(HelperSpawnOil(O, 0.01f));
    O->speed = 0;
    const bool timed = o >= 0 && o < static_cast<int>(TimeToLifeOff.size());
    // Without a burn time the oil is still used up: burn is 0, so the fade is due at once and no
    // damage window opens.
    if (!timed) MissingPool("the fire pool (burn times)");
    const float burn = timed ? TimeToLifeOff[static_cast<size_t>(o)] : 0.0f;
    // Has to go with the lit mark set above, because MoveFireWithOil puts out the fires of a lit
    // row whose damage flag is false.
    if (timed) Run(IsOilDamage(o));
    // At least 1, so that the division below is defined for an emitter without slots.
    const int slots = std::max(1, O->slotCount());
    // The oil burns for the full time and then takes about as long again to vanish: a burn of 4 s
    // with 200 slots waits 4 s, then 0.02 s per slot, or one frame if that is longer.
    Run(ChangeEmitterLifeTimeOff(O, burn, burn / static_cast<float>(slots)));
    Run(ChangeEmitterLifeTimeOff(O, Oil, burn, 0));
}

// ---------------------------------------------------------------- fires following their oil

void FluidInteraction::MoveFireWithOil() {
    // Each fire placed on a burning oil rides on the particle of its slot (fire j on slot step * j,
    // as they were placed); it goes out when that particle is gone or the burn is over.
    for (size_t o = 0; o < Oil.size(); ++o) {
        // Unlit rows have no placed fires to move.
        if (o >= isStartSequenceOil.size() || !isStartSequenceOil[o]) continue;
        if (o >= MaxFireCount.size() || o >= CurrentFirePool.size() || static_cast<int>(o) >= FireOils.rows()) continue;
        const int fires = MaxFireCount[o];
        if (fires <= 0) continue;
        FluidEmitter* O = Oil[o].get();
        // Also false once the damage window has closed, which is how the end of the burn reaches
        // the fires.
        const bool burning = O && O->boundSolver() && o < isOilDamage.size() && isOilDamage[o];
        // Must stay the same formula as in HelperSpawnOil, or the fires would jump to other
        // particles.
        const int step = O ? std::max(1, O->slotCount() / fires) : 1;
        // With no burning oil the live count is 0, so the test below switches off each fire that
        // is still active.
        const int live = burning ? O->liveCount() : 0;
        // Fires are placed one after another, so the loop stops at the number taken from the pool
        // so far.
        for (int j = 0; j < std::min(fires, CurrentFirePool[o]); ++j) {
            ::Oil* fire = FireOils.At(static_cast<int>(o), j);
            // A fire that has gone out is not switched on again from here.
            if (!fire || !fire->gameObject()->activeSelf()) continue;
            const int slot = step * j;
            if (slot >= live) {
                fire->gameObject()->SetActive(false);
                continue;
            }
            // O cannot be null at this point: a slot below live means the live count came from a
            // burning emitter.
            const engine::Vec3 p = O->GetSlotPosition(slot);
            fire->transform().SetPosition({p.x, p.y, 0});
        }
    }
}
