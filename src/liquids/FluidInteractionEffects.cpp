// The reaction effects of the liquid hub: timed sequences that carry a reaction out over the next
// seconds. Waits are in scaled game time (a paused game holds them) and last at least one frame.
#include <algorithm>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"

using engine::FluidEmitter;
using engine::Log;
using engine::ParticleSystem;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {
// Takes a snapshot of the slot positions without z; the index in the result is the slot number
// until the caller sorts it.
std::vector<Vec2> SlotPositions(FluidEmitter* e) {
    std::vector<Vec2> out;
    const int n = e->slotCount();
    out.reserve(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) out.push_back(e->GetSlotPosition(s).xy());
    return out;
}
// Returns false and leaves mean untouched for a null emitter or one without slots, which also
// avoids dividing by zero.
bool MeanPosition(FluidEmitter* e, Vec2& mean) {
    const int n = e ? e->slotCount() : 0;
    if (n == 0) return false;
    Vec2 sum;
    for (int s = 0; s < n; ++s) sum += e->GetSlotPosition(s).xy();
    mean = sum / static_cast<float>(n);
    return true;
}
// Puts a pooled object in play at `p` when that is within 1 of `mid`, else at `mid`.
void Place(PollRockOrVapor* pooled, Vec2 p, Vec2 mid) {
    if (!pooled) return;
    Vec2 at = (p - mid).Length() < 1.0f ? p : mid;
    pooled->Convertation({at.x, at.y, 0});
}
}  // namespace

// ---------------------------------------------------------------- fade

engine::Sequence FluidInteraction::ChangeEmitterLifeTimeOff(Ref<FluidEmitter> ref, float firstWait, float waitBetween) {
    // Fades one emitter out: after firstWait it kills particles one per pass while the effects die
    // down, then clears what is left. Listeners hear of the fade before the first wait.
    OnDissolutionEmitter.Invoke(ref.get());
    co_await engine::WaitForSeconds(firstWait);
    FluidEmitter* E = ref.get();
    // The emitter can be destroyed during any wait, so the pointer is fetched again from the Ref
    // after each one.
    if (!E) co_return;
    const int layer = E->gameObject()->layer();
    const bool oil = layer == LiquidLayer::Oil;
    // The effects active now; the first five have their lifetime multiplier recorded, all of them fade.
    std::vector<Ref<ParticleSystem>> effects;
    for (ParticleSystem* ps : E->GetComponentsInChildren<ParticleSystem>(false)) effects.emplace_back(ps);
    // Oil has no record, because its effects lose their emission rate below and keep their
    // lifetime multiplier.
    std::array<float, 5>* record = layer == LiquidLayer::Acid       ? &lifePSAcid
                                   : layer == LiquidLayer::Water_01 ? &lifePSWater
                                   : layer == LiquidLayer::Lava     ? &lifePSLava
                                                                    : nullptr;
    // Must happen before the loop below starts lowering the multipliers, or the recorded values
    // would be partly faded ones.
    if (record)
        for (size_t k = 0; k < effects.size() && k < record->size(); ++k) (*record)[k] = effects[k]->startLifetimeMultiplier;

    const int slots = E->slotCount();
    // One pass per slot counted at the start. As a wait lasts at least a frame, 100 slots take at
    // least 100 frames, however small waitBetween is.
    for (int i = 0; i < slots; ++i) {
        E = ref.get();
        if (!E) co_return;
        for (const Ref<ParticleSystem>& r : effects) {
            ParticleSystem* ps = r.get();
            if (!ps) continue;
            // Lowers the multiplier by 5 times the frame time in each pass: at 0.02 s per frame
            // that is 0.1.
            if (oil) ps->emissionRate = 0;
            else ps->startLifetimeMultiplier -= 5.0f * engine::Time::deltaTime;
        }
        // Only slot 0 is killed here, and the event is sent only if it held a live particle. With
        // 40 slots the reported counts run 40, 39 and so on down to 1 at most; the 0 is sent after
        // the loop.
        if (!E->life.empty() && E->life[0] != 0) {
            E->life[0] = 0;
            changeEmitterCount.Invoke(E, slots - i);
        }
        co_await engine::WaitForSeconds(waitBetween);
    }
    E = ref.get();
    if (!E) co_return;
    // Catches the particles that the passes through slot 0 did not kill.
    std::fill(E->life.begin(), E->life.end(), 0.0f);
    if (!oil) {
        for (const Ref<ParticleSystem>& r : effects) {
            ParticleSystem* ps = r.get();
            if (!ps) continue;
            ps->startLifetime = 0;
            ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
            // The emitter's own object stays active even when it carries one of the effects;
            // switching it off would take the emitter with it.
            if (ps->gameObject() != E->gameObject()) ps->gameObject()->SetActive(false);
        }
    }
    changeEmitterCount.Invoke(E, 0);
}

