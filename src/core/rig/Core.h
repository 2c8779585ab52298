#pragma once
// The core rig's root component. Its creation step reads the saved game and prepares the services
// that start at once; then, frame by frame, it brings up four services in turn through
// ICoreSingleton (settings, remote configuration, notifications, advertisements), waiting for each
// at most its MaxTimeForInit in unscaled time and reporting the progress 0.15, 0.2, 0.6 and 1.0.
// It also owns the game state, the low-memory handler and the back key.
#include <cstdint>
#include <functional>

#include "core/rig/ICoreSingleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class GlobalConfigs;
class LevelsController;
class LevelsManager;
class LifeController;
class PurchaseManager;
class PrincessesDataController;
class SettingsController;
class RemoteConfigController;
class VexilController;
class NotificationController;
class AdController;

class Core : public engine::Component {
public:
    enum class State {
        Play = 0,
        Pause = 1,
        Restart = 2,
        Win = 3,
        Lose = 4,
        NextDoor = 5,
        DieOrk = 6,
        DiePrincess = 7,
        DieKnightWater = 8,
        DieKnightGas = 9,
        DieKnightLava = 10,
        DieKnightRock = 11,
        NotInitialized = 12,
    };
    enum class EGameEvent { Loose = 0, Win = 1, Restart = 2 };

    // --- static members ---
    // Start-up progress, raised once per finished stage.
    static inline engine::Event<float> InitializiationStatusChanged;
    // A layer number; nothing assigns it.
    static inline int32_t MaskButtons = 0;
    // Called on the back key when set.
    static inline std::function<void()> OnBackButton;
    // Raised on every change of CurrentState, before the new value is stored.
    static inline engine::Event<> EventChangeState;

    // `instance` when live, otherwise the first Core among the loaded objects (cached).
    static Core* Get();
    // True once Core or the skip service was destroyed: the process is shutting down.
    static bool AlreadyDestroyed();

    bool IsInited() const { return isInit; }
    float InitStatus() const { return initStatus; }
    State CurrentState() const { return _currentState; }
    void SetCurrentState(State state);

    // Called once right after the rig is created; acts only in state NotInitialized.
    void InitializeGame();

    // --- instance fields, in declaration order ---
    State _currentState = State::NotInitialized;
    engine::Ref<LevelsController> levelsController;
    engine::Ref<LevelsManager> levelsManager;
    engine::AssetRef<GlobalConfigs> m_configs;
    float lastMemoryErrorTime = 0;
    bool isInit = false;
    ICoreSingleton* scriptOnWaiting = nullptr;
    float endOfWait = 0;
    float initStatus = 0;
    engine::Ref<LifeController> lifeController;
    engine::Ref<PurchaseManager> purchaseManager;
    engine::Ref<PrincessesDataController> princessesDataController;
    engine::Ref<SettingsController> settingsController;
    engine::Ref<RemoteConfigController> remoteConfigController;
    engine::Ref<VexilController> vexilController;
    engine::Ref<NotificationController> notificationController;
    engine::Ref<AdController> adController;
    bool inited1 = false, inited2 = false, inited3 = false, inited4 = false, inited5 = false, inited6 = false;
    bool isNotifControllerInited = false;
    bool isAdControllerInited = false;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Unloads unreferenced assets at most once per 2 s of game time.
    void LowMemory();

private:
    bool NeedToWaitInit(ICoreSingleton* service, const char* name);
    void Stage(bool& latch, float progress);

    engine::Event<>::Token notifToken_ = 0;
    engine::Event<>::Token adToken_ = 0;
    engine::Event<>::Token lowMemoryToken_ = 0;
};
