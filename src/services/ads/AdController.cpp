/*
 * Decides when full-screen advertisements and the banner may show and passes accepted requests to
 * an adapter, whose callbacks return to the Interstitial and Rewarded methods. The start goes from
 * Init through the remote configuration's answer to StartAds and InitRoutine, which waits for the
 * adapter. Callers' actions wait in static slots. The start of a showing mutes sound and stops
 * game time, and its close undoes both. Successful showings set lastAdWatched, which spaces
 * interstitials, and interstitials raise intersCount, which StartLevel turns into pack offers.
 */
#include "services/ads/AdController.h"

#include "core/device/SettingsController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/platform/reachability.h"
#include "engine/prefs.h"
#include "meta/castle/Decoration.h"
#include "services/shop/PurchaseManager.h"
#include "services/ads/AdCompanions.h"
#include "services/ads/AdStandInSdk.h"
#include "services/ads/AdControllerVELMORRa.h"
#include "services/config/RemoteConfigController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/tutorials/LevelTutorials.h"

LF_REGISTER_COMPONENT(AdController)
LF_REGISTER_METHOD(AdController, ToggleBannerState)
LF_REGISTER_METHOD(AdController, DebugShowInterstitial)
LF_REGISTER_METHOD(AdController, ShowAdDebuger)

namespace {
// These events and action slots are static, so without the reset a new run would call into objects
// of the previous one.
[[maybe_unused]] const int kResetStatics = engine::RunState::OnReset([] {
    AdController::bannerCanBeOpen = false;
    AdController::FullScreenAdViewed.Clear();
    AdController::ShowNoAdsPack.Clear();
    AdController::ShowStarterPack.Clear();
    AdController::NewBannerState.Clear();
    AdController::OnEndOfInit.Clear();
    AdController::OnGiveReward = nullptr;
    AdController::OnGiveRewardDismissed = nullptr;
    AdController::OnInterstitialClosed = nullptr;
    AdController::OnInternetFailedConnection.Clear();
    AdController::OnRewardNotLoad.Clear();
});

// The component that woke last, for the static functions. While it is empty, the static queries
// ask the installed adapter directly and RegisterNextInterstitial does nothing.
engine::Ref<AdController>& Live() {
    static engine::Ref<AdController> live;
    return live;
}
[[maybe_unused]] const int kResetLive = engine::RunState::OnReset([] { Live().reset(); });

// Missing configs count as advertisements off, while NoAds below takes a missing purchase manager
// as "not bought".
bool AdsOn() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->storeInfo.AdsIsOn();
}

bool NoAds() {
    const PurchaseManager* p = CoreSingleton<PurchaseManager>::Get();
    return p && p->noADS;
}

int PopupsStartLevel() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs ? configs->popupsStartLevel : 10;
}

float Unscaled() { return static_cast<float>(engine::Time::unscaledTime); }

void Run(const std::function<void()>& f) {
    if (f) f();
}

// True once a debug operation may run: only in a developer run (--dev).
bool DevOnly(const char* what) {
    if (engine::Application::DevMode()) return true;
    engine::Log::Warning(std::string("AdController: ") + what + " is a developer operation (--dev); ignored");
    return false;
}
}  // namespace

void AdController::Awake() {
    // Dated twenty minutes back, so the gap check sees 1200 seconds as already passed and the
    // first interstitial does not wait for any gap up to that length.
    lastAdWatched = OfflineTimeController::UtcNow().AddMinutes(-20);
    Live() = engine::Ref<AdController>(this);
    // An adapter that is already set is kept. Otherwise one on this object is used, and only when
    // there is none is AdControllerVELMORRa added.
    if (!mainAdController) {
        AdControllerSpecific* own = gameObject()->GetComponent<AdControllerSpecific>();
        if (!own) own = gameObject()->AddComponent<AdControllerVELMORRa>();
        mainAdController = engine::Ref<AdControllerSpecific>(own);
    }
}

