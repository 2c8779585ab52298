#pragma once
// The liquid hub of a level. When created (IniAwake) it builds the level's fluid solver from the
// emitter placeholders, sorts the emitters into one list per kind, announces each through the static
// events and prepares the pools of the reactions' effects: rocks and vapour for lava meeting water
// or acid, a gas cloud per acid emitter, fires for burning oil. On its first frame (IniStart) it
// builds the per-emitter particle tables the reaction tests read, switches the hidden flask liquids
// off and joins the drowning collider's notice. On every physics step it runs the reaction tests
// (FluidInteractionReactions.cpp), whose effects run as timed sequences (FluidInteractionEffects.cpp).
//
// Every per-emitter list is indexed by the emitter's position in its kind list; a pool grid's row is
// that index.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "liquids/PollRockOrVapor.h"

namespace engine {
class FluidEmitter;
class FoamGenerator;
class Collider2D;
}  // namespace engine
class Hero;
class Chest;
class ScreenToTexture;
class FireCollider;

// Pooled objects by [emitter row, slot], rows of equal length (empty cells read as none).
template <class T>
class PoolGrid {
public:
    void Create(int rows, int columns) {
        rows_ = std::max(0, rows);
        columns_ = std::max(0, columns);
        cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), engine::Ref<T>());
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool Has(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
    T* At(int row, int column) const { return Has(row, column) ? cells_[Index(row, column)].get() : nullptr; }
    void Set(int row, int column, T* t) {
        if (Has(row, column)) cells_[Index(row, column)] = t;
    }

private:
    size_t Index(int row, int column) const { return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column); }
    int rows_ = 0, columns_ = 0;
    std::vector<engine::Ref<T>> cells_;
};

class FluidInteraction : public Singleton<FluidInteraction> {
public:
    // One damaged object of a hazard's throttle list: no further hit before `nextDamageTime`
    // (scaled seconds).
    struct KillableData {
        std::uint64_t instanceID = 0;
        float nextDamageTime = 0;
    };
    // Finds or appends the record of `target` in `list`; false while its throttle holds, otherwise
    // moves its next hit 0.5 s on and returns true. Shared by every liquid, gas and fire hazard.
    static bool Throttle(std::vector<KillableData>& list, engine::GameObject* target, KillableData** found = nullptr);
    // The throttled hit of gas clouds and fire particles: 0.5 x value of `type` to a target with
    // health, at most once per 0.5 s per object of `list`; true when the health took it.
    static bool ThrottledHit(std::vector<KillableData>& list, engine::GameObject* target, std::uint32_t type, float value);

    using EmitterList = std::vector<engine::Ref<engine::FluidEmitter>>;
    // Per emitter of a kind list, the particle-in-actor record of each of its slots.
    using ParticleTable = std::vector<std::vector<engine::ParticleInActor>>;
    using FluidInteractionHandler_FluidEmitter = engine::Event<engine::FluidEmitter*, int>;

