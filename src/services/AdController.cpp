#include "services/AdController.h"

#include <algorithm>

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
});

engine::Sequence WaitForAdapter(engine::Ref<AdController> self) {
    co_await engine::WaitUntil([] { return AdAdapter::Current().IsInitialized(); });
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

void AdController::ShowRewarded(const std::string& placement, const std::string&, int) {
    lastRewardedPlacement = placement;
    engine::Log::Info("Rewarded advertisement \"" + placement + "\" is not available");
    if (OnGiveRewardDismissed) OnGiveRewardDismissed();
}

void AdController::StartLevel() {
    const PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    const GlobalConfigs* configs = GlobalConfigs::Get();
    bool noAds = false;
    if (purchases && configs) {
        const auto& owned = purchases->NonConsumables();
        const std::string& key = configs->iAPPacks.noAds.purchaseKey;
        noAds = !key.empty() && std::find(owned.begin(), owned.end(), key) != owned.end();
    }
    const int popupsStart = configs ? configs->popupsStartLevel : 10;
    packOfferAllowed = !noAds && LevelsManager::GetCurLevelType() == LevelData::LevelType::STANDART &&
                       LevelsManager::GetNextLevel(LevelData::LevelType::STANDART) >= popupsStart;
}

void AdController::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    SceneLoader::SceneSwitched.Add(this, &AdController::StartLevel);
}

void AdController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    SceneLoader::SceneSwitched.Remove(this, &AdController::StartLevel);
}
