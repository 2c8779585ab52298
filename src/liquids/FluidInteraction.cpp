/*
 * Builds a level's liquids and keeps the lists that the reaction tests index. IniAwake replaces
 * emitters found in the scene with those made by placeholders, binds the solver, sorts emitters by
 * layer into kind lists and then fills effect pools with one row per list position. IniStart
 * follows with the per-emitter particle tables and switches flask liquids off until
 * ChangeEmitterOn revives them. OnEnable and OnDisable attach and detach the contact handler on
 * the solver that IniAwake found, so the set-up has to come first.
 */
#include "liquids/FluidInteraction.h"

#include <algorithm>

#include "actors/Hero.h"
#include "mechanics/Chest.h"
#include "core/flow/LevelsManager.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/fluid/foam_generator.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/random.h"
#include "liquids/EmitFromTemplate.h"
#include "liquids/EmittersInteraction.h"
#include "liquids/FireHazards.h"
#include "liquids/LiquidKinds.h"
#include "liquids/Optimaizor.h"
#include "liquids/ScreenToTexture.h"
#include "liquids/WaterKillKnight.h"

LF_REGISTER_COMPONENT(FluidInteraction)

using engine::FluidEmitter;
using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::World;

namespace {
// The static events, lists and solver of the hub belong to the run: a reset starts them afresh.
const int kResetStatics = engine::RunState::OnReset([] {
    // Static members outlive any single hub, so subscribers and flask references left in them
    // would carry over into the next run.
    FluidInteraction::addLavaEmitter.Clear();
    FluidInteraction::addWaterEmitter.Clear();
    FluidInteraction::addAcidEmitter.Clear();
    FluidInteraction::addOilEmitter.Clear();
    FluidInteraction::addGasEmitter.Clear();
    FluidInteraction::changeEmitterCount.Clear();
    FluidInteraction::oilFire.Clear();
    FluidInteraction::OnDissolutionEmitter.Clear();
    FluidInteraction::OnPullIndexes.Clear();
    FluidInteraction::instance.reset();
    FluidInteraction::LavaFlask.clear();
    FluidInteraction::WaterFlask.clear();
    FluidInteraction::AcidFlask.clear();
    Rock::RockBumpEvent.Clear();
    Vapor::VaporPlayEvent.Clear();
    WaterKillKnight::OnInitColl.Clear();
});

// One pooled object: a copy of the template parked at (-100, 0, 0) under the carrier, inactive, its
// component of type T in the grid cell.
template <class T, class G>
void MakePooled(const engine::TemplateRef& templ, GameObject* carrier, PoolGrid<G>& grid, int row, int slot) {
    // When no copy can be made the cell is left alone and reads as none, so users of the grid must
    // expect gaps.
    GameObject* copy = engine::Instantiate(templ, {-100, 0, 0});
    if (!copy) return;
    T* pooled = copy->GetComponent<T>();
    // A copy without the component is logged but still parked, and its cell is set to null.
    if (!pooled)
        Log::Error("FluidInteraction: pool template \"" + templ.path + "\" has no " +
                   std::string(engine::TypeRegistry::NameOf(typeid(T))));
    grid.Set(row, slot, pooled);
    copy->transform().SetPosition({-100, 0, 0});
    copy->transform().SetParent(&carrier->transform(), true);
    copy->SetActive(false);
}

// IniStart uses this to leave the castle without particle tables and flask handling.
bool IsCastleScene() {
    return engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false);
}
}  // namespace

// The strings are the keys the values are looked up by, so a key has to match the stored data even
// if its member is renamed.
void FluidInteraction::Serialize(engine::Archive& ar) {
    ar("FluidSolverTemplate", FluidSolverTemplate);
    ar("PlaneBack", PlaneBack);
    ar("RocksTemplatesWater", RocksTemplatesWater);
    ar("RocksTemplatesAcid", RocksTemplatesAcid);
    ar("FireGasTemplates", FireGasTemplates);
    ar("VaporTemplate", VaporTemplate);
    ar("MaxFireGasCount", MaxFireGasCount);
    ar("InitializeRocksPool", InitializeRocksPool);
    ar("InitializeFiresPool", InitializeFiresPool);
    ar("GasEmitTemplate", GasEmitTemplate);
    ar("FireEmitTemplate", FireEmitTemplate);
    ar("StepInCounter", StepInCounter);
    ar("percentToInteract", percentToInteract);
    ar("waitAfterInteract", waitAfterInteract);
    ar("waitBetweenIteraction", waitBetweenIteraction);
    ar("SkipFramesHelper", SkipFramesHelper);
}

