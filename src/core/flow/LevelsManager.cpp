/*
 * Keeps the catalogue of level kinds with the player's progress, and works out which level the
 * active scene is. Init builds the records once, from saved texts and the LevelData assets.
 * Refresh matches the active scene to an asset and caches the result in state that all the static
 * methods share. The GetCur... queries refresh by themselves, while CurStruct only reads the last
 * result, so its callers rely on an earlier refresh. A scene switch counts an attempt, and a won
 * game over advances the progress and saves.
 */
#include "core/flow/LevelsManager.h"

#include <optional>

#include "core/economy/Saturating.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/rig/SaveLoad.h"
#include "meta/castle/CastleController.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"

LF_REGISTER_COMPONENT(LevelsManager)

using LevelType = LevelData::LevelType;

namespace {
struct CatalogueState {
    // Empty means not built yet, which differs from built with no records. LoadData uses this to
    // run once.
    std::optional<std::vector<LevelsManager::LevelsStruct>> structs;
    // The current level and the level left for the shop may be one and the same object.
    std::shared_ptr<LevelsManager::CurLevelInfo> cur;
    std::shared_ptr<LevelsManager::CurLevelInfo> store;
    // A request, not a state: ReturnFromStore sets it, and the next Refresh that needs a new
    // lookup consumes it.
    bool returnFromStore = false;
    std::vector<std::vector<int32_t>> solutions;
};
// The state is created at first use, so code that runs during static initialisation can reach it.
// The reset handler is registered once, along with it, and puts back a fresh state, after which
// the next Init builds the catalogue again.
CatalogueState& Catalogue() {
    static CatalogueState s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { Catalogue() = CatalogueState(); });
    return s;
}

[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] {
    LevelsManager::LevelCompleteEvent.Clear();
    LevelsManager::LevelsCompleteUpdate.Clear();
});

LevelsManager* Service() { return CoreSingleton<LevelsManager>::Get(); }
}  // namespace

// Null until the catalogue is built, so callers must test it. The pointer goes stale when a
// run-state reset replaces the state.
std::vector<LevelsManager::LevelsStruct>* LevelsManager::levelsStructs() {
    CatalogueState& s = Catalogue();
    return s.structs ? &*s.structs : nullptr;
}

LevelsManager::CurLevelInfo* LevelsManager::curLevelInfo() { return Catalogue().cur.get(); }

void LevelsManager::Serialize(engine::Archive& ar) {
    ar("logoScene", logoScene);
    ar("castleScene", castleScene);
    ar("thanksForPlaying", thanksForPlaying);
    ar("shopScene", shopScene);
    ar("mapScene", mapScene);
}

void LevelsManager::OnEnable() {
    // The flag keeps a second enable from adding the same static handlers again, which would count
    // each win and each attempt twice.
    if (subscribed_) return;
    subscribed_ = true;
    EventsController::OnGameOver.Add(&LevelsManager::LevelStageChange);
    SceneLoader::SceneSwitched.Add(&LevelsManager::StartNewScene);
}

void LevelsManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventsController::OnGameOver.Remove(&LevelsManager::LevelStageChange);
    SceneLoader::SceneSwitched.Remove(&LevelsManager::StartNewScene);
}

// ---------------------------------------------------------------- building the catalogue
void LevelsManager::Init() {
    // The saved game gets the first chance to fill the catalogue. If it were built empty before
    // that, LoadData would return early when the saved texts arrive and the progress would be
    // dropped.
    SaveLoad::Init();
    // Without the rig's saved game (a scene run on its own), the catalogue starts with no records.
    if (!Catalogue().structs) {
        if (LevelsManager* m = Service()) m->LoadData(0, nullptr);
    }
}