// Passes the fade on to one touching neighbour from the same list. The list is held by reference
// across the wait, so it must outlive the sequence; the callers pass the hub's member lists.
engine::Sequence FluidInteraction::ChangeEmitterLifeTimeOff(Ref<FluidEmitter> ref, const EmitterList& list,
                                                            float firstWait, float) {
    co_await engine::WaitForSeconds(firstWait);
    FluidEmitter* E = ref.get();
    if (!E || !Contains(list, E)) co_return;
    EmitterList others;
    for (const Ref<FluidEmitter>& r : list)
        if (r.get() != E) others.push_back(r);
    // Positions are read after the wait, so touching is judged when the fade is due, not when the
    // reaction began.
    const std::vector<Vec2> mine = SlotPositions(E);
    for (const Ref<FluidEmitter>& r : others) {
        FluidEmitter* O = r.get();
        if (!O || !O->gameObject()->activeInHierarchy()) continue;
        const std::vector<Vec2> theirs = SlotPositions(O);
        bool touching = false;
        // One pair of slots closer than 0.1 is enough, and both loops stop at the first such pair.
        for (size_t a = 0; a < mine.size() && !touching; ++a)
            for (size_t b = 0; b < theirs.size() && !touching; ++b) touching = (mine[a] - theirs[b]).Length() < 0.1f;
        if (!touching) continue;
        O->speed = 0;
        // The neighbour gets the plain fade, which does not look for neighbours, so the spread
        // ends after one step.
        Run(ChangeEmitterLifeTimeOff(O, waitAfterInteract, waitBetweenIteraction));
        Log::Info("+++++++++++++++++++++++");
        // Only the first touching emitter in list order is taken.
        co_return;
    }
}

// ---------------------------------------------------------------- rocks and vapour

void FluidInteraction::IniSpawnRocks(const EmitterList& list, FluidEmitter* waterOrAcid, PoolGrid<PollRockOrVapor>& grid,
                                     const std::vector<int>& counts) {
    // These members are shared by all reactions, so the values hold only until the next call;
    // SpawnRocks copies them before its first wait. An emitter without a count gets 0, and then
    // nothing is placed.
    counterWaterOrAcid = IndexOf(list, waterOrAcid);
    const bool counted = counterWaterOrAcid >= 0 && counterWaterOrAcid < static_cast<int>(counts.size());
    maxRocksOrVaporCount = counted ? counts[static_cast<size_t>(counterWaterOrAcid)] : 0;
    rocksOrVapor = &grid;
}

// Leaves the points in ascending y, so that SpawnRocks, taking evenly spaced entries, spreads its
// objects over the height of the liquid.
void FluidInteraction::SortListTransform(std::vector<Vec2>& points) {
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
}

// Halfway between the mean positions of two emitters: means (0,0) and (4,2) give (2,1). A side
// without slots takes the other's mean, so the result is then that mean.
Vec2 FluidInteraction::MidPosition(FluidEmitter* a, FluidEmitter* b) {
    Vec2 ma, mb;
    const bool hasA = MeanPosition(a, ma), hasB = MeanPosition(b, mb);
    if (!hasA) ma = mb;
    if (!hasB) mb = ma;
    return (ma + mb) * 0.5f;
}

