#pragma once
// Every scene switch of the game, on the core rig. One switch runs at a time: a request made while
// one runs is dropped. A switch shows the transition of its kind of move, raises SceneStartSwitch,
// loads the target scene by build index in the background with its activation held for 0.67 s of
// real time, and raises SceneSwitched once the new scene is active.
//
// A switch that cannot be made (a negative index, a scene name the build does not hold, a load that
// fails or vanishes) is logged as an error and releases the guard, and its transition object is
// removed, so later switches still work.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/flow/LevelData.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/sequence.h"

class SceneLoader : public CoreSingleton<SceneLoader> {
public:
    enum class ELeaveDir { NONE = 0, CASTLE = 1, SHOP = 2 };

    // --- static members, in declaration order ---
    static inline engine::Event<> SceneSwitched;
    static inline engine::Event<> SceneStartSwitch;
    static inline engine::Event<> NotEnoughtLifeForRestart;  // never raised
    static inline int32_t prevScene = -1;
    static inline int32_t lastRestartedSceneIndex = -1;
    static inline std::string previousSceneName;  // never assigned
    static inline bool isLoadScenesFromMap = false;

    // --- fields, in declaration order (templates set on the rig) ---
    engine::TemplateRef shadowObject;         // plain moves
    engine::TemplateRef shadowObject_reload;  // restarts
    engine::TemplateRef shadowObject_next;    // levels
    engine::TemplateRef shadowObject_map;
    engine::TemplateRef shadowObject_shop;
    engine::TemplateRef shadowObject_castle;
    bool buttonPressed = false;  // not used
    bool alreadySwitched = false;
    std::shared_ptr<engine::AsyncOperation> asyncLoadNeededLevel;
    ELeaveDir leaveDir = ELeaveDir::NONE;

    // --- the switch path ---
    void PrepareLevel(int32_t buildIndex, const engine::TemplateRef& transition);
    // The started sequence, or an empty handle when refused.
    engine::SequenceHandle LoadSceneByName(const std::string& name);
    void SwitchLevel() {}

    // --- public operations ---
    void LoadLevel(const std::string& sceneName);
    void LoadLevel(LevelData::LevelType type, int32_t index);
    void LoadLevel(int32_t buildIndex);
    void LoadLevelFromMap(int32_t buildIndex);
    void LoadNextGameplayScene(int32_t ignored = 0);
    void LoadNextScene();
    void LoadPrevScene();
    void ReloadScene(int32_t ignored = 0);
    void ReloadSceneWithAD();
    void ReloadSceneWithSpendLife();
    void SetLocationCastle() { leaveDir = ELeaveDir::CASTLE; }
    void SetLocationShop() { leaveDir = ELeaveDir::SHOP; }
    void LeftFromLevelForLife();
    void LoadShop();
    void LoadMap();
    void LoadPreviousSceneForStore();
    void LoadCastle(bool start);
    void LoadCastle(bool start, const engine::TemplateRef& transition, bool delay);
    void LoadCastleWithoutDelay();
    void LoadCastleWithGreenFlag(bool start);
    void LoadCastleWithoutAD();
    void LoadLogo();
    void LoadLogoDelayed();
    void LoadEndOfTheGame();
    void LoadStartLevel();
    void LoadStartLevelDelayed();
    void LoadMapLevel();
    void LogoTap();

    // --- queries ---
    static std::string CurrentSceneName();
    static bool CurLevelIsCastle();
    static int32_t LastRestartedSceneIndex() { return lastRestartedSceneIndex; }

    void Serialize(engine::Archive& ar) override;
    void OnDestroy() override;

private:
    engine::SequenceHandle Begin(int32_t buildIndex, const std::string& name, const engine::TemplateRef& transition);
    engine::Sequence LoadRoutine(int32_t buildIndex, std::string name);
    engine::Sequence AfterRealtime(float seconds, std::function<void()> action);
    void OnLoadCompleted(engine::AsyncOperation* op);
    // Ends a switch that could not be made: logs the error, releases the guard and removes the
    // transition object.
    void Fail(const std::string& error);
    void DropLoadListeners();
    static int ActiveIndex();
    // Whether PrepareLevel would accept a switch to that build index now.
    bool CanBegin(int32_t buildIndex) const { return !alreadySwitched && buildIndex >= 0; }

    engine::Ref<engine::GameObject> transition_;
    engine::Event<engine::AsyncOperation*>::Token completedToken_ = 0;
    engine::Event<const engine::SceneInfo&>::Token loadedToken_ = 0;
    bool activated_ = false;  // the target scene's objects were created
    int target_ = -1;
};