// Works in two steps: saved texts become records with progress only, then the build's scenes are
// grouped by level type and laid over them. Which levels exist thus always comes from the build,
// and only progress comes from the save.
void LevelsManager::LoadData(int32_t, const std::vector<std::string>* data) {
    CatalogueState& s = Catalogue();
    if (s.structs) return;
    s.structs.emplace();
    std::vector<LevelsStruct>& records = *s.structs;
    if (data) {
        for (const std::string& text : *data) {
            LevelsStruct record;
            LevelsStructPS ps;
            // The record keeps its `saved` member, because ToStrings writes the new values through
            // it.
            record.saved.Load(text, ps);
            record.levelType = static_cast<LevelType>(ps.lT);
            record.levelsComplete = ps.lC;
            record.attemptsQuant = ps.aC;
            records.push_back(std::move(record));
        }
    }

    const std::vector<LevelData*> assets = engine::Resources::LoadAll<LevelData>("LevelData");
    // A file there that is no level data record (no "type" of its own) leaves its level out: said.
    for (const std::string& path : engine::Resources::ListData("LevelData")) {
        bool found = false;
        for (LevelData* a : assets) found = found || a->path() == path;
        if (!found)
            engine::Log::Error("LevelData: " + path + " is not a level data record (its \"type\" must be "
                               "\"LevelData\"); its level is left out of the catalogue");
    }
    struct Group {
        LevelType type;
        int first;
        std::vector<engine::Ref<LevelData>> levels;
    };
    std::vector<Group> groups;
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    // Walking the scenes in build order fixes each group's order and its first index. Scenes
    // without a matching asset, such as menus, are skipped with a log line.
    for (int i = 0; i < count; ++i) {
        const std::string name = engine::SceneManager::GetSceneByBuildIndex(i).name;
        LevelData* taken = nullptr;
        for (LevelData* a : assets) {
            // Assets with a previous part are left out, so a level of three scenes counts once, by
            // its first part. The later parts are reached through nextLevel in Refresh. NO_ONE
            // assets never enter the catalogue.
            if (a->name() == name && a->type != LevelType::NO_ONE && !a->prevLevel.get()) {
                taken = a;
                break;
            }
        }
        if (!taken) {
            engine::Log::Info("LevelData for level: " + name + " not found");
            continue;
        }
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.type == taken->type) group = &g;
        // `first` is the build index of the first scene found for the type. Level numbers are
        // later taken as build index minus this value, and scenes as this value plus the number,
        // so the first parts of one type must stand next to each other in the build order.
        if (!group) group = &groups.emplace_back(Group{taken->type, i, {}});
        group->levels.emplace_back(taken);
    }

    for (Group& g : groups) {
        LevelsStruct* record = nullptr;
        // The first record of the type wins if the save holds several. A type without a record
        // gets a new one with no progress. Saved records whose type has no scene stay in the list,
        // so ToStrings still writes them.
        for (LevelsStruct& r : records)
            if (r.levelType == g.type && !record) record = &r;
        // Growing the vector may move the records, so the pointer is looked up anew for each group
        // and not kept.
        if (!record) record = &records.emplace_back();
        record->firstLevel = g.first;
        record->levelType = g.type;
        record->quantity = static_cast<int>(g.levels.size());
        record->levelsData = std::move(g.levels);
    }
}

// Only type, completed count and attempts are written; the scene data is rebuilt from the build at
// the next load. Before the catalogue exists the result is empty.
std::vector<std::string> LevelsManager::ToStrings() const {
    std::vector<std::string> out;
    const std::vector<LevelsStruct>* records = levelsStructs();
    if (!records) return out;
    for (const LevelsStruct& r : *records) {
        LevelsStructPS ps;
        ps.lT = static_cast<int>(r.levelType);
        ps.lC = r.levelsComplete;
        ps.aC = r.attemptsQuant;
        out.push_back(r.saved.Write(ps));
    }
    return out;
}