AdControllerSpecific* AdController::Adapter() {
    // An installed adapter goes before the component's own. It has to be installed before the
    // first call here, because the callbacks are connected only once.
    AdControllerSpecific* a = AdControllerSpecific::Installed();
    if (!a) a = mainAdController.get();
    // The callbacks are connected at the start; a request that comes first connects them itself.
    if (a && !subscribed) Subscribe(a);
    return a;
}

bool AdController::AdapterReady() {
    AdControllerSpecific* a = Adapter();
    return a && a->IsInited();
}

// ------------------------------------------------------------------ staged start

void AdController::Init() {
    if (startRequested_) return;  // one start, however often the start-up asks
    startRequested_ = true;
    engine::Ref<AdController> self(this);
    // StartAds may run inside this call when the answer is already there, or much later; the
    // reference is checked because the component may be gone by then.
    RemoteConfigController::UseWhenLoad([self] {
        if (AdController* c = self.get()) c->StartAds();
    });
}

void AdController::StartAds() {
    // While the remote configuration is awaited, this start has set neither flag; the service
    // counts as initializing only from here.
    isInInitialize = true;
    if (AdControllerSpecific* a = Adapter()) Subscribe(a);
    StartCoroutine(InitRoutine());
}

void AdController::Subscribe(AdControllerSpecific* a) {
    if (subscribed) return;
    subscribed = true;
    engine::Ref<AdController> self(this);
    // Wraps a method so that the component is looked up at the time of the callback; a callback
    // that arrives after its destruction does nothing.
    auto bind = [self](void (AdController::*m)()) {
        return [self, m] {
            if (AdController* c = self.get()) (c->*m)();
        };
    };
    a->interstitialOnStartShowing = bind(&AdController::InterstitialStart);
    a->interstitialOnClose = bind(&AdController::InterstitialClosed);
    a->interstitialOnSuccess = [self](AdControllerSpecific::AdControllerType) {
        if (AdController* c = self.get()) c->InterstitialSuccess();
    };
    a->rewardedOnStartShowing = bind(&AdController::RewardedStart);
    a->rewardedOnClose = bind(&AdController::RewardedClosed);
    a->rewardedOnSuccess = bind(&AdController::RewardedSuccess);
    a->rewardedNotLoaded = bind(&AdController::RewardedNotLoaded);
    a->rewardedDismissed = bind(&AdController::RewardedDismissed);
    // Shown and hidden raise the same event without a value, so listeners read BannerState to
    // learn which it was.
    a->OnBannerShown = [] { NewBannerState.Invoke(); };
    a->OnBannerHidden = [] { NewBannerState.Invoke(); };
}

engine::Sequence AdController::InitRoutine() {
    engine::Ref<AdController> self(this);
    if (AdControllerSpecific* a = Adapter()) a->Init();
    auto inited = [self] {
        AdController* c = self.get();
        return c && c->AdapterReady();
    };
    // This wait has no time limit of its own: OnEndOfInit is raised only after the adapter reports
    // that it is ready.
    co_await engine::WaitUntil(inited);
    // Both flags change before the event, so its listeners already see the service as initialized.
    isInInitialize = false;
    isInitialized = true;
    OnEndOfInit.Invoke();
}

// ------------------------------------------------------------------ interstitials

