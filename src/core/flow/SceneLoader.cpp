/*
 * Moves the game between scenes. The public operations choose a build index and a transition
 * template and hand them to PrepareLevel, while LoadSceneByName looks its index up itself; both go
 * on through Begin into the LoadRoutine sequence. The alreadySwitched flag is held from Begin
 * until OnLoadCompleted or Fail, and those two must clear it together with the pending operation,
 * or later requests stay refused. Delayed operations wait in AfterRealtime without holding the
 * flag, so another switch can get in first.
 */
#include "core/flow/SceneLoader.h"

#include <functional>

#include "core/flow/EventsController.h"
#include "core/flow/PrincessRunController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/flow/LevelsManager.h"
#include "core/economy/LifeController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "services/AdController.h"
#include "services/shop/PurchaseManager.h"
#include "ui/UIPlayButton.h"

LF_REGISTER_COMPONENT(SceneLoader)

using LevelType = LevelData::LevelType;

namespace {
// The constant exists for its initialiser, which registers the reset. These statics outlive any
// one loader, so without it listeners and scene indexes from one run would carry over into the
// next. The values match the initialisers in the class.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    SceneLoader::SceneSwitched.Clear();
    SceneLoader::SceneStartSwitch.Clear();
    SceneLoader::NotEnoughtLifeForRestart.Clear();
    SceneLoader::prevScene = -1;
    SceneLoader::lastRestartedSceneIndex = -1;
    SceneLoader::previousSceneName.clear();
    SceneLoader::isLoadScenesFromMap = false;
    UIPlayButton::OnAllLifeSpendCallPanelFromSettings.Clear();
});

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

LifeController* Lives() { return CoreSingleton<LifeController>::Get(); }
// Without a LifeController this is false, so the operations that ask it go no further, and
// SpendLife does nothing.
bool CanPlay() { return Lives() && Lives()->CanPlay(); }
void SpendLife() {
    if (LifeController* life = Lives()) life->SpendLife();
}
}  // namespace

// Only the six templates are archived; the guard, the pending load and the listener tokens are
// run-time state.
void SceneLoader::Serialize(engine::Archive& ar) {
    ar("shadowObject", shadowObject);
    ar("shadowObject_reload", shadowObject_reload);
    ar("shadowObject_next", shadowObject_next);
    ar("shadowObject_map", shadowObject_map);
    ar("shadowObject_shop", shadowObject_shop);
    ar("shadowObject_castle", shadowObject_castle);
}

void SceneLoader::OnDestroy() {
    CoreSingleton<SceneLoader>::OnDestroy();
    // sceneLoaded belongs to SceneManager rather than to this object, so a listener left there
    // would outlast the loader.
    DropLoadListeners();
}

int SceneLoader::ActiveIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }

// ---------------------------------------------------------------- the switch path
void SceneLoader::PrepareLevel(int32_t buildIndex, const engine::TemplateRef& transition) {
    if (alreadySwitched) return;
    if (buildIndex < 0) {
        engine::Log::Error("SceneLoader: build index " + std::to_string(buildIndex) + " is no scene; the switch is refused");
        return;
    }
    Begin(buildIndex, std::string(), transition);
}

engine::SequenceHandle SceneLoader::LoadSceneByName(const std::string& name) {
    if (alreadySwitched) return {};
    const engine::SceneInfo scene = engine::SceneManager::GetSceneByName(name);
    if (!scene.IsValid()) {
        engine::Log::Error("SceneLoader: the build has no scene named \"" + name + "\"; the switch is refused");
        return {};
    }
    return Begin(scene.buildIndex, name, shadowObject_next);
}

engine::SequenceHandle SceneLoader::Begin(int32_t buildIndex, const std::string& name, const engine::TemplateRef& transition) {
    // Set before the sequence starts, so a SceneStartSwitch listener that asks for another switch
    // is refused.
    alreadySwitched = true;
    // An empty template leaves transition_ null; the switch then runs with no transition object,
    // and Fail checks for that.
    transition_ = transition.empty() ? nullptr : engine::Instantiate(transition);
    return StartCoroutine(LoadRoutine(buildIndex, name));
}