// Places M pooled rocks or vapour objects over time, the first half along the lava and the rest
// along the water or acid. It ends early if either emitter disappears, leaving in place what was
// already put down.
engine::Sequence FluidInteraction::SpawnRocks(Ref<FluidEmitter> lavaRef, Ref<FluidEmitter> ref, bool rock) {
    FluidEmitter* L = lavaRef.get();
    FluidEmitter* E = ref.get();
    if (!L || !E) co_return;
    const bool water = E->gameObject()->layer() == LiquidLayer::Water_01;
    IniSpawnRocks(water ? Water : Acid, E,
                  water ? (rock ? RocksWater : VaporWater) : (rock ? RocksAcid : VaporAcid),
                  water ? (rock ? MaxRocksCountWater : MaxVaporCountWater) : (rock ? MaxRocksCountAcid : MaxVaporCountAcid));
    // Copied to locals because another reaction may overwrite the members while this sequence
    // waits.
    const int row = counterWaterOrAcid;
    const int M = maxRocksOrVaporCount;
    PoolGrid<PollRockOrVapor>* grid = rocksOrVapor;
    if (row < 0 || !grid || row >= grid->rows()) {
        MissingPool(rock ? "the rock pool" : "the vapour pool");
        co_return;
    }
    // The run of pool slots this reaction takes, for the hint rewind.
    OnPullIndexes.Invoke(0, M, rock, E, row);
    // The sorted points stay as they were at the start of the reaction, while the midpoint is
    // worked out anew for each object.
    std::vector<Vec2> lavaPoints = SlotPositions(L);
    std::vector<Vec2> points = SlotPositions(E);
    SortListTransform(lavaPoints);
    SortListTransform(points);
    co_await engine::WaitForSeconds(rock ? 0.1f : 0.0f);

    // An odd count gives the extra object to the second loop: 7 becomes 3 and 4. With M at 0
    // neither loop runs, so the divisions by M are not reached.
    const int half = M / 2;
    for (int j = 0; j < half; ++j) {
        L = lavaRef.get();
        E = ref.get();
        if (!L || !E) co_return;
        const Vec2 mid = MidPosition(L, E);
        // Spreads the objects over the sorted points: 100 slots and M = 10 give positions 0, 20,
        // 40, 60 and 80. With fewer slots than M the quotient is 0 and they all use the first
        // point.
        const size_t at = static_cast<size_t>(2 * j * (L->slotCount() / M));
        // The size test covers an empty snapshot and a slot count that has changed since it was
        // taken.
        if (at < lavaPoints.size()) Place(grid->At(row, j), lavaPoints[at], mid);
        co_await engine::WaitForSeconds(rock ? 0.01f : 0.05f);
    }
    for (int j = half; j < M; ++j) {
        L = lavaRef.get();
        E = ref.get();
        if (!L || !E) co_return;
        const Vec2 mid = MidPosition(L, E);
        // Subtracting half restarts the spacing at 0 for the second liquid's own points.
        const size_t at = static_cast<size_t>(2 * (j - half) * (E->slotCount() / M));
        if (at < points.size()) Place(grid->At(row, j), points[at], mid);
        co_await engine::WaitForSeconds(0.05f);
    }
}

// ---------------------------------------------------------------- gas cloud