void AdController::ShowInterstitial(const std::string& placement, bool debug, std::function<void()> onClosed) {
    // Stored before the checks, so the refusals below and InterstitialClosed take the action from
    // the same slot.
    OnInterstitialClosed = std::move(onClosed);
    // Ends a refused request by running its action only. InterstitialClosed does more: it restarts
    // the one-second lock, unmutes the sound and releases the time stop.
    auto closedNow = [] {
        auto f = std::move(OnInterstitialClosed);
        OnInterstitialClosed = nullptr;
        Run(f);
    };
    if (!AdsOn()) return closedNow();
    // The lock counts from the last InterstitialClosed: after a close at 50.0, a request at 50.6
    // is refused and one at 51.0 goes on.
    if (Unscaled() - lastInterShowTime < 1.0f) return closedNow();
    prevLvlHasInter = false;
    interstitialPlacement = placement;
    if (UI_WinScreenTutor::IsTutorLevel()) return closedNow();
    if (!AdapterReady()) return InterstitialClosed();
    // A debug request skips only this policy check; the store, lock, tutorial and adapter checks
    // above still apply to it.
    if (!NeedToShowInterstitial() && !debug) return closedNow();

    AdControllerSpecific* a = Adapter();
    UI_GameCanvas* hud = engine::World::FindObjectOfType<UI_GameCanvas>();
    if (a->InterstitialIsReady()) {
        a->ShowInterstitial(interstitialPlacement);
    } else if (hud && !engine::Reachability::IsReachable() && hud->GetNoInternetInformPanel()) {
        engine::Ref<AdController> self(this);
        hud->GetNoInternetInformPanel()->OpenPanel([self] {
            if (AdController* c = self.get()) c->InterstitialClosed();
        });
        // The notice counts as an advertisement for the gap, so the next request does not open it
        // again straight away.
        lastAdWatched = OfflineTimeController::UtcNow();
    } else {
        InterstitialClosed();
    }
    // Set on all three branches, even when nothing was loaded; the early returns above leave it
    // alone.
    interShown = true;
}

bool AdController::NeedToShowInterstitial() {
    if (interstitialPlacement.empty()) return false;
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (!configs) return false;
    // The limit is one below the configured level: with FirstInterLevel at 5, a current level of 4
    // passes and 3 does not.
    if (LevelsManager::GetCurLevel() < configs->adSettings.FirstInterLevel() - 1) return false;
    const engine::TimeSpan since = OfflineTimeController::UtcNow() - lastAdWatched;
    // Whole seconds, with the fraction dropped: 59.9 seconds count as 59 and fail a gap of 60.
    const long long seconds = static_cast<long long>(since.ticks / engine::DateTime::kTicksPerSecond);
    if (seconds < configs->adSettings.SecondsBetweenTwoAds()) return false;
    // The no-advertisement purchase stops interstitials here; ShowRewarded does not ask about it,
    // so rewarded advertisements stay available.
    return !NoAds();
}

bool AdController::InterstitialIsReady() {
    AdControllerSpecific* a = Adapter();
    return a && a->IsInited() && a->InterstitialIsReady();
}

void AdController::RegisterNextInterstitial(const std::string& placement) {
    if (AdController* c = Live().get()) c->interstitialPlacement = placement;
}

void AdController::DebugShowInterstitial() {
    if (!DevOnly("DebugShowInterstitial")) return;
    engine::Ref<AdController> self(this);
    ShowInterstitial("Debug", true, [self] {
        // Moves the stamp back on close, so a debug showing that set it before closing does not
        // hold back the next ordinary interstitial.
        if (AdController* c = self.get()) c->lastAdWatched = OfflineTimeController::UtcNow().AddMinutes(-20);
    });
}

void AdController::InterstitialStart() {
    SettingsController::SetAdsSoundOn(false);
    // An id of -1 means no stop is held. Only one id is kept, so a second start must not take
    // another stop, as the first could then no longer be released.
    if (interstitialTimeStopId == -1)
        if (OfflineTimeController* t = CoreSingleton<OfflineTimeController>::Get()) interstitialTimeStopId = t->AddStopGame();
    isWatchingInterstitial = true;
}

void AdController::InterstitialSuccess() {
    CountFullScreenAd();
    lastAdWatched = OfflineTimeController::UtcNow();
    // Counts only showings under conditions in which StartLevel could offer a pack: no purchase
    // yet and the popups level reached.
    if (!NoAds() && LevelsManager::GetCurLevel() >= PopupsStartLevel()) ++intersCount;
}