// The name is taken by value because the sequence outlives the call that started it: PrepareLevel
// passes a temporary string, and a reference to it would dangle after the first wait.
engine::Sequence SceneLoader::LoadRoutine(int32_t buildIndex, std::string name) {
    if (asyncLoadNeededLevel) co_return;
    SceneStartSwitch.Invoke();

    std::shared_ptr<engine::AsyncOperation> op;
    // With 10 scenes in the build, index 9 loads normally, while index 10 loads scene 0 and leaves
    // prevScene as it was.
    if (buildIndex < engine::SceneManager::sceneCountInBuildSettings()) {
        // Must be read before the new scene is active, since it is the scene that
        // LoadPreviousSceneForStore goes back to.
        prevScene = ActiveIndex();
        op = name.empty() ? engine::SceneManager::LoadSceneAsync(buildIndex) : engine::SceneManager::LoadSceneAsync(name);
    } else {
        op = engine::SceneManager::LoadSceneAsync(0);
        engine::Log::Info("Не удалось найти сцену с индексом " + std::to_string(buildIndex));
    }
    if (!op) {
        Fail("SceneLoader: the scene with build index " + std::to_string(buildIndex) + " could not be loaded");
        co_return;
    }
    asyncLoadNeededLevel = op;
    // Taken from the operation and not from the argument, because the two differ when the fallback
    // loads scene 0. The sceneLoaded listener compares against this value.
    target_ = op->buildIndex();

    const std::string targetName = engine::SceneManager::GetSceneByBuildIndex(buildIndex).name;
    if (targetName == "Thank you") engine::Log::Info("<color=blue> ИГРОК ПРОШЕЛ ИГРУ </color>");
    if (targetName == "Level_001") engine::Log::Info("<color=purple> --- Adjust Event TT Start</color>");

    op->allowSceneActivation = false;
    // The listeners hold a Ref and test it on each call, so an event that arrives after the loader
    // is gone does nothing.
    engine::Ref<SceneLoader> self(this);
    activated_ = false;
    completedToken_ = op->completed.Add([self](engine::AsyncOperation* o) {
        if (SceneLoader* s = self.get()) s->OnLoadCompleted(o);
    });
    // This must be heard before the operation's completed event: OnLoadCompleted treats a
    // completion with activated_ still false as a failure.
    loadedToken_ = engine::SceneManager::sceneLoaded.Add([self](const engine::SceneInfo& info) {
        if (SceneLoader* s = self.get(); s && info.buildIndex == s->target_) s->activated_ = true;
    });
    co_await engine::WaitForSecondsRealtime(0.67f);

    // The operation can be gone after the wait, because OnLoadCompleted and Fail both reset it.
    if (!asyncLoadNeededLevel) {
        Fail("Async load is null, cant activate scene");
        co_return;
    }
    asyncLoadNeededLevel->allowSceneActivation = true;
}

void SceneLoader::OnLoadCompleted(engine::AsyncOperation*) {
    // Has to come before asyncLoadNeededLevel is reset, as the completed listener is removed
    // through that pointer.
    DropLoadListeners();
    if (!activated_) {
        Fail("SceneLoader: the scene with build index " + std::to_string(target_) +
             " could not be activated; the current scene stays");
        return;
    }
    // The guard and the operation are released before SceneSwitched is raised, so a listener may
    // start the next switch straight away.
    alreadySwitched = false;
    asyncLoadNeededLevel.reset();
    // Only the reference is dropped here; unlike Fail, a finished switch does not destroy the
    // transition object.
    transition_.reset();
    SceneSwitched.Invoke();
}

// SceneSwitched is not raised on this path, so a listener that heard SceneStartSwitch cannot count
// on a matching end event.
void SceneLoader::Fail(const std::string& error) {
    engine::Log::Error(error);
    DropLoadListeners();
    alreadySwitched = false;
    asyncLoadNeededLevel.reset();
    if (engine::GameObject* t = transition_.get()) engine::Object::Destroy(t);
    transition_.reset();
}

