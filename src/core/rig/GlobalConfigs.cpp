/*
 * Keeps the current settings asset and holds the logic that its plain data needs. Get returns the
 * asset given to Set or, without one, loads the resource and keeps it. Serialize moves the fields
 * between the asset and its data, and OnLoaded, which relies on those fields being read already,
 * then copies in the kit keys and runs the hint pack check. The store, ad and analytics answers
 * combine asset values with what RemoteConfigController or AdController reports at the moment of
 * the call, so they can change while the asset stays the same.
 */
#include "core/rig/GlobalConfigs.h"

#include "core/rig/GameSecrets.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "services/ads/AdController.h"
#include "services/config/RemoteConfigController.h"

LF_REGISTER_ASSET(GlobalConfigs)

namespace {
engine::Ref<GlobalConfigs>& Instance() {
    static engine::Ref<GlobalConfigs> mInstance;
    // The static initialiser registers the callback once, on the first call of Instance. OnReset
    // must only store it: running it at once would enter Instance again while `reset` is still
    // being initialised.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { Instance().reset(); });
    return mInstance;
}
}  // namespace

// A failed load is not remembered: the caller gets null and the next call tries the resource
// again.
GlobalConfigs* GlobalConfigs::Get() {
    if (GlobalConfigs* c = Instance().get()) return c;
    Instance() = engine::Resources::Load<GlobalConfigs>("GlobalConfigs");
    return Instance().get();
}

void GlobalConfigs::Set(GlobalConfigs* configs) { Instance() = configs; }

// ---------------------------------------------------------------- StoreInfo
std::string GlobalConfigs::StoreInfo::GetStoreName() const {
    return storeType == StoreType::RU_STORE ? "RuStore" : "GooglePlay";
}

// Purchases and ads are separate answers: RU_STORE has no purchases here, yet AdsIsOn is true for
// it.
bool GlobalConfigs::StoreInfo::IAPsIsOn() const {
    return storeType == StoreType::APPSTORE || storeType == StoreType::GOOGLE_PLAY;
}

bool GlobalConfigs::StoreInfo::AdsIsOn() const {
    // There is no default case, so a compiler can warn when a new store is added without a
    // decision. A stored value outside the enum falls through to false.
    switch (storeType) {
        case StoreType::APPSTORE:
        case StoreType::GOOGLE_PLAY:
        case StoreType::RU_STORE:
            return true;
        case StoreType::CHINA:
            // Asked anew on each call, so for this store the answer follows AdController and must
            // not be cached from start-up.
            return AdController::AdIsEnabled();
    }
    return false;
}

// ---------------------------------------------------------------- IAPPacks
const GlobalConfigs::IAPPacks::ResourcesPack* GlobalConfigs::IAPPacks::GetByKey(const std::string& key) const {
    // The first match wins when two entries share a key. The result points into `packs` and is
    // valid only until that vector changes.
    for (const ResourcesPack& p : packs)
        if (p.purchaseKey == key) return &p;
    return nullptr;
}

// ---------------------------------------------------------------- AdSettings
// The first levels of the banner and of interstitials are remote values only (their defaults until
// an answer comes); the asset's fields are not read.
int32_t GlobalConfigs::AdSettings::FirstBannerLevel() const { return RemoteConfigController::AdBannerStart(); }
int32_t GlobalConfigs::AdSettings::FirstInterLevel() const { return RemoteConfigController::AdInterStart(); }
// With 60 in the asset and 45 from the remote side, this gives 60 before the remote configuration
// is initialised and 45 after. A remote 0 wins too, because only IsInited is tested and not the
// value.
int32_t GlobalConfigs::AdSettings::SecondsBetweenTwoAds() const {
    return RemoteConfigController::IsInited() ? RemoteConfigController::InterDelay() : secondsBetweenTwoAds;
}

// ---------------------------------------------------------------- GlobalConfigs
bool GlobalConfigs::Analytic_Amplitude() const { return amplitude && RemoteConfigController::AmplitudeIsOn(); }

