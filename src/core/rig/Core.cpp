/*
 * Builds the rig of services that outlives scene changes, starts its services in a fixed order and
 * then runs their per-frame work. CreateRig instantiates the template, and Awake does the set-up
 * that is not waited for. Update then takes four further services in turn, reporting progress
 * after each, and goes on to its regular work once all have passed. InitializeGame is a separate
 * call that leaves the NotInitialized state and applies the settings asset. What must outlive a
 * single Core sits in one static struct, cleared by the run reset.
 */
#include "core/rig/Core.h"

#include <string>

#include "core/rig/CoreSingleton.h"
#include "core/rig/FindLoaded.h"
#include "core/rig/GlobalConfigs.h"
#include "core/flow/LevelsController.h"
#include "core/flow/LevelsManager.h"
#include "core/economy/LifeController.h"
#include "engine/application.h"
#include "core/rig/SaveLoad.h"
#include "core/device/SettingsController.h"
#include "core/economy/SkipController.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "services/NotificationController.h"
#include "services/shop/PurchaseManager.h"
#include "services/RemoteConfigController.h"
#include "services/VexilController.h"

LF_REGISTER_COMPONENT(Core)

namespace {
struct CoreStatics {
    bool destroyed = false;
    engine::Ref<Core> instance;
    bool creatingRig = false;
    bool rigFailed = false;  // the rig could not be made: the resource is required, so do not retry
};
// Made on first use, so it does not depend on the order in which static objects are set up. The
// reset assigns new values into the same object, so references to it stay valid.
CoreStatics& St() {
    static CoreStatics s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = CoreStatics(); });
    return s;
}

[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    Core::InitializiationStatusChanged.Clear();
    Core::EventChangeState.Clear();
    Core::OnBackButton = nullptr;
    Core::MaskButtons = 0;
});

// Called before the step it names, so if start-up stops, the last of these lines tells which step
// was running.
void Step(const char* name) { engine::Log::Info(std::string("<color=cyan>[CORE] ") + name + "</color>"); }
}  // namespace

// ---------------------------------------------------------------- creating the rig
namespace core_rig {
bool CoreExists() { return Core::Get() != nullptr; }

bool CreateRig() {
    CoreStatics& s = St();
    // The first flag blocks a nested build, should code that runs inside Instantiate ask for the
    // rig before that call has returned.
    if (s.creatingRig || s.rigFailed) return false;
    s.creatingRig = true;
    engine::GameObject* rig = engine::Instantiate(engine::TemplateRef{"CoreRig"});
    St().creatingRig = false;
    if (!rig) {
        engine::Log::Error("The core rig \"CoreRig\" could not be created");
        St().rigFailed = true;
        return false;
    }
    engine::GameObject::DontDestroyOnLoad(rig);
    if (!rig->GetComponent<Core>()) {
        // Without a Core every later request would build another rig.
        engine::Log::Error("The core rig \"CoreRig\" has no Core; it is removed");
        engine::Object::DestroyImmediate(rig);
        St().rigFailed = true;
        return false;
    }
    return true;
}

void InitializeGame() {
    if (Core* core = Core::Get()) core->InitializeGame();
}
}  // namespace core_rig

// ---------------------------------------------------------------- statics
Core* Core::Get() {
    CoreStatics& s = St();
    // Once the cached object is gone or not yet set, the loaded objects are searched, so a Core
    // can be found before its Awake has run. The search never builds a rig; null means none was
    // found, and the next call searches again.
    if (Core* c = s.instance.get()) return c;
    s.instance = FindLoaded<Core>();
    return s.instance.get();
}

bool Core::AlreadyDestroyed() { return St().destroyed || CoreSingleton<SkipController>::AlreadyDestroyed(); }

void Core::SetCurrentState(State state) {
    // Listeners run before the field changes, so one that reads the state still sees the old
    // value.
    EventChangeState.Invoke();
    _currentState = state;
}

// ---------------------------------------------------------------- data
void Core::Serialize(engine::Archive& ar) {
    ar("levelsController", levelsController);
    ar("levelsManager", levelsManager);
    ar("m_configs", m_configs);
    ar("lifeController", lifeController);
    ar("purchaseManager", purchaseManager);
    ar("princessesDataController", princessesDataController);
    ar("settingsController", settingsController);
    ar("remoteConfigController", remoteConfigController);
    ar("vexilController", vexilController);
    ar("notificationController", notificationController);
    ar("adController", adController);
}