// Zeroed tokens make a second call harmless, which matters because OnDestroy may run after a
// switch has already ended.
void SceneLoader::DropLoadListeners() {
    if (asyncLoadNeededLevel && completedToken_) asyncLoadNeededLevel->completed.Remove(completedToken_);
    completedToken_ = 0;
    if (loadedToken_) engine::SceneManager::sceneLoaded.Remove(loadedToken_);
    loadedToken_ = 0;
}

// The action is held by value so that it lives in the sequence until the wait ends. Whatever it
// reads through its captures is read then, not when the delay was requested.
engine::Sequence SceneLoader::AfterRealtime(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime(seconds);
    action();
}

// ---------------------------------------------------------------- public operations
void SceneLoader::LoadLevel(const std::string& sceneName) {
    const engine::SceneInfo& active = engine::SceneManager::GetActiveScene();
    // Used for the log only: it is -1 unless the active scene already has this name. The index to
    // load comes from the loop below.
    const int loadedIndex = active.name == sceneName ? active.buildIndex : -1;
    engine::Log::Info("Load scene: " + sceneName + " index : " + std::to_string(loadedIndex));
    bool found = false;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        if (engine::SceneManager::GetSceneByBuildIndex(i).name != sceneName) continue;
        found = true;
        engine::Log::Info("Scene found");
        // The loop keeps going after a match. If two scenes share the name, the first one takes
        // the guard and the second request is dropped while that switch runs.
        PrepareLevel(i, shadowObject_next);
    }
    if (!found) engine::Log::Error("SceneLoader: the build has no scene named \"" + sceneName + "\"");
}

void SceneLoader::LoadLevel(LevelType type, int32_t index) {
    int32_t i = index;
    // Once the last level is reached, the next-level number is stepped back by one: if
    // GetNextLevel gives 12, a request for 12 becomes 11. Other numbers pass unchanged.
    if (index == LevelsManager::GetNextLevel(type) && LevelsManager::IsLastLevel(type)) i = index - 1;
    const int scene = LevelsManager::GetIndexScene(type, i);
    if (scene == -1) {
        engine::Log::Error("SceneLoader.LoadLevel: wrong scene");
        return;
    }
    PrepareLevel(scene, shadowObject_next);
}

void SceneLoader::LoadLevel(int32_t buildIndex) {
    if (buildIndex == -1) {
        engine::Log::Error("SceneLoader.LoadLevel: wrong scene");
        return;
    }
    PrepareLevel(buildIndex, shadowObject_next);
}

void SceneLoader::LoadLevelFromMap(int32_t buildIndex) {
    // LoadCastleWithoutAD reads this flag later and passes it on to GetCastleScene.
    isLoadScenesFromMap = true;
    engine::Log::Info("----LoadLevel " + std::to_string(buildIndex) + " from map location");
    LoadLevel(buildIndex);
}

// The next level of the current level's type: the completed count is a level number of that type,
// which the catalogue turns into a build index (the last level is replayed once all are done).
void SceneLoader::LoadNextGameplayScene(int32_t) {
    const int next = LevelsManager::GetNextLevel();
    if (next == -1) return;
    const LevelType type = LevelsManager::GetCurLevelType();
    // CanPlay only asks whether a life is available; going on to the next level spends none here.
    if (LevelsManager::NextLevelIsAvail(type) && CanPlay()) LoadLevel(type, next);
}

// From the last scene this asks for an index equal to the scene count, so LoadRoutine loads scene
// 0.
void SceneLoader::LoadNextScene() { PrepareLevel(ActiveIndex() + 1, shadowObject); }
// From scene 0 this asks for -1, which PrepareLevel logs and refuses.
void SceneLoader::LoadPrevScene() { PrepareLevel(ActiveIndex() - 1, shadowObject); }

void SceneLoader::ReloadScene(int32_t) {
    const int active = ActiveIndex();
    PrepareLevel(active, shadowObject_reload);
    EventsController::OnLevelRestart.Invoke();
    lastRestartedSceneIndex = active;
}