// Also runs for requests that ended without a showing, so each step has to work when
// InterstitialStart never ran.
void AdController::InterstitialClosed() {
    lastInterShowTime = Unscaled();
    isWatchingInterstitial = false;
    if (interstitialTimeStopId != -1) {
        if (OfflineTimeController* t = CoreSingleton<OfflineTimeController>::Get()) t->ReleaseStopGame(interstitialTimeStopId);
        interstitialTimeStopId = -1;
    }
    SettingsController::SetAdsSoundOn(true);
    // The slot is emptied before it runs, so one request's action runs once.
    auto f = std::move(OnInterstitialClosed);
    OnInterstitialClosed = nullptr;
    Run(f);
}

// ------------------------------------------------------------------ rewarded

void AdController::ShowRewarded(const std::string& placement, const std::string& rewardObject, int amount) {
    // A store without advertisements or a request within a second of the last close is dismissed
    // quietly, with no connection notice. Run leaves the action slots filled, so RetryShowRewarded
    // can use the same actions again.
    if (!AdsOn() || Unscaled() - lastRewardedShowTime < 1.0f) {
        Run(OnGiveRewardDismissed);
        return;
    }
    // An adapter that is not ready is reported like a lost connection, and the notice is raised
    // before the dismissal action runs.
    if (!engine::Reachability::IsReachable() || !AdapterReady()) {
        OnInternetFailedConnection.Invoke();
        Run(OnGiveRewardDismissed);
        return;
    }
    // Remembered only once the checks have passed, so a retry repeats the last request that
    // reached the adapter. A retry passes these same members by reference, and assigning them to
    // themselves changes nothing.
    rewardADObject = rewardObject;
    rewardADObjectAmount = amount;
    rewPlacement = placement;
    // Set before the adapter is called, so a callback made from inside its ShowRewarded can still
    // clear it.
    rewardIsPreparing = true;
    Adapter()->ShowRewarded(placement);
}

void AdController::RetryShowRewarded() { ShowRewarded(rewPlacement, rewardADObject, rewardADObjectAmount); }

bool AdController::RewardedIsReady() {
    AdController* c = Live().get();
    AdControllerSpecific* a = c ? c->Adapter() : AdControllerSpecific::Installed();
    return a && a->RewardedIsReady();
}

void AdController::ShowAdDebuger() {
    if (!DevOnly("ShowAdDebuger")) return;
    if (AdControllerSpecific* a = Adapter()) a->ShowAdDebug();
}

void AdController::RewardedStart() {
    SettingsController::SetAdsSoundOn(false);
    if (rewardedTimeStopId == -1)
        if (OfflineTimeController* t = CoreSingleton<OfflineTimeController>::Get()) rewardedTimeStopId = t->AddStopGame();
}

void AdController::RewardedSuccess() {
    CountFullScreenAd();
    // A watched rewarded advertisement restarts the gap too, so an interstitial does not follow
    // right behind it.
    lastAdWatched = OfflineTimeController::UtcNow();
    Run(OnGiveReward);
    rewardIsPreparing = false;
}

void AdController::RewardedClosed() {
    lastRewardedShowTime = Unscaled();
    SettingsController::SetAdsSoundOn(true);
    if (rewardedTimeStopId != -1) {
        if (OfflineTimeController* t = CoreSingleton<OfflineTimeController>::Get()) t->ReleaseStopGame(rewardedTimeStopId);
        rewardedTimeStopId = -1;
    }
    // A showing that ends without a reward ends the request too, so the back key works again.
    rewardIsPreparing = false;
}

void AdController::RewardedNotLoaded() {
    // Cleared before the action runs: an action that asks for another advertisement sets it again,
    // and that value must stay.
    rewardIsPreparing = false;
    Run(OnGiveRewardDismissed);
    OnRewardNotLoad.Invoke();
}