// Linear search by pointer. A null emitter is turned away first, because a reference whose object
// is gone also reads as null and would otherwise match it.
int FluidInteraction::IndexOf(const EmitterList& list, const FluidEmitter* emitter) {
    if (!emitter) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == emitter) return static_cast<int>(i);
    return -1;
}

// The set insertion reports whether the text is new, so the same message is logged once per hub
// however often a reaction asks for it.
void FluidInteraction::MissingPool(const std::string& what) {
    if (!missingPoolLogged_.insert(what).second) return;
    Log::Error("FluidInteraction " + name() + ": " + what + " was never built; its reactions go without it");
}

// ---------------------------------------------------------------- creation

void FluidInteraction::Awake() { IniAwake(); }

// The order is strict: old emitters and solver go, placeholders make new ones, the kind lists are
// filled, and only then are pools and per-emitter vectors sized from those lists. An emitter added
// to a list afterwards would have an index without a matching row.
void FluidInteraction::IniAwake() {
    if (prepareBeforeSetUp) prepareBeforeSetUp();
    GasRealTimeInst.clear();
    // Emitters placed directly in the scene make way for the ones the placeholders make.
    for (FluidEmitter* e : World::FindObjectsOfType<FluidEmitter>(true)) engine::Object::Destroy(e->gameObject());
    instance = World::FindObjectOfType<engine::FluidSolver>(true);
    if (engine::FluidSolver* old = instance.get()) engine::Object::Destroy(old);

    // The search includes inactive objects, but only placeholders that are active in the hierarchy
    // and enabled take part.
    std::vector<EmitFromTemplate*> placeholders;
    for (EmitFromTemplate* p : World::FindObjectsOfType<EmitFromTemplate>(true))
        if (p->gameObject()->activeInHierarchy() && p->enabled()) placeholders.push_back(p);

    if (placeholders.empty()) {
        // Nothing to make: the hub goes (at the end of this frame, since its own set-up is running).
        removed_ = true;
        // The object lives on for now and the rest of this method still runs; `removed_` is what
        // keeps the screen texture, Start and OnEnable from acting.
        engine::Object::Destroy(gameObject());
    } else {
        // The solver: the copy of the first placeholder's solver template that makes one.
        engine::FluidSolver* made = nullptr;
        // Placeholders without a solver template are passed over, and a copy that yields no solver
        // is destroyed before the next is tried. If the first has no template and the second's
        // fails, the third's is used.
        for (EmitFromTemplate* p : placeholders) {
            if (p->FluidSolv.empty()) continue;
            GameObject* g = engine::Instantiate(p->FluidSolv);
            made = g ? g->GetComponentInChildren<engine::FluidSolver>(true) : nullptr;
            if (made) break;
            Log::Error("FluidInteraction: solver template \"" + p->FluidSolv.path + "\" of " + p->name() +
                       " makes no fluid solver");
            if (g) engine::Object::Destroy(g);
        }
        // Without a solver the placeholders are destroyed before their Ini runs, so they make no
        // emitters.
        if (!made) {
            Log::Error("FluidInteraction " + name() + ": no placeholder has a solver template; the level has no liquids");
            for (EmitFromTemplate* p : placeholders) engine::Object::Destroy(p->gameObject());
        } else {
            instance = made;
            // The solver is off while the first placeholder runs its Ini and is switched on right
            // after it.
            made->SetEnabled(false);
            // The particle renderers are gathered again after every placeholder, so the last pass
            // hands over the renderers of all of them.
            for (EmitFromTemplate* p : placeholders) {
                p->Ini();
                InitCameraParticleRenderers();
                made->SetEnabled(true);
            }
        }

        // The graphics tuner, kept across loads.
        Optimzation::Optimaizor* tuner = World::FindObjectOfType<Optimzation::Optimaizor>(true);
        // The carrier survives scene loads, so a later level finds the existing tuner here and
        // only runs IniOptimizer on it again.
        if (!tuner) {
            GameObject* carrier = GameObject::Create("Optimiazor");
            tuner = carrier->AddComponent<Optimzation::Optimaizor>();
            GameObject::DontDestroyOnLoad(carrier);
        }
        tuner->IniOptimizer();
    }

    hero = Hero::instance();
    chest = World::FindObjectOfType<Chest>(true);
    // OnEnable subscribes to this reference and OnDisable unsubscribes through it, so it must be
    // looked up after the new solver exists.
    solver = World::FindObjectOfType<engine::FluidSolver>();

    Lava.clear();
    Water.clear();
    Acid.clear();
    Oil.clear();
    LavaFlask.clear();
    WaterFlask.clear();
    AcidFlask.clear();
    for (FluidEmitter* e : World::FindObjectsOfType<FluidEmitter>()) {
        // Emitters marked for destruction above can still turn up in the search; listing one would
        // give it an index and shift those of the living emitters.
        if (e->gameObject()->IsDestroyPending()) continue;
        EmittersInteraction* companion = e->GetComponent<EmittersInteraction>();
        const bool flask = companion && companion->isFlask;
        // Kind list, announcement and flask list of the emitter's layer (oil has no flask list).
        EmitterList* list = nullptr;
        FluidInteractionHandler_FluidEmitter* added = nullptr;
        EmitterList* flasks = nullptr;
        switch (e->gameObject()->layer()) {
        case LiquidLayer::Lava: list = &Lava, added = &addLavaEmitter, flasks = &LavaFlask; break;
        case LiquidLayer::Water_01: list = &Water, added = &addWaterEmitter, flasks = &WaterFlask; break;
        case LiquidLayer::Acid: list = &Acid, added = &addAcidEmitter, flasks = &AcidFlask; break;
        case LiquidLayer::Oil: list = &Oil, added = &addOilEmitter; break;
        // Emitters on other layers enter no list, so they get no index, no announcement and no
        // pool row.
        default: continue;
        }
        list->emplace_back(e);
        // The emitter is already in its list when it is announced, so a handler can look up its
        // position.
        added->Invoke(e, e->slotCount());
        // A flask emitter stays in its kind list too and keeps its index there; the extra list is
        // what IniStart walks to switch it off.
        if (flask && flasks) flasks->emplace_back(e);
    }

    tempLavaTemp.clear();
    tempWaterTemp.clear();
    tempAcidTemp.clear();
    tempOilTemp.clear();
    tempGasTemp.clear();
    isStartSequenceOil.assign(Oil.size(), false);
    tempGoldTemp.clear();
    isStartSequenceGas.clear();
    for (auto* list : {&CurrentRockPoolWater, &CurrentRockPoolAcid, &CurrentFirePool, &CurrentFireGasPool,
                       &CurrentVaporPoolWater, &CurrentVaporPoolAcid, &CurrentRockPoolWaterTemp, &CurrentRockPoolAcidTemp,
                       &CurrentVaporPoolWaterTemp, &CurrentVaporPoolAcidTemp})
        list->clear();

    // This one flag governs the vapour pools as well as the rocks.
    if (InitializeRocksPool) {
        InitRocksPool(RocksTemplatesWater, CurrentRockPoolWater, Water, RocksWater, true);
        InitRocksPool(RocksTemplatesAcid, CurrentRockPoolAcid, Acid, RocksAcid, true);
        InitRocksPool(VaporTemplate, CurrentVaporPoolWater, Water, VaporWater, false);
        InitRocksPool(VaporTemplate, CurrentVaporPoolAcid, Acid, VaporAcid, false);
    }

    for (auto* list : {&percentToInteractLava, &percentToInteractSecondLava, &percentToInteractWater,
                       &percentToInteractSecondWater, &percentToInteractGas, &percentToInteractSecondGas,
                       &percentToInteractGas2, &percentToInteractSecondGas2})
        list->clear();

    if (!removed_) {
        screenToTexture = gameObject()->AddComponent<ScreenToTexture>();
        if (GameObject* plane = PlaneBack.get()) StartCoroutine(screenToTexture->CreateTextures(plane));
    }

    // Gas is counted per acid emitter, so the length follows the acid list, as that of the cloud
    // list does.
    capacityRealtimeGas.assign(Acid.size(), 0);
    IsPullIndexesRocksAcid.fill(false);
    IsPullIndexesRocksWater.fill(false);
    IsPullIndexesVaporAcid.fill(false);
    IsPullIndexesVaporWater.fill(false);
    lifePSLava.fill(0);
    lifePSWater.fill(0);
    lifePSAcid.fill(0);

    // The copies come after the pools because InitRocksPool is what appends the zero counters;
    // taken earlier they would be empty.
    CurrentRockPoolWaterTemp = CurrentRockPoolWater;
    CurrentRockPoolAcidTemp = CurrentRockPoolAcid;
    CurrentVaporPoolWaterTemp = CurrentVaporPoolWater;
    CurrentVaporPoolAcidTemp = CurrentVaporPoolAcid;

    gazRTList.clear();
    // A template set on the hub wins; otherwise the first acid placeholder found supplies it. This
    // has to precede InitRTGaz, which instantiates the template.
    if (GasEmitTemplate.empty() && !Acid.empty())
        if (EmitFromTemplateAcid* p = World::FindObjectOfType<EmitFromTemplateAcid>(true)) GasEmitTemplate = p->Gaz;
    if (FireEmitTemplate.empty() && !Oil.empty())
        if (EmittersInteractionOil* c = World::FindObjectOfType<EmittersInteractionOil>(true)) FireEmitTemplate = c->Fire;
    InitRTGaz();

    // InitFirePool appends to this list, so it is emptied first to keep its positions equal to the
    // oil indices.
    TimeToLifeOff.clear();
    if (InitializeFiresPool) InitFirePool(FireEmitTemplate, CurrentFirePool, Oil, FireOils);

    isOilDamage.assign(Oil.size(), false);
    isFirePit.assign(Oil.size(), false);

    fireColliders.clear();
    for (FireCollider* f : World::FindObjectsOfType<FireCollider>(true)) fireColliders.emplace_back(f);
}