engine::Sequence FluidInteraction::CreatGasAtRealtime(Ref<FluidEmitter> waterRef, Ref<FluidEmitter> acidRef) {
    co_await engine::WaitForSeconds(0.5f);
    FluidEmitter* W = waterRef.get();
    FluidEmitter* A = acidRef.get();
    if (!W || !A) co_return;
    // Clouds are stored per acid emitter, so the acid's row picks the cloud.
    const int row = IndexOf(Acid, A);
    engine::GameObject* cloud = row >= 0 && row < static_cast<int>(gazRTList.size()) ? gazRTList[static_cast<size_t>(row)].get() : nullptr;
    if (!cloud) {
        MissingPool("the gas clouds");
        co_return;
    }
    // Worked out after the wait, so the cloud appears where the two liquids are by then.
    const Vec2 mid = MidPosition(A, W);
    // Moved before it is switched on, so it does not show at its old place.
    cloud->transform().SetPosition({mid.x, mid.y, 0});
    cloud->SetActive(true);
}

// ---------------------------------------------------------------- oil on fire

engine::Sequence FluidInteraction::HelperOilStop(int o) {
    // Marks the oil row as lit: OilOrGasInteraction then stops testing it and MoveFireWithOil
    // starts handling its fires. Rows outside the table are ignored.
    if (o >= 0 && o < static_cast<int>(isStartSequenceOil.size()) && !isStartSequenceOil[static_cast<size_t>(o)])
        isStartSequenceOil[static_cast<size_t>(o)] = true;
    co_await engine::NextFrame();
}

engine::Sequence FluidInteraction::HelperGasStop(int o) {
    // Does for the gas rows what HelperOilStop does for oil.
    if (o >= 0 && o < static_cast<int>(isStartSequenceGas.size()) && !isStartSequenceGas[static_cast<size_t>(o)])
        isStartSequenceGas[static_cast<size_t>(o)] = true;
    co_await engine::NextFrame();
}

engine::Sequence FluidInteraction::HelperSpawnOil(Ref<FluidEmitter> ref, float wait) {
    oilFire.Invoke();
    FluidEmitter* E = ref.get();
    const int row = IndexOf(Oil, E);
    const bool pooled = row >= 0 && row < static_cast<int>(MaxFireCount.size()) &&
                        row < static_cast<int>(CurrentFirePool.size()) && row < FireOils.rows();
    if (!pooled) {
        // An emitter that no longer exists is passed over silently; a missing pool is reported
        // only for a real one.
        if (E) MissingPool("the fire pool");
    } else {
        const size_t r = static_cast<size_t>(row);
        const int fires = MaxFireCount[r];
        // No fire count, no fires; more fires than slots put one on every slot.
        const int step = fires > 0 ? std::max(1, E->slotCount() / fires) : 0;
        // With 100 slots and 8 fires the step is 12, so z runs 0, 12 and so on to 96, which is
        // nine stops; the pool count below keeps the ninth from taking a fire.
        for (int z = 0; step > 0 && z < E->slotCount(); z += step) {
            co_await engine::WaitForSeconds(wait);
            E = ref.get();
            if (!E) co_return;
            if (CurrentFirePool[r] < fires) {
                ::Oil* fire = FireOils.At(row, CurrentFirePool[r]);
                // Advances even if the pool entry is null, so that fire j stays matched to slot
                // step * j, which MoveFireWithOil relies on.
                ++CurrentFirePool[r];
                if (fire) {
                    fire->transform().SetParent(&E->transform(), true);
                    // Read after the wait, so the fire starts where the particle is now.
                    Vec3 p = E->GetSlotPosition(z);
                    fire->Convertation({p.x, p.y, 0});
                }
            }
        }
    }
    co_await engine::NextFrame();
}

// Opens the damage window of one oil row for its burn time. HandleContacts lets the oil hurt only
// during it, and MoveFireWithOil puts the fires out once it closes.
engine::Sequence FluidInteraction::IsOilDamage(int o) {
    if (o < 0 || o >= static_cast<int>(isOilDamage.size()) || o >= static_cast<int>(TimeToLifeOff.size())) co_return;
    isOilDamage[static_cast<size_t>(o)] = true;
    co_await engine::WaitForSeconds(TimeToLifeOff[static_cast<size_t>(o)]);
    isOilDamage[static_cast<size_t>(o)] = false;
}