void AdController::RewardedDismissed() {
    rewardIsPreparing = false;
    Run(OnGiveRewardDismissed);
}

void AdController::CountFullScreenAd() {
    // Advertisements count only once this decoration is purchased; before that the count stays put
    // and FullScreenAdViewed is not raised.
    if (!Decoration::IsDecorationPurchased("AD CHEST", 0)) return;
    ++fullScreenAdsCount;
    FullScreenAdViewed.Invoke();
}

// ------------------------------------------------------------------ banner

bool AdController::BannerState() {
    AdController* c = Live().get();
    AdControllerSpecific* a = c ? c->Adapter() : AdControllerSpecific::Installed();
    return a && a->BannerIsOpen();
}

float AdController::BannerHeight() {
    AdController* c = Live().get();
    AdControllerSpecific* a = c ? c->Adapter() : AdControllerSpecific::Installed();
    return a ? a->BannerHeight() : 0.0f;
}

void AdController::ShowBannerIfAllowed() {
    AdControllerSpecific* a = Adapter();
    // bannerCanBeOpen carries the decision of the last scene switch or purchase, and an open
    // banner is not shown a second time.
    if (bannerCanBeOpen && a && a->IsInited() && !a->BannerIsOpen()) a->ShowBanner();
}

void AdController::HideBannerIfOpen() {
    AdControllerSpecific* a = Adapter();
    if (a && a->IsInited() && a->BannerIsOpen()) a->HideBanner();
}

void AdController::ToggleBannerState() {
    if (!DevOnly("ToggleBannerState")) return;
    AdControllerSpecific* a = Adapter();
    if (a && a->BannerIsOpen()) {
        HideBannerIfOpen();
    } else if (a && a->IsInited()) {
        // Goes to the adapter directly, so a developer can open the banner even where
        // bannerCanBeOpen forbids it.
        a->ShowBanner();
    }
}

void AdController::OnSceneSwitched() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const int first = configs ? configs->adSettings.FirstBannerLevel() : 0;
    // With FirstBannerLevel at 4, a next standard level of 3 allows the banner and 2 hides it.
    // Without configs the limit is -1.
    if (!NoAds() && LevelsManager::GetNextLevel(LevelData::LevelType::STANDART) >= first - 1) {
        bannerCanBeOpen = true;
        ShowBannerIfAllowed();
    } else {
        bannerCanBeOpen = false;
        HideBannerIfOpen();
    }
}

void AdController::OnNoAdsBought() {
    // Cleared before hiding, so ShowBannerIfAllowed cannot open the banner again after the
    // purchase.
    bannerCanBeOpen = false;
    HideBannerIfOpen();
}

// ------------------------------------------------------------------ levels and offers

void AdController::BeforeChangeLevel() {
    // Leaving another kind of level keeps both marks. Leaving a standard level moves the mark back
    // by one, so an interstitial is forgotten after two such exits without a new one.
    if (LevelsManager::GetCurLevelType() != LevelData::LevelType::STANDART) return;
    prevLvlHasInter = interShown;
    interShown = false;
}

void AdController::StartLevel() {
    const PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    if (NoAds() || LevelsManager::GetCurLevel() < PopupsStartLevel() ||
        LevelsManager::GetCurLevelType() != LevelData::LevelType::STANDART)
        return;
    // Once the starter pack's last chance has failed, only the no-advertisement pack is offered,
    // and the return below keeps the starter offer out.
    if (purchases && purchases->starterPackLastChanceFailed) {
        if (intersCount == 2 && !engine::Prefs::HasKey("FirstTimeCounter")) {
            engine::Prefs::SetInt("FirstTimeCounter", 1);
            ShowNoAdsPack.Invoke();
            intersCount = 0;
        }
        // The lower bound is needed because 0 % 4 is 0: after the reset above, the offer would be
        // raised twice. The first offer comes at a count of 2, later ones at 4.
        if (intersCount >= 1 && intersCount % 4 == 0 && engine::Prefs::HasKey("FirstTimeCounter")) {
            ShowNoAdsPack.Invoke();
            intersCount = 0;
        }
        return;
    }
    if (intersCount == 1 && !engine::Prefs::HasKey("FirstTimeCounterStarter")) {
        engine::Prefs::SetInt("FirstTimeCounterStarter", 1);
        intersCount = 0;
        ShowStarterPack.Invoke();
    }
    // The first starter offer comes after one counted interstitial, later ones after three more.
    // The first sets the count to 0, which the lower bound keeps from matching here.
    if (intersCount >= 1 && intersCount % 3 == 0 && engine::Prefs::HasKey("FirstTimeCounterStarter")) {
        ShowStarterPack.Invoke();
        intersCount = 0;
    }
}

