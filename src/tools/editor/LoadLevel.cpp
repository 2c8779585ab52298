/*
 * Builds a level's objects from a level record by instantiating templates, along three routes. A
 * shell scene with a level file gets its pins, path points and moving parts at once; a play builds
 * backdrop, castle, pins and path points first, and adds the knight's door and moving parts when
 * the game starts; the editing scene gets everything in one call. Nearly all placing passes
 * through one function that checks the template, and parallel lists in the record are walked by a
 * common index. Flags remember which events were subscribed to and which one-time steps have run.
 */
#include "tools/editor/LoadLevel.h"

#include "actors/Hero.h"
#include "actors/KnightPathPoint.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "liquids/EmitFromTemplate.h"
#include "mechanics/CutMouse.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentDoor1.h"
#include "tools/editor/BaseSettings.h"
#include "engine/render/line_renderer.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorMenus.h"
#include "tools/editor/LevelStore.h"
#include "tools/editor/PathPointHelper.h"
#include "tools/editor/SettingsPanels.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(LoadLevel)
LF_REGISTER_COMPONENT(LoadLevelEditor)

namespace {
// "Castles/Stone" gives "Stone"; a path without a slash is returned whole.
std::string NameOf(const TemplateRef& t) {
    const size_t slash = t.path.rfind('/');
    return slash == std::string::npos ? t.path : t.path.substr(slash + 1);
}
}  // namespace

void LoadLevel::Serialize(Archive& ar) {
    ar("isEditor", isEditor);
    ar("mixingTemplate", mixingTemplate);
    ar("simplyDoor", simplyDoor);
    ar("returnableDoor", returnableDoor);
    ar("lavaEmitter", lavaEmitter);
    ar("waterEmitter", waterEmitter);
    ar("acidEmitter", acidEmitter);
    ar("oilEmitter", oilEmitter);
    ar("greenGaz", greenGaz);
    ar("frozenGaz", frozenGaz);
    ar("coins", coins);
    ar("chest", chest);
    ar("backgroundSummer", backgroundSummer);
    ar("backgroundWinter", backgroundWinter);
    ar("parentForeground", parentForeground);
    ar("knigtDoor", knigtDoor);
    ar("knightPathPoint", knightPathPoint);
    ar("deathball", deathball);
    ar("cargo", cargo);
    ar("enemy", enemy);
    ar("enemyRat", enemyRat);
}


void LoadLevel::Create() {
    levelData = EditorLevelData{};
    EditorHelper* carrier = EditorHelper::Find();
    helper = Ref<EditorHelper>(carrier);
    const auto variant = carrier ? carrier->variant : EditorHelper::VariantLoad::baseLoad;
    // The file is used only without a carrier; when a carrier exists, its record or the default
    // file is played instead.
    if (!carrier && !levelFile.empty()) {
        // A level file in a shell scene: the shell keeps its backdrop, castle and entrance.
        if (!LevelStore::ReadFile(levelFile, levelData)) return;
        // This route subscribes to no event, so no game start will add the moving parts later and
        // they are placed here. The knight's door is left out, since the shell has its own.
        CreateDoors();
        CreatePathPoint();
        CreateMovingParts();
        return;
    }
    // A carrier that holds no record falls through to the default file, just as a missing carrier
    // does.
    if (carrier && carrier->levelData) {
        levelData = *carrier->levelData;
    } else if (!LoadData()) {
        // A builder standing alone, or a play-test scene started without a record to play.
        Log::Info("LoadLevel: no level record to build");
        return;
    }
    EventsController::OnGameStart.Add(this, &LoadLevel::OnGameStartEvent);
    listensStart_ = true;
    CreateBackground();
    if (!CreateForeground()) return;
    CreateDoors();
    CreatePathPoint();
    // gameStartFired_ is still false here, so IsGameStart places the knight's door but leaves the
    // entrance to the door's own start.
    if (variant == EditorHelper::VariantLoad::menuLoad) IsGameStart();
}

void LoadLevel::OnGameStartEvent() {
    // Set before IsGameStart, which reads it to decide whether the entrance must be started from
    // here.
    gameStartFired_ = true;
    // A play from the menu started at creation; every other play starts with the level's game.
    if (!helper || helper->variant != EditorHelper::VariantLoad::menuLoad) IsGameStart();
}