// One list of calls serves both reading and writing. The strings are the keys in the data file and
// have to match it letter for letter, so correcting a spelling such as "goolglePlayURL" or
// "frogLevelCompelteCoinReward" here alone would cut the field off from existing data. The kit
// keys are left out on purpose of the rule below: as no call names them, writing the asset never
// puts them into a file.
void GlobalConfigs::Serialize(engine::Archive& ar) {
    ar("storeInfo", storeInfo);
    ar("logSettings", logSettings);
    ar("consoleVisible", consoleVisible);
    ar("disableTutorsInEditor", disableTutorsInEditor);
    ar("flasks", flasks);
    ar("flaskGameplayEnabled", flaskGameplayEnabled);
    ar("excludeScenes", excludeScenes);
    ar("lavaDPS", lavaDPS);
    ar("poisonDPS", poisonDPS);
    ar("underWaterDPS", underWaterDPS);
    ar("disableColliders", disableColliders);
    ar("rockHitDamage", rockHitDamage);
    ar("onKnightReasonLookDelay", onKnightReasonLookDelay);
    ar("cameraMovementSpeed", cameraMovementSpeed);
    ar("targetFrameRate", targetFrameRate);
    ar("creaturesSkinData", creaturesSkinData);
    ar("iAPPacks", iAPPacks);
    ar("hintSettings", hintSettings);
    ar("debug_mapErrors", debug_mapErrors);
    ar("debug_ai", debug_ai);
    ar("patrolLayerMask", patrolLayerMask);
    ar("crowGoodLayers", crowGoodLayers);
    ar("recoverableLifeLimit", recoverableLifeLimit);
    ar("minutesToRecoverLife", minutesToRecoverLife);
    ar("lifesCountToShowADLifeRewardPanel", lifesCountToShowADLifeRewardPanel);
    ar("godModeTime", godModeTime);
    ar("godMode", godMode);
    ar("princessesCoinsLimit", princessesCoinsLimit);
    ar("minutesToAddCoin", minutesToAddCoin);
    ar("coinsForTimeReward", coinsForTimeReward);
    ar("princessLevelCompleteCoinReward", princessLevelCompleteCoinReward);
    ar("frogLevelCompelteCoinReward", frogLevelCompelteCoinReward);
    ar("hoursToChargeDailyReward", hoursToChargeDailyReward);
    ar("dailyReward", dailyReward);
    ar("hoursToSaleStarterpack", hoursToSaleStarterpack);
    ar("floorCapacityByUpgrade", floorCapacityByUpgrade);
    ar("playerBusyMatter", playerBusyMatter);
    ar("crowTemplate", crowTemplate);
    ar("knightTemplate", knightTemplate);
    ar("adSettings", adSettings);
    ar("adChest", adChest);
    ar("castleAppearOffset", castleAppearOffset);
    ar("popupsStartLevel", popupsStartLevel);
    ar("analyticEnabled", analyticEnabled);
    ar("tenjin", tenjin);
    ar("appsFlyer", appsFlyer);
    ar("facebook", facebook);
    ar("amplitude", amplitude);
    ar("firebase", firebase);
    ar("maxRewardIsX2", maxRewardIsX2);
    ar("firstRatsLevel", firstRatsLevel);
    ar("eachNextRatsLevel", eachNextRatsLevel);
    ar("lvlKnightTutor", lvlKnightTutor);
    ar("lvlFrogTutor", lvlFrogTutor);
    ar("lvlPrincessTutor", lvlPrincessTutor);
    ar("lvlDoubleRewardTutor", lvlDoubleRewardTutor);
    ar("lvlPrincess2Tutor", lvlPrincess2Tutor);
    ar("lvlHintTutor", lvlHintTutor);
    ar("lvlDoubleRewardUnlock", lvlDoubleRewardUnlock);
    ar("lvlFasterRewardUnlock", lvlFasterRewardUnlock);
    ar("lvlWarpUnlock", lvlWarpUnlock);
    ar("goolglePlayURL", goolglePlayURL);
    ar("appstoreURL", appstoreURL);
    ar("vexilSettings", vexilSettings);
    ar("loadMapInsteadLevels", loadMapInsteadLevels);
    ar("skipSkeletonAnimator", skipSkeletonAnimator);
    ar("strangeChestCooldown", strangeChestCooldown);
    ar("hoursForWarpReady", hoursForWarpReady);
    ar("secondsForWarpReadyPush", secondsForWarpReadyPush);
    ar("additionalMinutesForPrincessRewardBonus", additionalMinutesForPrincessRewardBonus);
    ar("rewardDailyMaxCount", rewardDailyMaxCount);
    ar("additionalMinutesForPrincessTimeRewardBonus", additionalMinutesForPrincessTimeRewardBonus);
    ar("timewarpHours", timewarpHours);

    // The archive never asks for these keys, so only a look at the raw JSON can reveal them. When
    // writing there is nothing to check.
    if (ar.reading() && ar.data().is_object()) {
        // Keys and secrets never come from the content: name any that a data file carries, never its value.
        const auto& d = ar.data();
        for (const char* key : {"tenjinSDKKey", "androidTapJoySDKKey", "iOSTapJoySDKKey"})
            if (d.contains(key)) engine::Log::Warning(std::string("GlobalConfigs: ") + key + " in the asset is ignored; it comes from the secrets");
        if (auto v = d.find("vexilSettings"); v != d.end() && v->is_object()) {
            // Both stores are checked, whichever one the game is set to.
            for (const char* store : {"android", "iOS"}) {
                auto s = v->find(store);
                // A store that is missing or isn't an object is skipped, and the other one is
                // still checked.
                if (s == v->end() || !s->is_object()) continue;
                for (const char* key : {"clientSecret", "trackerSDKKey"})
                    if (s->contains(key))
                        engine::Log::Warning(std::string("GlobalConfigs: vexilSettings.") + store + "." + key +
                                             " in the asset is ignored; it comes from the secrets");
            }
        }
    }
}

// CheckHintPacks reads hintSettings, so this has to run after Serialize has filled the fields.
void GlobalConfigs::OnLoaded() {
    ApplySecrets();
    CheckHintPacks();
}

void GlobalConfigs::CheckHintPacks() const {
    // The shop sells one hint pack of each size; a size missing here would sell a pack of nothing.
    static constexpr const char* kNames[] = {"SMALL", "MEDIUM", "LARGE"};
    for (int i = 0; i < 3; ++i)
        if (hintSettings.pack.GetQuantiy(static_cast<PurchasePack::Size>(i)) < 0)
            engine::Log::Error(std::string("GlobalConfigs: the hint pack table has no ") + kNames[i] + " pack");
}

// Copies without a condition: a secret that is empty in GameSecrets also empties the field, so no
// value from an earlier call survives. Both the android and the iOS records are filled.
void GlobalConfigs::ApplySecrets() {
    const GameSecrets& s = GameSecrets::Get();
    vexilSettings.android.clientSecret = s.vexilAndroidClientSecret;
    vexilSettings.android.trackerSDKKey = s.vexilAndroidTrackerSDKKey;
    vexilSettings.iOS.clientSecret = s.vexilIOSClientSecret;
    vexilSettings.iOS.trackerSDKKey = s.vexilIOSTrackerSDKKey;
    tenjinSDKKey = s.tenjinSDKKey;
    androidTapJoySDKKey = s.androidTapJoySDKKey;
    iOSTapJoySDKKey = s.iOSTapJoySDKKey;
}