// ---------------------------------------------------------------- the current level
bool LevelsManager::Refresh() {
    Init();
    CatalogueState& s = Catalogue();
    const engine::SceneInfo& active = engine::SceneManager::GetActiveScene();
    // The common case: many queries in one scene cost one lookup. Reloading the same scene also
    // ends here and keeps the level's numbers.
    if (s.cur && s.cur->curScene == active.buildIndex) return true;
    // The stored level is taken back whole, without a new lookup, so the number carried over from
    // its first part survives the shop. If nothing was stored, there is no current level.
    if (s.returnFromStore) {
        s.cur = s.store;
        s.returnFromStore = false;
        return s.cur != nullptr;
    }
    std::vector<LevelsStruct>* records = levelsStructs();
    if (!records) {
        s.cur = nullptr;
        return false;
    }

    // A later part is found only through the part played just before it.
    LevelData* asset = nullptr;
    // Tried before the catalogue because the next part must keep the state of the chain the player
    // is in.
    if (s.cur) {
        if (LevelData* held = s.cur->curLevelData.get()) {
            LevelData* next = held->nextLevel.get();
            if (next && next->name() == active.name) asset = next;
        }
    }
    // A later part opened on its own (a scene loaded directly) is played as if reached from its
    // chain's first part, which gives it that part's level number.
    LevelData* chainHead = nullptr;
    for (size_t r = 0; !asset && r < records->size(); ++r) {
        for (const engine::Ref<LevelData>& entry : (*records)[r].levelsData) {
            LevelData* d = entry.get();
            if (!d) continue;
            if (d->name() == active.name) {
                asset = d;
                break;
            }
            // Follows the chain from its first part, and stops if the chain leads back to that
            // part.
            for (LevelData* n = d->nextLevel.get(); n && n != d; n = n->nextLevel.get()) {
                if (n->name() == active.name) {
                    asset = n;
                    chainHead = d;
                    break;
                }
            }
            if (asset) break;
        }
    }
    int structIndex = -1;
    if (asset) {
        for (size_t r = 0; r < records->size(); ++r) {
            // The record is chosen by the found asset's own type, since a later part isn't listed
            // in any record's levelsData.
            if ((*records)[r].levelType == asset->type) {
                structIndex = static_cast<int>(r);
                break;
            }
        }
    }
    if (!asset || structIndex < 0) {
        s.cur = nullptr;  // the object itself stays as it was: the shop keeps it
        return false;
    }

    // The existing object is reused on purpose: its curLevel still holds the number of the part
    // just left, which the lines below need. A new object is made only when there was no level.
    std::shared_ptr<CurLevelInfo> info = s.cur ? s.cur : std::make_shared<CurLevelInfo>();
    info->levelStructIndex = structIndex;
    info->curLevelData = asset;
    if (asset->prevLevel.get()) {
        if (chainHead) {
            const engine::SceneInfo head = engine::SceneManager::GetSceneByName(chainHead->name());
            info->curLevel = head.buildIndex - (*records)[static_cast<size_t>(structIndex)].firstLevel;
        }
        // Must run before curLevel is overwritten below. With firstLevel 3, a first part at build
        // index 10 has number 7. Going on to a part at index 40 stores 7 here, and curLevel then
        // becomes 37. A third part finds 7 already set and keeps it.
        if (info->fakeLevelNumb == -1) info->fakeLevelNumb = info->curLevel;
    } else {
        // A first or single part goes by its own number, so a number carried from an earlier chain
        // is dropped.
        info->fakeLevelNumb = -1;
    }
    info->curScene = active.buildIndex;
    info->curLevel = active.buildIndex - (*records)[static_cast<size_t>(structIndex)].firstLevel;
    s.cur = std::move(info);
    s.solutions = asset->GetSolutionsList();
    return true;
}

// Doesn't refresh, so it gives the record of the level resolved last, or null when there is none.
// The index is checked against the list before use.
LevelsManager::LevelsStruct* LevelsManager::CurStruct() {
    CatalogueState& s = Catalogue();
    std::vector<LevelsStruct>* records = levelsStructs();
    if (!s.cur || !records || s.cur->levelStructIndex < 0 || s.cur->levelStructIndex >= static_cast<int>(records->size()))
        return nullptr;
    return &(*records)[static_cast<size_t>(s.cur->levelStructIndex)];
}

LevelType LevelsManager::GetCurLevelType() {
    if (!Refresh()) return LevelType::NO_ONE;
    LevelData* d = Catalogue().cur->curLevelData.get();
    return d ? d->type : LevelType::NO_ONE;
}

// The number counts from 0 within its type. In a later part the first part's number is given, so
// the player sees one level across all its scenes. -1 means the active scene is no level.
int LevelsManager::GetCurLevel() {
    if (!Refresh()) return -1;
    const CurLevelInfo& info = *Catalogue().cur;
    return info.fakeLevelNumb != -1 ? info.fakeLevelNumb : info.curLevel;
}

std::string LevelsManager::GetCurChapterName() {
    if (!Refresh() || !Catalogue().cur->curLevelData.get()) return "chapterNotInited_1";
    return ChapterNameTranslator(Catalogue().cur->curLevelData.get()->_chapterName);
}

LevelsManager::EComplexity LevelsManager::GetCurComplexity() {
    if (!Refresh() || !Catalogue().cur->curLevelData.get()) return EComplexity::Normal;
    return Catalogue().cur->curLevelData.get()->_complexity;
}