// Chooses one of three restarts: a RATS level reloads only once an ad reward is given, a running
// PrincessRunController takes over the reload itself, and otherwise the scene reloads directly.
void SceneLoader::ReloadSceneWithAD() {
    if (LevelsManager::GetCurLevelType() == LevelType::RATS) {
        engine::Ref<SceneLoader> self(this);
        // The reward arrives later, so the loader is reached through a Ref and the active index is
        // read at that moment. Assignment replaces the handler of an earlier request.
        AdController::OnGiveReward = [self] {
            if (SceneLoader* s = self.get()) s->PrepareLevel(ActiveIndex(), s->shadowObject_reload);
        };
        // An empty handler replaces any earlier one, so dismissing the ad leaves the level
        // running.
        AdController::OnGiveRewardDismissed = [] {};
        if (AdController* ads = CoreSingleton<AdController>::Get()) ads->ShowRewarded("Rat_Reload_Level", "Rat_Reload_Level", 1);
        return;
    }
    if (PrincessRunController* run = PrincessRunController::Get()) {
        engine::Log::Info("<color=magenta> Reload scene with princessRunController, start from first scene</color>");
        run->ReloadPrincessSaveLevels();
        return;
    }
    ReloadScene();
}

void SceneLoader::ReloadSceneWithSpendLife() {
    const int active = ActiveIndex();
    // The life pays for the switch: a restart refused (another switch runs) costs nothing.
    if (CanPlay() && CanBegin(active)) {
        SpendLife();
        PrepareLevel(active, shadowObject_reload);
        EventsController::OnLevelRestart.Invoke();
    }
    lastRestartedSceneIndex = active;
}

// SetLocationShop or SetLocationCastle must be called first; with NONE nothing is loaded and no
// life is spent.
void SceneLoader::LeftFromLevelForLife() {
    const int active = ActiveIndex();
    if (CanPlay()) {
        // A life pays for leaving only when there is somewhere to go and the switch there is accepted
    // (not while another switch runs).
        switch (leaveDir) {
            case ELeaveDir::SHOP:
                if (CanBegin(LevelsManager::GetShopScene())) SpendLife();
                LoadShop();
                break;
            case ELeaveDir::CASTLE:
                if (CanBegin(LevelsManager::GetCastleScene(false))) SpendLife();
                // The switch is made without the delay so that it follows the CanBegin test at
                // once. During a 0.2 s wait another switch could take the guard after the life was
                // spent.
                LoadCastle(false, shadowObject_castle, false);
                break;
            case ELeaveDir::NONE: break;
        }
        // Each departure needs its direction set anew. When no life is available this is not
        // reached, so the chosen direction is kept for another try.
        leaveDir = ELeaveDir::NONE;
    } else {
        UIPlayButton::OnAllLifeSpendCallPanelFromSettings.Invoke();
    }
    lastRestartedSceneIndex = active;
}

void SceneLoader::LoadShop() {
    LevelsManager::SaveLevelForStore();
    PrepareLevel(LevelsManager::GetShopScene(), shadowObject_shop);
}

void SceneLoader::LoadMap() {
    isLoadScenesFromMap = true;
    PrepareLevel(LevelsManager::GetMapScene(), shadowObject_map);
}

void SceneLoader::LoadPreviousSceneForStore() {
    // Stays -1 until LoadRoutine has recorded a first switch, so there is nothing to return to
    // before that.
    if (prevScene < 0) return;
    LevelsManager::ReturnFromStore();
    // Scenes 0 to 3 use the castle transition and scenes from 4 up use the level one. The index is
    // passed by value, so LoadRoutine can overwrite prevScene without changing the target.
    PrepareLevel(prevScene, prevScene < 4 ? shadowObject_castle : shadowObject_next);
}

void SceneLoader::LoadCastle(bool start) { LoadCastle(start, shadowObject_castle, true); }

// The destination does not depend on start, which only affects logging; transition and delay shape
// the switch.
void SceneLoader::LoadCastle(bool start, const engine::TemplateRef& transition, bool delay) {
    engine::Log::Info(std::string("Load castle, isLoadFromMap?:") + TrueFalse(isLoadScenesFromMap));
    if (!start) {
        const int r = engine::Random::Global().Range(0, 100);
        engine::Log::Info("<color=yellow> AD CHANCE " + std::to_string(r) + "</color>");
        engine::Log::Info("<color=yellow> Start FUNC ShowInterstitial " + std::to_string(r) + "</color>");
    }
    if (delay) {
        // Copied because the parameter is a reference, and the caller's template need not exist
        // any more when the wait ends.
        engine::TemplateRef t = transition;
        StartCoroutine(AfterRealtime(0.2f, [this, t] { PrepareLevel(LevelsManager::GetCastleScene(false), t); }));
    } else {
        PrepareLevel(LevelsManager::GetCastleScene(false), transition);
    }
}