// Searches the whole level each time, inactive objects included, and passes on the full set, so
// calling it repeatedly is how newly made renderers are picked up.
void FluidInteraction::InitCameraParticleRenderers() {
    std::vector<engine::FluidParticleRenderer*> renderers = World::FindObjectsOfType<engine::FluidParticleRenderer>(true);
    engine::FluidRenderer* fluidRenderer = World::FindObjectOfType<engine::FluidRenderer>(true);
    if (fluidRenderer) fluidRenderer->SetParticleRenderers(renderers);
    Log::Info("Zhizhi dobavleni---");
    Log::Info(fluidRenderer ? "True" : "False");
    if (!fluidRenderer)
        Log::Error("FluidInteraction " + name() + ": the level has no fluid renderer; its liquids are not drawn");
}

// Reads one count per emitter, makes the grid as wide as the largest and fills each row only up to
// its own count. Counts of 3, 0 and 5 give 3 rows of 5 cells: row 0 uses slots 0 to 2, row 1 none,
// row 2 all five.
void FluidInteraction::InitRocksPool(const std::vector<engine::TemplateRef>& templates, std::vector<int>& poolCounters,
                                     const EmitterList& emitters, PoolGrid<PollRockOrVapor>& grid, bool rocks) {
    std::vector<int> counts;
    for (const Ref<FluidEmitter>& ref : emitters) {
        FluidEmitter* e = ref.get();
        auto* companion = e ? e->GetComponent<EmittersInteractionWater>() : nullptr;
        // An emitter without the companion component counts as 0, which keeps its row in place but
        // empty.
        const int n = companion ? (rocks ? companion->MaxRocksCount : companion->MaxVaporCount) : 0;
        const int layer = e ? e->gameObject()->layer() : -1;
        if (layer == LiquidLayer::Water_01) (rocks ? MaxRocksCountWater : MaxVaporCountWater).push_back(n);
        else if (layer == LiquidLayer::Acid) (rocks ? MaxRocksCountAcid : MaxVaporCountAcid).push_back(n);
        else continue;
        counts.push_back(n);
    }
    // This test follows the counting on purpose of order: the maximum lists are filled even when
    // there is no template, while grid and counters stay empty.
    if (templates.empty() || templates[0].empty()) return;
    // The largest element of an empty list must not be read, so the grid is created only when
    // something was counted.
    if (!counts.empty()) grid.Create(static_cast<int>(emitters.size()), *std::max_element(counts.begin(), counts.end()));

    GameObject* carrier = GameObject::Create(rocks ? "RocksPool" : "VaporPool");
    for (size_t i = 0; i < emitters.size(); ++i) {
        const int n = i < counts.size() ? std::max(0, counts[i]) : 0;
        for (int slot = 0; slot < n; ++slot) {
            // The draw is made per slot, so one emitter's row can mix different templates.
            const engine::TemplateRef& pick =
                templates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(templates.size()) - 1))];
            if (rocks) MakePooled<Rock>(pick, carrier, grid, static_cast<int>(i), slot);
            else MakePooled<Vapor>(pick, carrier, grid, static_cast<int>(i), slot);
        }
        // Emitters with no slots get a counter too, so counters and grid rows share one index.
        poolCounters.push_back(0);
    }
}