void LoadLevel::OnDestroy() {
    // Create can return before subscribing and IsGameStart may never run, so each listener is
    // removed only if its flag says it was added.
    if (listensStart_) EventsController::OnGameStart.Remove(this, &LoadLevel::OnGameStartEvent);
    if (listensSpawn_) EnvironmentDoor1::OnKnightSpawned.Remove(this, &LoadLevel::CreatePathPoint);
    listensStart_ = listensSpawn_ = false;
}

bool LoadLevel::LoadData() {
    const std::string folder = LevelStore::Folder();
    if (folder.empty()) return false;
    const std::string path = folder + "/MyLevel1.json";
    std::error_code ec;
    // Having no default file is an ordinary case; testing for it first avoids the error ReadFile
    // would log.
    if (!std::filesystem::exists(path, ec)) return false;
    return LevelStore::ReadFile(path, levelData);
}

// Null means that the template is missing or that nothing was instantiated, and callers end their
// list on it. Objects are placed at z 0.
GameObject* LoadLevel::Place(const TemplateRef& t, const char* what, Vec2 p, Quat q, Transform* parent, bool active) {
    if (t.empty() || !Resources::Exists(t.path)) {
        // insert reports whether the kind is new, so a missing template is logged once per kind
        // and builder, however many objects or later calls ask for it.
        if (missingLogged_.insert(what).second)
            Log::Error(std::string("LoadLevel: no ") + what + " template" + (t.empty() ? "" : " (" + t.path + ")") +
                       "; its objects are not placed");
        return nullptr;
    }
    return Instantiate(t, {p.x, p.y, 0}, q, parent, active);
}

GameObject* LoadLevel::PlacePin(bool returnable, Vec2 p, Quat q, float size) {
    // Made inactive so that the bar size and update flag are set before the pin first becomes
    // active; SetActive below then switches it on with its final values.
    GameObject* go = Place(returnable ? returnableDoor : simplyDoor, returnable ? "returnableDoor" : "simplyDoor", p, q, nullptr, false);
    if (!go) return nullptr;
    if (auto* pin = go->GetComponent<EnvironmentDoor>()) {
        pin->barSize = size;
        if (!returnable) pin->runtimeUpdate = true;
    }
    go->SetActive(true);
    return go;
}

// Accepts null, so callers may pass a placing result before testing it. Outside the editing scene
// it does nothing.
void LoadLevel::OpenSettings(GameObject* go) {
    if (!isEditor || !go) return;
    if (auto* s = go->GetComponent<BaseSettings>()) s->CallSettings();
}

void LoadLevel::OnEditorObject(GameObject* go, bool backdrop) {
    if (!isEditor || !go) return;
    if (backdrop) {
        go->SetLayer(kBackdropLayer);
        // A template that brings its own settings component keeps it; a second one is not added.
        if (!go->GetComponent<BaseSettings>()) go->AddComponent<BaseSettings>();
    }
}

void LoadLevel::CreateBackground() {
    // 0 picks summer and 1 winter; with another value the level gets no backdrop and nothing is
    // logged.
    const TemplateRef* t = levelData.backgroundVariant == 0   ? &backgroundSummer
                           : levelData.backgroundVariant == 1 ? &backgroundWinter
                                                              : nullptr;
    if (!t) return;
    if (t->empty() || !Resources::Exists(t->path)) {
        // Called only for its logged error: with this template Place returns before it
        // instantiates anything.
        Place(*t, "backdrop", {});
        return;
    }
    GameObject* go = Instantiate(*t);
    OnEditorObject(go, true);
}