void SceneLoader::LoadCastleWithoutDelay() { LoadCastle(false, shadowObject_castle, false); }
void SceneLoader::LoadCastleWithGreenFlag(bool start) { LoadCastle(start, shadowObject_next, true); }

void SceneLoader::LoadCastleWithoutAD() {
    // isLoadScenesFromMap is read after the 1.5 s, so a change made during the wait counts.
    StartCoroutine(AfterRealtime(1.5f, [this] { PrepareLevel(LevelsManager::GetCastleScene(isLoadScenesFromMap), shadowObject_next); }));
}

void SceneLoader::LoadLogo() { PrepareLevel(0, shadowObject); }

void SceneLoader::LoadLogoDelayed() {
    // The guard is not taken during the wait; if another switch is running when it ends, this one
    // is dropped.
    StartCoroutine(AfterRealtime(1.5f, [this] { PrepareLevel(0, shadowObject); }));
}

void SceneLoader::LoadEndOfTheGame() { PrepareLevel(LevelsManager::GetThanksForPlayingScene(), shadowObject); }

void SceneLoader::LoadStartLevel() {
    const bool inCastle = CurLevelIsCastle();
    // The end scene is reached only from outside the castle; from the castle the last level can be
    // played again.
    if (!inCastle && LevelsManager::IsLastLevel()) {
        LoadEndOfTheGame();
        return;
    }
    int n = LevelsManager::GetNextLevel(LevelType::STANDART);
    if (n == -1) return;
    PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    // An unavailable level stops the start, except when the PurchaseManager exists and has
    // bestDealPack set.
    if (!LevelsManager::NextLevelIsAvail(LevelType::STANDART) && !(purchases && purchases->bestDealPack)) return;
    if (inCastle) {
        const int r = engine::Random::Global().Range(0, 100);
        engine::Log::Info("<color=yellow> AD CHANCE " + std::to_string(r) + "</color> - next level is " + std::to_string(n));
    }
    // The same step back as in LoadLevel by type: with the last level reached, 20 becomes 19. If
    // the catalogue has no scene for the number and returns -1, PrepareLevel refuses it.
    if (LevelsManager::IsLastLevel(LevelType::STANDART)) n -= 1;
    PrepareLevel(LevelsManager::GetIndexScene(LevelType::STANDART, n), shadowObject_next);
}

void SceneLoader::LoadStartLevelDelayed() {
    StartCoroutine(AfterRealtime(1.5f, [this] { LoadStartLevel(); }));
}

void SceneLoader::LoadMapLevel() {
    GlobalConfigs* configs = GlobalConfigs::Get();
    // Missing configs count as the option being off, so the normal start level is used.
    if (!configs || !configs->loadMapInsteadLevels) {
        LoadStartLevel();
        return;
    }
    engine::Log::Info("<color=yellow>[LOAD] Load map level, [GlobalConfigs.loadMapInsteadLevels:true]</color>");
    PrepareLevel(4, shadowObject_map);
}

void SceneLoader::LogoTap() {
    GlobalConfigs* configs = GlobalConfigs::Get();
    const int offset = configs ? configs->castleAppearOffset : 15;
    // With the fallback offset of 15, a next level of 14 starts that level directly, while 15 goes
    // to the castle first.
    if (LevelsManager::GetNextLevel(LevelType::STANDART) < offset) LoadStartLevel();
    else LoadCastle(true, shadowObject_castle, true);
}

// ---------------------------------------------------------------- queries
std::string SceneLoader::CurrentSceneName() { return engine::SceneManager::GetActiveScene().name; }

// Compares with GetCastleScene(false) only, the same scene that LoadCastle asks for.
bool SceneLoader::CurLevelIsCastle() { return ActiveIndex() == LevelsManager::GetCastleScene(false); }