// ------------------------------------------------------------------ persistence

void AdController::LoadData(const std::string& data) {
    // A fresh record, so an empty save puts the count back to the record's default instead of
    // keeping the previous one.
    PackingStruct record;
    if (data.empty()) {
        packed_.Clear();
    } else {
        packed_.Load(data, record);
    }
    fullScreenAdsCount = record.fSAC;
}

std::string AdController::SaveData() const {
    PackingStruct record;
    record.fSAC = fullScreenAdsCount;
    return packed_.Write(record);
}

bool AdController::AdIsEnabled() {
    AdController* c = Live().get();
    AdControllerSpecific* a = c ? c->Adapter() : AdControllerSpecific::Installed();
    if (auto* partner = dynamic_cast<AdControllerVELMORRa*>(a)) return partner->AdIsEnabled();
    return AdStandInSdk::instance().adsEnabled();  // the partner's SDK answers this query alone
}

// ------------------------------------------------------------------ hooks

void AdController::OnEnable() {
    // Enabling can happen repeatedly; the flag keeps each listener registered once and pairs it
    // with one removal.
    if (sceneHooks_) return;
    sceneHooks_ = true;
    SceneLoader::SceneStartSwitch.Add(this, &AdController::BeforeChangeLevel);
    SceneLoader::SceneSwitched.Add(this, &AdController::StartLevel);
}

void AdController::OnDisable() {
    if (!sceneHooks_) return;
    sceneHooks_ = false;
    SceneLoader::SceneStartSwitch.Remove(this, &AdController::BeforeChangeLevel);
    SceneLoader::SceneSwitched.Remove(this, &AdController::StartLevel);
}

// These two listeners stay until OnDestroy, so the banner follows scene switches and the purchase
// even while the component is disabled.
void AdController::Start() {
    if (lateHooks_) return;
    lateHooks_ = true;
    SceneLoader::SceneSwitched.Add(this, &AdController::OnSceneSwitched);
    PurchaseManager::OnNoAdsBought.Add(this, &AdController::OnNoAdsBought);
}

void AdController::OnDestroy() {
    if (lateHooks_) {
        SceneLoader::SceneSwitched.Remove(this, &AdController::OnSceneSwitched);
        PurchaseManager::OnNoAdsBought.Remove(this, &AdController::OnNoAdsBought);
        lateHooks_ = false;
    }
    if (subscribed) {
        // subscribed has to be still true at this call: with it cleared, Adapter() would connect
        // all the callbacks again.
        if (AdControllerSpecific* a = Adapter()) {
            a->interstitialOnStartShowing = nullptr;
            a->interstitialOnClose = nullptr;
            a->interstitialOnSuccess = nullptr;
            a->rewardedOnStartShowing = nullptr;
            a->rewardedOnClose = nullptr;
            a->rewardedOnSuccess = nullptr;
            a->rewardedNotLoaded = nullptr;
            a->rewardedDismissed = nullptr;
            a->OnBannerShown = nullptr;
            a->OnBannerHidden = nullptr;
        }
        subscribed = false;
    }
    CoreSingleton<AdController>::OnDestroy();
}