bool LoadLevel::CreateForeground() {
    TemplateRef castle;
    // The record stores only the last part of the template's path, so "Stone" finds
    // "Castles/Stone". The loop does not stop at a match, so the last of several equal names wins.
    for (const TemplateRef& t : Resources::ListTemplates("Castles"))
        if (NameOf(t) == levelData.foregroundVariant) castle = t;
    if (castle.empty()) {
        Log::Error("LoadLevel: no castle named \"" + levelData.foregroundVariant + "\" in Castles; the level is not built");
        // False ends the build in both callers: a play gets no pins or path points from Create,
        // and the editing scene gets no objects beyond the backdrop.
        return false;
    }
    if (!isEditor) {
        // In play the castle hangs under parentForeground, or has no parent if that is unset. The
        // editing scene below places it without a parent, on the backdrop layer, and gives it
        // settings and a trigger collider.
        Instantiate(castle, parentForeground ? &parentForeground->transform() : nullptr);
        return true;
    }
    GameObject* go = Instantiate(castle);
    if (!go) return false;
    go->SetLayer(kBackdropLayer);
    auto* settings = go->GetComponent<BaseSettingsCastle>();
    if (!settings) settings = go->AddComponent<BaseSettingsCastle>();
    settings->AddTriggerColider();
    return true;
}

namespace {
// The entries of a list group that all partners have; a shorter partner ends the step (logged).
size_t InStep(const char* group, size_t n, std::initializer_list<size_t> partners) {
    // The first list leads: 5 positions with 4 rotations and 5 sizes give 4 and a logged error,
    // while 3 positions with 5 rotations give 3 and no message. Indexes below the result are valid
    // in every list passed in.
    size_t m = n;
    for (size_t p : partners) m = std::min(m, p);
    if (m < n) Log::Error(std::string("LoadLevel: ") + group + " lists differ in length; the build stops at entry " + std::to_string(m));
    return m;
}
}  // namespace