void FluidInteraction::InitFirePool(const engine::TemplateRef& fireTemplate, std::vector<int>& poolCounters,
                                    const EmitterList& emitters, PoolGrid<::Oil>& grid) {
    // Without a template nothing is recorded at all, neither burn times nor fire counts, unlike
    // the rock pools.
    if (fireTemplate.empty()) return;
    int largest = 0;
    for (const Ref<FluidEmitter>& ref : emitters) {
        FluidEmitter* e = ref.get();
        auto* companion = e ? e->GetComponent<EmittersInteractionOil>() : nullptr;
        TimeToLifeOff.push_back(companion ? companion->OilTimeToLifeOff : 0.0f);
        MaxFireCount.push_back(companion ? companion->MaxFireCount : 0);
        // Starting from 0 keeps the width valid with no oil or a negative count. Maximums of 2 and
        // 4 give a grid 4 wide, whose row 0 fills slots 0 and 1.
        largest = std::max(largest, MaxFireCount.back());
    }
    grid.Create(static_cast<int>(emitters.size()), largest);
    GameObject* carrier = GameObject::Create("RocksPoolFire");
    for (size_t i = 0; i < emitters.size(); ++i) {
        const int n = std::max(0, MaxFireCount[i]);
        for (int slot = 0; slot < n; ++slot) MakePooled<::Oil>(fireTemplate, carrier, grid, static_cast<int>(i), slot);
        poolCounters.push_back(0);
    }
}

