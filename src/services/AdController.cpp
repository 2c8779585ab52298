/*
 * Stands between the game and the current AdAdapter. Init hands StartAds to the remote
 * configuration's load callback; StartAds starts the adapter, and a coroutine sets isInitialized
 * and fires OnEndOfInit once the adapter is ready. The show methods check the store setting and
 * the adapter, and report through callbacks even when nothing can be shown. Each scene switch runs
 * StartLevel, which rolls interThisLevel_ over into interPrevLevel_ and decides packOfferAllowed.
 */
#include "services/AdController.h"

#include <algorithm>
#include <memory>

#include "core/rig/GlobalConfigs.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/device/SettingsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/sequence.h"
#include "services/AdAdapter.h"
#include "services/RemoteConfigController.h"

LF_REGISTER_COMPONENT(AdController)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] {
    AdController::OnEndOfInit.Clear();
    AdController::OnGiveReward = nullptr;
    AdController::OnGiveRewardDismissed = nullptr;
    AdController::OnRewardNotLoad.Clear();
    AdController::NewBannerState.Clear();
});

engine::Sequence WaitForAdapter(engine::Ref<AdController> self) {
    co_await engine::WaitUntil([] { return AdAdapter::Current().IsInitialized(); });
    // The controller may be destroyed during the wait, hence the Ref. Both flags are set before
    // the event, so its listeners already find the controller initialised.
    AdController* c = self.get();
    if (!c) co_return;
    c->isInInitialize = false;
    c->isInitialized = true;
    AdController::OnEndOfInit.Invoke();
}
}  // namespace

void AdController::Init() {
    if (startRequested_) return;  // one start, however often the start-up asks
    startRequested_ = true;
    engine::Ref<AdController> self(this);
    RemoteConfigController::UseWhenLoad([self] {
        if (AdController* c = self.get()) c->StartAds();
    });
}

void AdController::StartAds() {
    isInInitialize = true;
    AdAdapter::Current().Start();
    StartCoroutine(WaitForAdapter(engine::Ref<AdController>(this)));
}

void AdController::LoadData(const std::string& data) {
    record_.fSAC = 0;
    packed_.Load(data, record_);
}

bool AdController::AdIsEnabled() { return AdAdapter::Current().AdIsEnabled(); }

void AdController::AdsSoundsControll(bool enable) { SettingsController::SetAdsSoundOn(enable); }

namespace {
bool AdsOnForStore() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->storeInfo.AdsIsOn();
}
}  // namespace

void AdController::ShowRewarded(const std::string& placement, const std::string& rewardADObject, int rewardADObjectAmount) {
    // Stored before any early return, so RetryShowRewarded can repeat a request that showed
    // nothing.
    lastRewardedPlacement = placement;
    lastRewardedObject = rewardADObject;
    lastRewardedAmount = rewardADObjectAmount;
    auto dismissed = [] {
        if (OnGiveRewardDismissed) OnGiveRewardDismissed();
    };
    if (LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART) {
        interThisLevel_ = true;
        interPrevLevel_ = false;
    }
    AdAdapter& adapter = AdAdapter::Current();
    // Advertisements off or an uninitialised adapter ends in dismissal alone; an advertisement
    // that is not loaded also fires OnRewardNotLoad, after the dismissal.
    if (!AdsOnForStore() || !adapter.IsInitialized()) {
        dismissed();
        return;
    }
    if (!adapter.RewardedIsReady()) {
        engine::Log::Info("Rewarded advertisement \"" + placement + "\" is not available");
        dismissed();
        OnRewardNotLoad.Invoke();
        return;
    }
    adapter.ShowRewarded(placement, [dismissed](AdAdapter::RewardedResult result) {
        if (result == AdAdapter::RewardedResult::Watched) {
            if (OnGiveReward) OnGiveReward();
            return;
        }
        dismissed();
        if (result == AdAdapter::RewardedResult::NotLoaded) OnRewardNotLoad.Invoke();
    });
}

// The arguments are the same fields ShowRewarded assigns to; assigning a std::string to itself
// leaves it unchanged.
void AdController::RetryShowRewarded() { ShowRewarded(lastRewardedPlacement, lastRewardedObject, lastRewardedAmount); }

bool AdController::RewardedIsReady() { return AdAdapter::Current().RewardedIsReady(); }

void AdController::ShowInterstitial(const std::string& placement, bool, std::function<void()> onClosed) {
    // Every copy of closeOnce shares one callback through the shared pointer. It is moved out and
    // nulled before it is called, so a repeated or nested close runs nothing.
    auto closed = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto closeOnce = [closed] {
        std::function<void()> f = std::move(*closed);
        *closed = nullptr;
        if (f) f();
    };
    if (LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART) {
        interThisLevel_ = true;
        interPrevLevel_ = false;
    }
    AdAdapter& adapter = AdAdapter::Current();
    // Any refusal still runs onClosed at once, so a caller waiting on it goes on.
    if (!AdsOnForStore() || !adapter.IsInitialized() || placement.empty() || !adapter.InterstitialIsReady()) {
        closeOnce();
        return;
    }
    // Set before the call because an adapter may close at once, as AdAdapter's default does; set
    // afterwards, the flag would stay true.
    isWatchingInterstitial = true;
    ++interstitialsShown;
    engine::Ref<AdController> self(this);
    adapter.ShowInterstitial(placement, [self, closeOnce] {
        // The flag drops before onClosed runs, and onClosed runs even if the controller is gone.
        if (AdController* c = self.get()) c->isWatchingInterstitial = false;
        closeOnce();
    });
}

bool AdController::BannerState() { return AdAdapter::Current().BannerState(); }
float AdController::BannerHeight() { return AdAdapter::Current().BannerHeight(); }

void AdController::StartLevel() {
    // inStandardLevel_ still describes the scene being left, so the roll-over comes before it is
    // updated. Leaving a standard level with interThisLevel_ true gives interPrevLevel_ true and
    // interThisLevel_ false; leaving other scenes keeps both.
    if (inStandardLevel_) {
        interPrevLevel_ = interThisLevel_;
        interThisLevel_ = false;
    }
    inStandardLevel_ = LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART;
    const PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    const GlobalConfigs* configs = GlobalConfigs::Get();
    bool noAds = false;
    if (purchases && configs) {
        const auto& owned = purchases->NonConsumables();
        const std::string& key = configs->iAPPacks.noAds.purchaseKey;
        // An empty key never counts as owned.
        noAds = !key.empty() && std::find(owned.begin(), owned.end(), key) != owned.end();
    }
    const int popupsStart = configs ? configs->popupsStartLevel : 10;
    // At the fallback of 10, a next standard level of 9 gives no offer and 10 does, provided noAds
    // is not owned.
    packOfferAllowed = !noAds && LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART &&
                       LevelsManager::GetNextLevel(LevelData::LevelType::STANDART) >= popupsStart;
}

void AdController::OnEnable() {
    // subscribed_ pairs each Add with one Remove, so repeated enabling cannot run StartLevel twice
    // per switch.
    if (subscribed_) return;
    subscribed_ = true;
    SceneLoader::SceneSwitched.Add(this, &AdController::StartLevel);
}

void AdController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    SceneLoader::SceneSwitched.Remove(this, &AdController::StartLevel);
}

void AdController::ToggleBannerState() { engine::Log::Warning("AdController::ToggleBannerState is not built yet"); }
void AdController::DebugShowInterstitial() { engine::Log::Warning("AdController::DebugShowInterstitial is not built yet"); }
void AdController::ShowAdDebuger() { engine::Log::Warning("AdController::ShowAdDebuger is not built yet"); }