    // --- fields, in declaration order ---
    static inline FluidInteractionHandler_FluidEmitter addLavaEmitter;
    static inline FluidInteractionHandler_FluidEmitter addWaterEmitter;
    static inline FluidInteractionHandler_FluidEmitter addAcidEmitter;
    static inline FluidInteractionHandler_FluidEmitter addOilEmitter;
    static inline FluidInteractionHandler_FluidEmitter addGasEmitter;  // never raised
    static inline FluidInteractionHandler_FluidEmitter changeEmitterCount;
    static inline engine::Event<> oilFire;
    engine::TemplateRef FluidSolverTemplate;  // nothing reads it
    static inline engine::Ref<engine::FluidSolver> instance;
    engine::Ref<engine::GameObject> PlaneBack;
    EmitterList Lava, Water, Acid, Oil;
    std::vector<engine::TemplateRef> RocksTemplatesWater;
    std::vector<engine::TemplateRef> RocksTemplatesAcid;
    std::vector<engine::TemplateRef> FireGasTemplates;  // nothing reads it
    std::vector<engine::TemplateRef> VaporTemplate;
    std::vector<int> MaxRocksCountWater, MaxRocksCountAcid, MaxVaporCountWater, MaxVaporCountAcid;
    std::vector<int> MaxFireCount;
    int MaxFireGasCount = 0;
    bool InitializeRocksPool = false;
    bool InitializeFiresPool = false;
    engine::TemplateRef GasEmitTemplate;
    engine::TemplateRef FireEmitTemplate;
    int StepInCounter = 3;
    float percentToInteract = 1.5f;
    float waitAfterInteract = 0;
    float waitBetweenIteraction = 0.01f;
    std::vector<int> CurrentRockPoolWater, CurrentRockPoolAcid, CurrentFirePool, CurrentFireGasPool;
    std::vector<int> CurrentVaporPoolWater, CurrentVaporPoolAcid;
    std::vector<int> CurrentRockPoolWaterTemp, CurrentRockPoolAcidTemp, CurrentVaporPoolWaterTemp, CurrentVaporPoolAcidTemp;
    PoolGrid<PollRockOrVapor> RocksWater, RocksAcid, VaporWater, VaporAcid;
    PoolGrid<::Oil> FireOils, FireGas;
    EmitterList tempLavaTemp, tempWaterTemp, tempOilTemp, tempAcidTemp, tempGasTemp;
    std::vector<bool> isStartSequenceOil;
    std::vector<engine::Ref<engine::Component>> tempGoldTemp;
    std::vector<bool> isStartSequenceGas;
    float tempLavaFloat = 0;
    float tempWaterFloat = 0, tempAcidFloat = 0;
    float tempOilOrGasFloat = 0;
    ParticleTable paLavaList, paWaterList, paAcidList, paOilList, paGasList;
    engine::Ref<Hero> hero;
    engine::Ref<engine::FluidSolver> solver;
    engine::Ref<ScreenToTexture> screenToTexture;
    std::vector<int> percentToInteractLava, percentToInteractSecondLava;
    std::vector<int> percentToInteractWater, percentToInteractSecondWater;
    std::vector<int> percentToInteractGas, percentToInteractSecondGas;
    std::vector<int> percentToInteractGas2, percentToInteractSecondGas2;
    EmitterList GasRealTimeInst;
    bool IsEmiterInScene = false;
    std::vector<int> capacityRealtimeGas;  // EmitFromTemplateGas::GasCapacity per acid emitter
    static inline engine::Event<engine::FluidEmitter*> OnDissolutionEmitter;
    std::array<bool, 10> IsPullIndexesRocksAcid{}, IsPullIndexesRocksWater{}, IsPullIndexesVaporAcid{}, IsPullIndexesVaporWater{};
    static inline engine::Event<int, int, bool, engine::FluidEmitter*, int> OnPullIndexes;
    std::array<float, 5> lifePSLava{}, lifePSWater{}, lifePSAcid{};
    std::vector<engine::Ref<engine::GameObject>> gazRTList;
    std::vector<float> TimeToLifeOff;
    std::vector<bool> isOilDamage;
    std::vector<bool> isFirePit;
    static inline EmitterList LavaFlask, WaterFlask, AcidFlask;
    // Run at the start of the set-up, before the placeholders are looked for: the flask controls
    // prepare the hidden flask placeholders there.
    static inline void (*prepareBeforeSetUp)() = nullptr;
    engine::Ref<engine::GameObject> waterKillKnight;
    std::vector<engine::Ref<FireCollider>> fireColliders;
    int skipFrames = 0;
    float TimeSpend = 0, TimeSpendWater = 0, TimeSpendAcid = 0, TimeSpendOil = 0;
    int SkipFramesHelper = 2;
    int counterWaterOrAcid = 0;
    int maxRocksOrVaporCount = 0;
    PoolGrid<PollRockOrVapor>* rocksOrVapor = nullptr;
    std::map<std::uint64_t, std::vector<engine::Ref<engine::GameObject>>> helpTurnOnParticles;  // by emitter id
    std::map<std::uint64_t, engine::Ref<engine::FoamGenerator>> helpTurnOnParticlesGenerator;
    // --- contact damage, gold melting and drowning (FluidInteractionDamage.cpp) ---
    std::vector<KillableData> killables;  // one throttle list for every liquid
    KillableData* dat = nullptr;          // the record of the latest throttled hit
    int goldMelted = 0;
    float timer = 0;                      // the drowning clock, scaled seconds
    bool isTimer = false;                 // the clock runs once started
    engine::Ref<Chest> chest;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // --- set-up (FluidInteraction.cpp) ---
    void IniAwake();
    void IniStart();
    void InitCameraParticleRenderers();
    void InitRocksPool(const std::vector<engine::TemplateRef>& templates, std::vector<int>& poolCounters,
                       const EmitterList& emitters, PoolGrid<PollRockOrVapor>& grid, bool rocks);
    void InitFirePool(const engine::TemplateRef& fireTemplate, std::vector<int>& poolCounters, const EmitterList& emitters,
                      PoolGrid<::Oil>& grid);
    void InitRTGaz();
    int CountRealTimeGas() const;
    void InitKnightCollider();
    // Finds the knight and his drowning collider once they exist (the door makes him after set-up).
    void FindKnight();
    void ChangeEmitterOff(engine::FluidEmitter* emitter);
    void ChangeEmitterOn(engine::FluidEmitter* emitter);
    // The particle contacts of a solver step: lava, acid, gas and burning oil hurt creatures, lava
    // melts coins and the chest, oil touching a fire source catches fire, water and acid drown the
    // knight. A contact takes at most one branch, chosen by its liquid's kind.
    void OnParticleCollision(engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts);
    // One throttled liquid hit; true when the target's health took it. `type` is a damage type bit
    // set of the creatures' health.
    bool IsDamage(engine::GameObject* target, std::uint32_t type, float dps);
    // The handler's body, with the step's collider handles (`FluidContact::other` indexes them).
    void HandleContacts(engine::FluidSolver& solver, const std::vector<engine::FluidContact>& contacts,
                        const std::vector<engine::Collider2D*>& handles);
    // A water or acid contact with the knight's drowning collider: once the clock has passed 5 s the
    // knight dies (only a living knight) and the clock starts again from 0.
    void DrowningStep();
    // False once the hub found no placeholder and removes itself.
    bool isSetUp() const { return !removed_; }