int FluidInteraction::CountRealTimeGas() const { return std::max(0, static_cast<int>(Acid.size())); }

void FluidInteraction::InitRTGaz() {
    const int n = CountRealTimeGas();
    for (int i = 0; i < n; ++i) {
        GameObject* cloud = GasEmitTemplate.empty() ? nullptr : engine::Instantiate(GasEmitTemplate, {100, 100, 100});
        if (cloud) cloud->SetActive(false);
        // An empty entry is stored when no cloud could be made, so the position still equals the
        // acid emitter's index.
        gazRTList.emplace_back(cloud);
    }
}

// ---------------------------------------------------------------- first frame

void FluidInteraction::Start() {
    if (removed_) return;
    IniStart();
}

void FluidInteraction::IniStart() {
    // Returning here also skips the flask switch-off and the knight's notice, not just the tables.
    if (IsCastleScene()) return;
    auto build = [](const EmitterList& list, ParticleTable& table) {
        // An empty kind list leaves its table as it was rather than clearing it.
        if (list.empty()) return;
        table.clear();
        for (const Ref<FluidEmitter>& ref : list) {
            std::vector<engine::ParticleInActor> records;
            if (FluidEmitter* e = ref.get())
                if (engine::FluidSolver* s = e->boundSolver())
                    for (int index : e->solverIndices()) records.push_back(s->particleToActor(index));
            // An emitter that is gone or has no solver still adds an empty row, otherwise later
            // rows would no longer match the kind list.
            table.push_back(std::move(records));
        }
    };
    build(Lava, paLavaList);
    build(Water, paWaterList);
    build(Acid, paAcidList);
    build(Oil, paOilList);
    // The loop walks a copy of each static list, so a change to the list during the calls cannot
    // invalidate the iteration.
    for (const EmitterList* flasks : {&LavaFlask, &WaterFlask, &AcidFlask})
        for (const Ref<FluidEmitter>& e : EmitterList(*flasks))
            if (e) ChangeEmitterOff(e.get());
    WaterKillKnight::OnInitColl.Add(this, &FluidInteraction::InitKnightCollider);
    // Remembered so that OnDisable removes the handler only if it was added; the castle and a
    // removed hub never add it.
    knightHooked_ = true;
}