LevelData* LevelsManager::GetCurLevelData() {
    if (!Refresh()) return nullptr;
    return Catalogue().cur->curLevelData.get();
}

// Points into the asset itself, so a change made through it affects every later reader of that
// level.
WinLooseCondition::Table* LevelsManager::GetWinConditions() {
    LevelData* d = GetCurLevelData();
    return d ? &d->GetWinConditions() : nullptr;
}

WinLooseCondition::Table* LevelsManager::GetLooseConditions() {
    LevelData* d = GetCurLevelData();
    return d ? &d->GetLooseConditions() : nullptr;
}

int LevelsManager::GetReward() {
    LevelData* d = GetCurLevelData();
    return d ? d->GetReward() : -1;
}

// No value means no current level, while an empty list means a level without recorded solutions.
// The caller gets a copy.
std::optional<std::vector<std::vector<int32_t>>> LevelsManager::GetSolutionsList() {
    if (!Refresh()) return std::nullopt;
    return Catalogue().solutions;
}

bool LevelsManager::CurLevelIsGameplay() { return Refresh(); }

bool LevelsManager::CurLevelIsCastle() {
    LevelsManager* m = Service();
    return m && engine::SceneManager::GetActiveScene().buildIndex == m->castleScene;
}

bool LevelsManager::IsContinuedLevel() {
    LevelData* d = GetCurLevelData();
    return d && d->prevLevel.get();
}

// ---------------------------------------------------------------- progress
LevelsManager::LevelsStruct* LevelsManager::GetLevelStruct(LevelType type) {
    Init();
    std::vector<LevelsStruct>* records = levelsStructs();
    if (!records) return nullptr;
    for (LevelsStruct& r : *records)
        if (r.levelType == type) return &r;
    return nullptr;
}

int LevelsManager::GetNextLevel(LevelType type) {
    LevelsStruct* r = GetLevelStruct(type);
    if (!r) return -1;
    // Capped at the quantity: with 40 levels all complete the result is 40, which is one past the
    // last number and makes GetIndexScene return -1.
    return std::min(r->levelsComplete, r->quantity);
}

int LevelsManager::GetNextLevel() {
    LevelsStruct* r = CurStruct();
    return r ? r->levelsComplete : -1;
}

bool LevelsManager::IsLastLevel(LevelType type) {
    LevelsStruct* r = GetLevelStruct(type);
    return r && r->levelsComplete >= r->quantity;
}

bool LevelsManager::IsLastLevel() {
    LevelsStruct* r = CurStruct();
    return r && r->levelsComplete >= r->quantity;
}

// Turns a number within the type into a build index: with firstLevel 3, number 7 is scene 10.
// Numbers outside the list give -1.
int LevelsManager::GetIndexScene(LevelType type, int index) {
    LevelsStruct* r = GetLevelStruct(type);
    if (!r || index >= r->quantity || index < 0) return -1;
    return r->firstLevel + index;
}

int LevelsManager::GetLevelsQuantity(LevelType type) {
    LevelsStruct* r = GetLevelStruct(type);
    return r ? r->quantity : -1;
}

bool LevelsManager::NextLevelIsAvail(LevelType type) {
    // Only rats levels are held back; other types are always open as far as this test goes.
    if (type != LevelType::RATS) return true;
    LevelsStruct* rats = GetLevelStruct(LevelType::RATS);
    LevelsStruct* standard = GetLevelStruct(LevelType::STANDART);
    if (!rats || !standard) return false;
    GlobalConfigs* configs = GlobalConfigs::Get();
    // The fallback numbers serve a scene that runs without the configs.
    const int first = configs ? configs->firstRatsLevel : 30;
    const int each = configs ? configs->eachNextRatsLevel : 20;
    const int s = standard->levelsComplete;
    const int r = rats->levelsComplete;
    if (s < first) return false;
    // Keeps the division below from dividing by zero. The first rats level can still open, but no
    // later one.
    if (each <= 0) {
        engine::Log::Error("LevelsManager: eachNextRatsLevel must be above 0; no further rats level opens");
        return r < 1 && r < rats->quantity;
    }
    // One level opens at `first` completed standard levels and one more for each further step.
    // With 30 and 20, 55 completed give 25 / 20 + 1 = 2, so a rats level is available while fewer
    // than 2 are done. At exactly 30 it is 1.
    const int allowed = (s - first) / each + 1;
    return r < allowed && r < rats->quantity;
}