// ---------------------------------------------------------------- creation step
void Core::Awake() {
    // Only an empty place is filled: a Core that Get has already found, or that woke earlier,
    // keeps it.
    if (!St().instance) St().instance = this;

    Step("SaveLoad.Init");
    SaveLoad::Init();

    Step("CastleUpgradeController.Init");
    CastleUpgradeController::Init();

    Step("LifeController.Init");
    if (LifeController* l = lifeController.get()) l->Init();
    else engine::Log::Error("Core: the rig has no LifeController");

    Step("PurchaseManager.Init");
    if (PurchaseManager* p = purchaseManager.get()) p->Init();
    else engine::Log::Error("Core: the rig has no PurchaseManager");

    Step("PrincessesDataController.Init");
    if (PrincessesDataController* p = princessesDataController.get()) p->Init();
    else engine::Log::Error("Core: the rig has no PrincessesDataController");

    Step("subscribe to the end of initialisation");
    // The events are static and can outlive this object, so the handlers capture a Ref and test it
    // instead of capturing this. The tokens are kept so that OnDestroy can unsubscribe.
    engine::Ref<Core> self(this);
    notifToken_ = NotificationController::OnEndOfInit.Add([self] {
        if (Core* c = self.get()) c->isNotifControllerInited = true;
    });
    adToken_ = AdController::OnEndOfInit.Add([self] {
        if (Core* c = self.get()) c->isAdControllerInited = true;
    });

    GlobalConfigs* configs = GlobalConfigs::Get();
    engine::Time::targetFrameRate = configs ? configs->targetFrameRate : 30;
    engine::Log::Info("<color=yellow>Set target frame rate " + std::to_string(engine::Time::targetFrameRate) + "</color>");

    lowMemoryToken_ = engine::Application::lowMemory.Add([self] {
        if (Core* c = self.get()) c->LowMemory();
    });
}

void Core::InitializeGame() {
    // The state moves to Pause before anything else happens, so a repeated or nested call on the
    // Core that Get returns stops here.
    if (_currentState != State::NotInitialized) return;
    if (Core* c = Get()) c->SetCurrentState(State::Pause);
    LevelsManager::Init();
    // Has to come before the Get below, so that the log filter is chosen from the rig's own asset.
    // Without any settings the filter is Error, as it is for every log setting but Full.
    if (GlobalConfigs* configs = m_configs.get()) GlobalConfigs::Set(configs);
    else engine::Log::Error("Core: the rig has no settings asset (m_configs)");
    GlobalConfigs* configs = GlobalConfigs::Get();
    const bool full = configs && configs->logSettings == GlobalConfigs::ELogSettings::Full;
    engine::Log::SetFilter(full ? engine::LogType::Log : engine::LogType::Error);
    engine::Log::SetEnabled(true);
}

// ---------------------------------------------------------------- per frame
bool Core::NeedToWaitInit(ICoreSingleton* service, const char* name) {
    if (!service) {
        engine::Log::Error(std::string("Core: the rig has no ") + name + "; its start-up stage passes");
        return false;
    }
    // True tells Update to come back next frame. The first call starts the service and, if it is
    // still busy, notes it with a deadline; later calls wait for it to finish or for the time to
    // run out. Started at 10 s with a limit of 5, it is waited for until the first frame at or
    // after 15 s, and start-up then goes on even if it is still busy.
    bool result = false;
    if (scriptOnWaiting == service) {
        // Unscaled time keeps the deadline running while the game's time is slowed or stopped.
        if (service->IsInitialized() || engine::Time::unscaledTime >= endOfWait) scriptOnWaiting = nullptr;
        else result = true;
    }
    // A service that overran its limit is still busy here, so it is passed without a second Init.
    if (service->IsInitialized() || service->IsInInitialize()) return result;
    service->Init();
    if (service->IsInInitialize()) {
        scriptOnWaiting = service;
        endOfWait = static_cast<float>(engine::Time::unscaledTime) + service->MaxTimeForInit();
        return true;
    }
    return result;
}

void Core::Stage(bool& latch, float progress) {
    // Until isInit is set, Update goes through the stages from the top in each frame and meets the
    // passed ones again; the latch makes each report its progress only once.
    if (latch) return;
    latch = true;
    initStatus = progress;
    InitializiationStatusChanged.Invoke(progress);
}

void Core::Update() {
    if (!isInit) {
        // Returning here skips the rest of Update too, so castle logic, rewards and the back key
        // stay idle until the last stage has passed.
        if (NeedToWaitInit(settingsController.get(), "SettingsController")) return;
        Stage(inited1, 0.15f);
        if (NeedToWaitInit(remoteConfigController.get(), "RemoteConfigController")) return;
        Stage(inited2, 0.2f);
        if (NeedToWaitInit(notificationController.get(), "NotificationController")) return;
        Stage(inited4, 0.6f);
        if (NeedToWaitInit(adController.get(), "AdController")) return;
        Stage(inited6, 1.0f);
        isInit = true;
    }
    CastleUpgradeController::UpdateLogic(0);
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->FrameStep();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        AdController* ads = adController.get();
        // The back key is ignored while a rewarded ad is being prepared. A missing ad controller
        // does not block it, and with no handler set nothing happens.
        if (!(ads && ads->rewardIsPreparing) && OnBackButton) OnBackButton();
    }
}

void Core::LowMemory() {
    const float now = static_cast<float>(engine::Time::time);
    // Limits unloading to once in about two seconds, however often the system warns. After an
    // unload at 10.0, warnings at 11.5 and at exactly 12.0 are ignored and one at 12.1 unloads
    // again.
    if (now > lastMemoryErrorTime + 2) {
        engine::Resources::UnloadUnusedAssets();
        lastMemoryErrorTime = now;
    }
}

void Core::OnDestroy() {
    // Stays set until the run reset, so AlreadyDestroyed can tell a Core that was torn down from
    // one that was never made.
    St().destroyed = true;
    NotificationController::OnEndOfInit.Remove(notifToken_);
    AdController::OnEndOfInit.Remove(adToken_);
    engine::Application::lowMemory.Remove(lowMemoryToken_);
}