// Runs when the drowning collider gives notice, and stores its object, or none if the search finds
// nothing.
void FluidInteraction::InitKnightCollider() {
    WaterKillKnight* k = World::FindObjectOfType<WaterKillKnight>(true);
    waterKillKnight = k ? k->gameObject() : nullptr;
}

// ---------------------------------------------------------------- flask liquids

void FluidInteraction::ChangeEmitterOff(FluidEmitter* emitter) {
    if (!emitter) return;
    // Every slot's life drops to 0; ChangeEmitterOn later sets the same number of slots to 1000.
    std::fill(emitter->life.begin(), emitter->life.end(), 0.0f);
    const std::uint64_t id = emitter->GetInstanceID();
    if (engine::FoamGenerator* foam = emitter->GetComponentInChildren<engine::FoamGenerator>(true)) {
        foam->SetEnabled(false);
        // Keyed by instance id, so ChangeEmitterOn can find the foam generator again without
        // searching the children.
        helpTurnOnParticlesGenerator[id] = foam;
    }
    std::vector<Ref<GameObject>>& hidden = helpTurnOnParticles[id];
    for (engine::ParticleSystem* ps : emitter->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        GameObject* g = ps->gameObject();
        if (g == emitter->gameObject()) continue;  // an effect on the emitter itself stays with it
        // Only objects hidden here are remembered, so an effect that was already off is not
        // switched on by ChangeEmitterOn.
        if (!g->activeSelf()) continue;
        g->SetActive(false);
        hidden.emplace_back(g);
    }
}

// Reverses ChangeEmitterOff from the two maps. An emitter with no entries there just has its
// particle lives refilled, and remembered objects that no longer exist are skipped.
void FluidInteraction::ChangeEmitterOn(FluidEmitter* emitter) {
    if (!emitter) return;
    emitter->life.assign(emitter->life.size(), 1000.0f);
    const std::uint64_t id = emitter->GetInstanceID();
    if (auto it = helpTurnOnParticlesGenerator.find(id); it != helpTurnOnParticlesGenerator.end())
        if (engine::FoamGenerator* foam = it->second.get()) foam->SetEnabled(true);
    if (auto it = helpTurnOnParticles.find(id); it != helpTurnOnParticles.end())
        for (const Ref<GameObject>& g : it->second)
            if (g) g->SetActive(true);
}

// ---------------------------------------------------------------- contacts

void FluidInteraction::OnEnable() {
    if (removed_) return;
    if (engine::FluidSolver* s = solver.get()) {
        // The handler is a lambda and cannot be named again, so the returned token is kept as the
        // only means to remove it.
        contactToken_ = s->onCollision.Add(
            [this](engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts) {
                OnParticleCollision(sender, contacts);
            });
    } else {
        Log::Error("No solver for : " + name());
    }
}

void FluidInteraction::OnDisable() {
    // The solver may be gone before the hub is disabled, hence the check before removing the
    // handler.
    if (engine::FluidSolver* s = solver.get()) s->onCollision.Remove(contactToken_);
    contactToken_ = 0;
    if (knightHooked_) WaterKillKnight::OnInitColl.Remove(this, &FluidInteraction::InitKnightCollider);
    knightHooked_ = false;
}