int LevelsManager::GetCastleScene(bool loadFromMap) {
    LevelsManager* m = Service();
    if (!m) return -1;
    return loadFromMap ? m->mapScene : m->castleScene;
}
int LevelsManager::GetLogoScene() { return Service() ? Service()->logoScene : -1; }
int LevelsManager::GetShopScene() { return Service() ? Service()->shopScene : -1; }
int LevelsManager::GetMapScene() { return Service() ? Service()->mapScene : -1; }
int LevelsManager::GetThanksForPlayingScene() { return Service() ? Service()->thanksForPlaying : -1; }

// Shares the object rather than copying it. It must be called before the shop scene is refreshed,
// because Refresh then lets go of the current level and this pointer is what keeps it.
void LevelsManager::SaveLevelForStore() { Catalogue().store = Catalogue().cur; }
void LevelsManager::ReturnFromStore() { Catalogue().returnFromStore = true; }

void LevelsManager::LevelStageChange(WinLooseCondition::Condition, Core::EGameEvent gameEvent) {
    if (gameEvent == Core::EGameEvent::Win) LevelComplete();
}

void LevelsManager::LevelComplete() {
    // Uses the level as last resolved, without a refresh, so the win is booked to the level that
    // was being played.
    CatalogueState& s = Catalogue();
    LevelsStruct* record = CurStruct();
    if (!record || !s.cur) return;
    LevelData* asset = s.cur->curLevelData.get();
    if (!asset || asset->nextLevel.get()) return;  // only the last part completes a level
    // A later part of a multi-scene level carries the number of its first part.
    const int number = s.cur->fakeLevelNumb != -1 ? s.cur->fakeLevelNumb : s.cur->curLevel;
    // Replaying an old level changes nothing: with 5 completed, winning number 3 returns here,
    // while winning number 5 makes it 6. Numbers start at 0, so the completed count is also the
    // number of the next new level.
    if (number < record->levelsComplete) return;
    record->levelsComplete = saturating::Add(record->levelsComplete, 1);
    // True at 30, 40, 50 and so on, for standard levels only. It is reached only when the count
    // has just grown, so a replay can't switch the event on again.
    if (record->levelType == LevelType::STANDART && record->levelsComplete >= 30 && (record->levelsComplete - 30) % 10 == 0) {
        // The castle's rats event (its own preference key).
        CastleController::SetSofiaRetsEventActiveStatic(true);
    }
    // Listeners run after the count is raised and before the save, so they see the new progress,
    // and a change they make to the records is written too.
    LevelCompleteEvent.Invoke(asset->type, record->attemptsQuant);
    LevelsCompleteUpdate.Invoke();
    SaveLoad::Save();
}

void LevelsManager::StartNewScene() {
    // The refresh must come first: CurStruct would otherwise give the record of the scene just
    // left. Scenes that are no level count no attempt.
    if (!Refresh()) return;
    if (LevelsStruct* r = CurStruct()) r->attemptsQuant = saturating::Add(r->attemptsQuant, 1);
}

int LevelsManager::GetLevelAttempts() {
    LevelsStruct* r = CurStruct();
    return r ? r->attemptsQuant : 0;
}

// Reads and restarts the count in one step, so a second call gives 0. The count belongs to the
// level type's record, not to a single level.
int LevelsManager::GetLevelAttmeptsWithClear() {
    LevelsStruct* r = CurStruct();
    if (!r) return 0;
    const int v = r->attemptsQuant;
    r->attemptsQuant = 0;
    return v;
}

void LevelsManager::DebugSkipMore(int quantity) {
    // Raises the count without the quantity limit, events or save that a normal win has to do
    // with.
    if (LevelsStruct* r = CurStruct()) r->levelsComplete = saturating::Add(r->levelsComplete, quantity);
}

std::string LevelsManager::ChapterNameTranslator(EChapterName chapter) {
    switch (chapter) {
        case EChapterName::GreenForest: return "Green Forest";
        case EChapterName::ColdDesert: return "Cold Desert";
        case EChapterName::SweetLands: return "Sweet Lands";
        case EChapterName::Wastelands: return "Wastelands";
        case EChapterName::SundownHills: return "Sundown Hills";
        case EChapterName::MistyWoods: return "Misty Woods";
        case EChapterName::ForgottenTombs: return "Forgotten Tombs";
        case EChapterName::Castle: return "Castle";
        default: return "ChapterNameTranslator default";
    }
}