void LoadLevel::CreateDoors() {
    const auto& d = levelData;
    size_t n = InStep("simplyDoor", d.simplyDoorVector2s.size(), {d.simplyDoorQuaternions.size(), d.simplyDoorSize.size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = PlacePin(false, d.simplyDoorVector2s[i], d.simplyDoorQuaternions[i], d.simplyDoorSize[i]);
        // A missing template would fail for each later entry too, so the list ends here; the
        // returnable pins below are still tried.
        if (!go) break;
        OpenSettings(go);
    }
    n = InStep("returnableDoor", d.returnableDoorVector2s.size(), {d.returnableDoorQuaternions.size(), d.returnableDoorSize.size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = PlacePin(true, d.returnableDoorVector2s[i], d.returnableDoorQuaternions[i], d.returnableDoorSize[i]);
        if (!go) break;
        OpenSettings(go);
    }
}

// Each call makes a new parent and a full set of points from the record. Besides the direct calls,
// it is the listener for OnKnightSpawned once IsGameStart has run.
void LoadLevel::CreatePathPoint() {
    const auto& d = levelData;
    GameObject* parent = GameObject::Create("ParentPathPoint");
    if (isEditor) parent->SetLayer(kBackdropLayer);
    std::vector<KnightPathPoint*> points;
    const size_t n = InStep("pathPoint", d.pathPointVector2s.size(), {d.pathPointType.size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = Place(knightPathPoint, "knightPathPoint", d.pathPointVector2s[i], Quat::Identity(), &parent->transform());
        KnightPathPoint* p = go ? go->GetComponent<KnightPathPoint>() : nullptr;
        // Stops instead of skipping, because links name points by their index in the record. Were
        // entry 1 skipped, entry 2 would move to index 1 and links would join the wrong points.
        if (!p) break;
        p->pointType = static_cast<KnightPathPoint::EPointType>(d.pathPointType[i]);
        p->ClearPointPassed();
        p->okDistance = 1;
        // The play-test's points count as passed once the knight is below them; a level built from
        // a file in its own scene walks as the scene does.
        if (!isEditor && helper) go->AddComponent<PathPointHelper>()->pathPoint = Ref<KnightPathPoint>(p);
        points.push_back(p);
    }
    // A second pass, since a link may name a point that comes later in the list. With three
    // points, links {2, 0} join point 0 to point 2 and point 1 to point 0; point 2 gets none. The
    // bounds are those of the points really placed, so a list cut short also drops the links into
    // its missing part.
    for (size_t a = 0; a < d.pathPointLinks.size(); ++a) {
        const int to = d.pathPointLinks[a];
        if (a >= points.size() || to < 0 || static_cast<size_t>(to) >= points.size()) {
            Log::Error("LoadLevel: pathPointLinks[" + std::to_string(a) + "] = " + std::to_string(to) + " names no point; skipped");
            continue;
        }
        points[a]->linkedPoints.push_back(Ref<KnightPathPoint>(points[static_cast<size_t>(to)]));
    }
}

void LoadLevel::CreateKnight() {
    GameObject* go = Place(knigtDoor, "knigtDoor", levelData.knightVector2);
    // Stays empty when the door could not be placed or lacks the component; RunEntrance tests for
    // that.
    door_ = Ref<EnvironmentDoor1>(go ? go->GetComponent<EnvironmentDoor1>() : nullptr);
    // The record's knight door is the level's entrance: the knight is made there and runs out of it
    // (the door's setup, at the end of this frame, reads the flag).
    if (EnvironmentDoor1* door = door_.get(); door && !isEditor) door->knightSpawnPoint = true;
}

// The coins and the chests are separate lists: a missing coin template ends only the first loop.
void LoadLevel::CreateGold() {
    const auto& d = levelData;
    size_t n = InStep("coins", d.coinsVector2s.size(), {d.coinsQuaternions.size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = Place(coins, "coins", d.coinsVector2s[i], d.coinsQuaternions[i]);
        if (!go) break;
        OpenSettings(go);
    }
    n = InStep("chest", d.chestVector2s.size(), {d.chestQuaternions.size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = Place(chest, "chest", d.chestVector2s[i], d.chestQuaternions[i]);
        if (!go) break;
        OpenSettings(go);
    }
}

void LoadLevel::CreateEmmiters() {
    const auto& d = levelData;
    // One walk for the four liquids, which differ only in template and lists. The capacity is
    // written right after placing; an object without EmitFromTemplate is still placed and its
    // capacity entry goes unused.
    auto emit = [&](const char* what, const TemplateRef& t, const std::vector<Vec2>& at, const std::vector<int>& cap) {
        const size_t n = InStep(what, at.size(), {cap.size()});
        for (size_t i = 0; i < n; ++i) {
            GameObject* go = Place(t, what, at[i]);
            if (!go) break;
            if (auto* e = go->GetComponent<EmitFromTemplate>()) e->capacity = static_cast<EmitFromTemplate::Capacity>(cap[i]);
            OpenSettings(go);
        }
    };
    emit("lavaEmitter", lavaEmitter, d.lavaVector2s, d.lavaCapacities);
    emit("waterEmitter", waterEmitter, d.waterVector2s, d.waterCapacities);
    emit("acidEmitter", acidEmitter, d.acidVector2s, d.acidCapacities);
    emit("oilEmitter", oilEmitter, d.oilVector2s, d.oilCapacities);
    // The gas clouds store a position only, so there are no partner lists to keep in step.
    for (const Vec2& p : d.greenGazVector2s) {
        GameObject* go = Place(greenGaz, "greenGaz", p);
        if (!go) break;
        OpenSettings(go);
    }
    for (const Vec2& p : d.frozenGazVector2s) {
        GameObject* go = Place(frozenGaz, "frozenGaz", p);
        if (!go) break;
        OpenSettings(go);
    }
}

namespace {
// Calls `place` for each position until it returns false. The callers return false when Place gave
// null, which ends their list as the break does in the indexed loops.
template <class F>
void Each(const std::vector<Vec2>& at, F&& place) {
    for (const Vec2& p : at)
        if (!place(p)) break;
}
}  // namespace

void LoadLevel::CreateDeathball() {
    Each(levelData.deathballVector2s, [&](Vec2 p) { GameObject* g = Place(deathball, "deathball", p); OpenSettings(g); return g != nullptr; });
}
void LoadLevel::CreateCargo() {
    Each(levelData.cargoVector2s, [&](Vec2 p) { GameObject* g = Place(cargo, "cargo", p); OpenSettings(g); return g != nullptr; });
}
void LoadLevel::CreateEnemy() {
    Each(levelData.enemyVector2s, [&](Vec2 p) { GameObject* g = Place(enemy, "enemy", p); OpenSettings(g); return g != nullptr; });
}
void LoadLevel::CreateEnemyRat() {
    Each(levelData.enemyRatVector2s, [&](Vec2 p) { GameObject* g = Place(enemyRat, "enemyRat", p); OpenSettings(g); return g != nullptr; });
}

// Draws the recorded line with a LineRenderer already in the scene and creates none, so without
// one nothing is shown.
void LoadLevel::CreateWayLine() {
    if (!isEditor || levelData.wayLineVector3s.empty()) return;
    LineRenderer* line = World::FindObjectOfType<LineRenderer>();
    if (!line) return;
    line->SetPositions(levelData.wayLineVector3s);
    line->SetColors(Color::Green(), Color::Green());
}

// Reached from Create for a menu play and from the game's start event for the others. The knight's
// door comes first because RunEntrance needs door_.
void LoadLevel::IsGameStart() {
    if (gameStarted_) return;  // once per builder
    gameStarted_ = true;
    CreateKnight();
    CreateMovingParts();
    // Added only now, so the path points made in Create do not depend on this event; from here on
    // a spawned knight brings a new set.
    EnvironmentDoor1::OnKnightSpawned.Add(this, &LoadLevel::CreatePathPoint);
    listensSpawn_ = true;
    // True only when the start event led here. The door was then placed during that event and
    // would miss it, so its entrance is started directly.
    if (gameStartFired_) RunEntrance();
    // Looked up after the moving parts are placed, so the record's own emitters count. A level
    // without an emitter gets no mixing object.
    if (World::FindObjectOfType<EmitFromTemplate>() && Resources::Exists(mixingTemplate.path)) Instantiate(mixingTemplate);
    if (auto* cutter = World::FindObjectOfType<CutMouse>()) cutter->IsGameStart();
}

// Shared by the shell route and the game start. The knight's door is not part of it, because a
// shell scene has its own.
void LoadLevel::CreateMovingParts() {
    CreateGold();
    CreateEmmiters();
    CreateDeathball();
    CreateCargo();
    CreateEnemy();
    CreateEnemyRat();
}

void LoadLevel::RunEntrance() {
    // The entrance runs once, when the level's game has started (its goal panel closed). A door placed
    // before that start runs it itself at the start; one placed by the start (in the start's own
    // notice, which reaches only the listeners it began with) is started here.
    if (entranceRun_ || !gameStartFired_) return;
    // Without a door the function leaves before entranceRun_ is set, so the entrance does not
    // count as run.
    EnvironmentDoor1* door = door_.get();
    if (!door) return;
    entranceRun_ = true;
    door->StartCoroutine(door->IEAwakeHero());
}

// ---------------------------------------------------------------- in the editing scene

void LoadLevelEditor::Serialize(Archive& ar) {
    LoadLevel::Serialize(ar);
    ar("links", links);
    ar("newUiTop", newUiTop);
}

// Places everything at once and subscribes to nothing, so no entrance runs. isEditor must be set
// first: the steps below read it to choose layers, add settings and leave out the play-only
// helpers. If the castle is not found, the objects are skipped but the panels are still put in
// order.
void LoadLevelEditor::LoadLevelInEditor(const EditorLevelData& level) {
    isEditor = true;
    levelData = level;
    CreateBackground();
    if (CreateForeground()) {
        CreateDoors();
        CreateKnight();
        CreateGold();
        CreateEmmiters();
        CreatePathPoint();
        CreateDeathball();
        CreateCargo();
        CreateEnemy();
        CreateEnemyRat();
    }
    // Done after the build, because placing has called CallSettings on the pins, pickups, emitters
    // and enemies that have settings. The three panels are switched off whatever those calls did.
    if (LinkSettingsUI* l = links.get()) {
        for (Component* panel : {static_cast<Component*>(l->doorSettingsUI.get()), static_cast<Component*>(l->emitterSettingsUI.get()),
                                 static_cast<Component*>(l->otherSettingsUI.get())})
            if (panel) panel->gameObject()->SetActive(false);
    }
    if (NewUITop* top = newUiTop.get()) top->ChangeStateUI(NewUITop::StateUI::Puzzle);
}

}  // namespace tools::editor