    // --- reaction tests (FluidInteractionReactions.cpp) ---
    // One physics step of the schedule (FixedUpdate runs it while the hub is active and enabled).
    void ReactionStep();
    int DownStep();
    int UpStep();
    void LavaInteraction();
    void AcidInteraction();
    void WaterInteraction();
    void OilInteraction();
    // Lava with water or acid: both particles die; the second passing pair reacts the emitters.
    void WaterOrAcidWithLava(const EmitterList& list, const ParticleTable& table, float min, float max,
                             EmitterList& reacted, float pure);
    // Water or acid with oil or water. `secondTable` is the second list's own table.
    void AcidWithWaterOrOilAndWaterWithOil(const EmitterList& first, const EmitterList& second, float pureSecond,
                                           float min, float max, float pureFirst, const ParticleTable& firstTable,
                                           const ParticleTable& secondTable, EmitterList& reacted);
    void OilOrGasInteraction(const EmitterList& oil, float pure);
    bool Is10Percent(std::vector<int>& first, std::vector<int>& second, int firstIndex, int secondIndex,
                     engine::FluidEmitter* firstEmitter, engine::FluidEmitter* secondEmitter, float threshold);
    float VelocitiesParticle(engine::FluidEmitter* emitter);
    void MoveFireWithOil();

    // --- reaction effects (FluidInteractionEffects.cpp); each returns a sequence to start on the hub ---
    engine::Sequence ChangeEmitterLifeTimeOff(engine::Ref<engine::FluidEmitter> emitter, float firstWait, float waitBetween);
    engine::Sequence ChangeEmitterLifeTimeOff(engine::Ref<engine::FluidEmitter> emitter, const EmitterList& list,
                                              float firstWait, float unused);
    engine::Sequence SpawnRocks(engine::Ref<engine::FluidEmitter> lava, engine::Ref<engine::FluidEmitter> waterOrAcid,
                                bool rock);
    void IniSpawnRocks(const EmitterList& list, engine::FluidEmitter* waterOrAcid, PoolGrid<PollRockOrVapor>& grid,
                       const std::vector<int>& counts);
    static void SortListTransform(std::vector<engine::Vec2>& points);
    static engine::Vec2 MidPosition(engine::FluidEmitter* a, engine::FluidEmitter* b);
    engine::Sequence CreatGasAtRealtime(engine::Ref<engine::FluidEmitter> water, engine::Ref<engine::FluidEmitter> acid);
    engine::Sequence HelperOilStop(int oilPosition);
    engine::Sequence HelperGasStop(int position);
    engine::Sequence HelperSpawnOil(engine::Ref<engine::FluidEmitter> oil, float wait);
    engine::Sequence IsOilDamage(int oilPosition);

    // Position of an emitter in a kind list; -1 when absent.
    static int IndexOf(const EmitterList& list, const engine::FluidEmitter* emitter);
    static bool Contains(const EmitterList& list, const engine::FluidEmitter* emitter) { return IndexOf(list, emitter) >= 0; }

private:
    // Starts a sequence on the hub.
    void Run(engine::Sequence seq) { StartCoroutine(std::move(seq)); }
    // Logs a missing pool once per kind of pool and level.
    void MissingPool(const std::string& what);
    // The oil set: marker, fire placement, burn timer, fade and chain fade of an oil emitter.
    void IgniteOil(engine::FluidEmitter* oil, int position);

    bool InGold(const engine::Component* collider) const {
        for (const engine::Ref<engine::Component>& c : tempGoldTemp)
            if (c.get() == collider) return true;
        return false;
    }

    bool removed_ = false;
    std::set<std::string> missingPoolLogged_;
    std::uint64_t contactToken_ = 0;
    bool knightHooked_ = false;
};
