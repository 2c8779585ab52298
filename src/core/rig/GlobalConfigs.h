/*
 * Declares the settings as public fields, grouped into small structs that serialize themselves,
 * with accessors that mostly hand a field back. Values arrive in layers: Serialize reads the
 * asset, OnLoaded adds the kit keys, and a few accessors let the remote configuration or the ad
 * service decide at call time. For those few, in AdSettings, StoreInfo and the Amplitude switch,
 * the field alone is not the answer, so callers should go through the accessor. Readers share the
 * object that Get returns, so a change made through a setter or a field is seen by all who hold
 * it.
 */
#pragma once
// The settings asset of the whole game ("GlobalConfigs" under content/resources): design values that
// every subsystem reads. Before Core::InitializeGame, Get loads the resource; afterwards it returns
// the asset that the core rig references.
//
// The platform kits' keys and secrets are not part of the asset: they come from GameSecrets, and a
// value for one of them found in the asset's file is ignored (and reported by key name only).
#include <cstdint>
#include <string>
#include <vector>

#include "actors/SkinData.h"
#include "mechanics/Flask.h"
#include "core/economy/ResourcesController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/PurchasePack.h"

// A new setting needs two entries, the field here and a line with its key in Serialize; without
// the second it keeps its default whatever the data file says.
class GlobalConfigs : public engine::Asset {
public:
    enum class ELogSettings { Full = 0, EditorOnly = 1, Null = 2 };
    enum class EConsoleVisible { Always = 0, EditorOnly = 1, Null = 2 };

    // Decides by store what the game offers. With RU_STORE, for example, GetStoreName gives
    // "RuStore", IAPsIsOn is false and AdsIsOn is true. With CHINA purchases are off and ads
    // depend on AdController.
    struct StoreInfo {
        enum class StoreType { APPSTORE = 0, GOOGLE_PLAY = 1, RU_STORE = 2, CHINA = 3 };
        StoreType storeType = StoreType::APPSTORE;

        StoreType GetStoreType() const { return storeType; }
        std::string GetStoreName() const;
        bool IAPsIsOn() const;
        bool AdsIsOn() const;
        void Serialize(engine::Archive& ar) { ar("storeType", storeType); }
    };

    // Four fixed offers and an open list. GetByKey searches only `packs`, so a fixed offer that
    // must be found by its key has to be listed there as well.
    class IAPPacks {
    public:
        using ResourcesPack = PurchaseManager::ResourcesPack;
        ResourcesPack bestDeal;
        ResourcesPack starterPack;
        ResourcesPack superPack;
        ResourcesPack noAds;
        std::vector<ResourcesPack> packs;

        const ResourcesPack& BestDeal() const { return bestDeal; }
        const ResourcesPack& StarterPack() const { return starterPack; }
        const ResourcesPack& SuperPack() const { return superPack; }
        const ResourcesPack& NoAds() const { return noAds; }
        // The first entry of `packs` with this key; null when none has it.
        const ResourcesPack* GetByKey(const std::string& key) const;
        void Serialize(engine::Archive& ar) {
            ar("bestDeal", bestDeal);
            ar("starterPack", starterPack);
            ar("superPack", superPack);
            ar("noAds", noAds);
            ar("packs", packs);
        }
    };

    // The two switches and the two percentages come straight from the asset, while the first
    // levels and the delay between ads go through RemoteConfigController.
    struct AdSettings {
        bool deleteNoAdsData = false;
        bool disableADS = false;
        // This and firstInterLevel travel with the asset, but the accessors of the same name don't
        // read them, so editing them doesn't move the level where ads begin.
        int32_t firstBannerLevel = 0;
        int32_t firstInterLevel = 0;
        float percentChanceToShowADLifeRewardPanel = 0;
        float percentChanceToShowADMetaCoreScenes = 0;
        // In force only until the remote configuration is initialised.
        int32_t secondsBetweenTwoAds = 0;

        bool DeleteNoAdsData() const { return deleteNoAdsData; }
        bool DisableADS() const { return disableADS; }
        float PercentChanceToShowADLifeRewardPanel() const { return percentChanceToShowADLifeRewardPanel; }
        float PercentChanceToShowADMetaCoreScenes() const { return percentChanceToShowADMetaCoreScenes; }
        // The remote values when the remote configuration gave them, else the asset's.
        int32_t FirstBannerLevel() const;
        // Taken from RemoteConfigController even before an answer has come; its default applies
        // then, not the asset's field.
        int32_t FirstInterLevel() const;
        // The remote "interDelay" once the remote configuration has answered, else the asset's value.
        int32_t SecondsBetweenTwoAds() const;
        void Serialize(engine::Archive& ar) {
            ar("deleteNoAdsData", deleteNoAdsData);
            ar("disableADS", disableADS);
            ar("firstBannerLevel", firstBannerLevel);
            ar("firstInterLevel", firstInterLevel);
            ar("percentChanceToShowADLifeRewardPanel", percentChanceToShowADLifeRewardPanel);
            ar("percentChanceToShowADMetaCoreScenes", percentChanceToShowADMetaCoreScenes);
            ar("secondsBetweenTwoAds", secondsBetweenTwoAds);
        }
    };

    // GetQuantity and Price answer whether or not isActive is set, so a caller that must respect
    // the switch has to ask IsActive itself.
    struct HintsStruct {
        int32_t startQuant = 0;
        int32_t price = 0;
        bool isActive = false;
        PurchasePack pack;

        int32_t StartQuant() const { return startQuant; }
        int32_t Price() const { return price; }
        bool IsActive() const { return isActive; }
        int32_t GetQuantity(PurchasePack::Size size) const { return pack.GetQuantity(size); }
        void Serialize(engine::Archive& ar) {
            ar("startQuant", startQuant);
            ar("price", price);
            ar("isActive", isActive);
            ar("pack", pack);
        }
    };

    // GetStore and the three shortcuts below it answer from `android`. Code that needs the other
    // record has to read `iOS` directly.
    struct VexilSettings {
        // The secrets of each record come from GameSecrets.
        struct StoreSpecific {
            std::string appID;
            std::string clientSecret;
            std::string trackerSDKKey;
            // Only appID passes through the archive. The two secrets stay empty until ApplySecrets
            // fills them, and saving the asset doesn't write them out.
            void Serialize(engine::Archive& ar) { ar("appID", appID); }
        };
        StoreSpecific android;
        StoreSpecific iOS;

        const StoreSpecific& GetStore() const { return android; }
        const std::string& AppID() const { return android.appID; }
        const std::string& ClientSecret() const { return android.clientSecret; }
        const std::string& TrackerSDKKey() const { return android.trackerSDKKey; }
        void Serialize(engine::Archive& ar) {
            ar("android", android);
            ar("iOS", iOS);
        }
    };

    struct AdChest {
        struct ResPack {
            // A fresh entry names no resource: it is UNDEFINED with quantity 0 until data or code
            // fills it.
            ResourcesController::ResourceType type = ResourcesController::ResourceType::UNDEFINED;
            int32_t quantity = 0;
            void Serialize(engine::Archive& ar) {
                ar("type", type);
                ar("quantity", quantity);
            }
        };
        std::vector<ResPack> resources;
        int32_t adsQuantToCollect = 0;

        const std::vector<ResPack>& Resources() const { return resources; }
        int32_t AdsToCollect() const { return adsQuantToCollect; }
        void Serialize(engine::Archive& ar) {
            ar("resources", resources);
            ar("adsQuantToCollect", adsQuantToCollect);
        }
    };

    // The current instance: the rig's asset once Core is up, else the resource "GlobalConfigs".
    static GlobalConfigs* Get();
    // Replaces what Get returns from now on; null makes the next Get load the resource. Pointers
    // taken from Get earlier still refer to the previous asset, so they should not be kept across
    // this call.
    static void Set(GlobalConfigs* configs);

    // --- fields, in declaration order ---
    StoreInfo storeInfo;
    ELogSettings logSettings = ELogSettings::Full;
    EConsoleVisible consoleVisible = EConsoleVisible::EditorOnly;
    bool disableTutorsInEditor = false;
    std::vector<Flask> flasks;
    bool flaskGameplayEnabled = false;
    // These names are the default only; the data file can supply another list under the same key.
    std::vector<std::string> excludeScenes{"Castle", "Level_Rats"};
    float lavaDPS = 10;
    float poisonDPS = 5;
    float underWaterDPS = 10;
    bool disableColliders = false;
    float rockHitDamage = 40;
    float onKnightReasonLookDelay = 1;
    float cameraMovementSpeed = 2;
    int32_t targetFrameRate = 30;
    std::vector<SkinData> creaturesSkinData;
    IAPPacks iAPPacks;
    HintsStruct hintSettings;
    bool debug_mapErrors = false;
    bool debug_ai = false;
    uint32_t patrolLayerMask = 0;
    uint32_t crowGoodLayers = 0;
    int32_t recoverableLifeLimit = 0;
    float minutesToRecoverLife = 0;
    int32_t lifesCountToShowADLifeRewardPanel = 0;
    float godModeTime = 0;
    bool godMode = false;
    int32_t princessesCoinsLimit = 0;
    float minutesToAddCoin = 2;
    int32_t coinsForTimeReward = 1;
    int32_t princessLevelCompleteCoinReward = 3;
    int32_t frogLevelCompelteCoinReward = 2;
    float hoursToChargeDailyReward = 24;
    int32_t dailyReward = 20;
    float hoursToSaleStarterpack = 0;
    // The default has indexes 0 to 4, from 10 up to 80. The data may bring a list of another
    // length, so check an index against size() and don't assume that it ends at 4.
    std::vector<int32_t> floorCapacityByUpgrade{10, 20, 35, 50, 80};
    bool playerBusyMatter = false;
    // A list, unlike the single knightTemplate, and empty by default, so a reader must check it
    // before picking an entry.
    std::vector<engine::TemplateRef> crowTemplate;
    engine::TemplateRef knightTemplate;
    AdSettings adSettings;
    AdChest adChest;
    int32_t castleAppearOffset = 15;
    int32_t popupsStartLevel = 10;
    bool analyticEnabled = true;
    bool tenjin = false;
    // Empty until ApplySecrets has run, and still empty afterwards when no secret was supplied, so
    // its user has to cope with an empty key.
    std::string tenjinSDKKey;  // from GameSecrets
    bool appsFlyer = false;
    bool facebook = false;
    // Only half of the switch; Analytic_Amplitude also needs the remote side to agree.
    bool amplitude = false;
    bool firebase = false;
    bool maxRewardIsX2 = false;
    int32_t firstRatsLevel = 30;
    int32_t eachNextRatsLevel = 20;
    int32_t lvlKnightTutor = 0;
    int32_t lvlFrogTutor = 0;
    int32_t lvlPrincessTutor = 0;
    int32_t lvlDoubleRewardTutor = 0;
    int32_t lvlPrincess2Tutor = 0;
    int32_t lvlHintTutor = 0;
    int32_t lvlDoubleRewardUnlock = 0;
    int32_t lvlFasterRewardUnlock = 0;
    int32_t lvlWarpUnlock = 0;
    std::string androidTapJoySDKKey;  // from GameSecrets
    std::string iOSTapJoySDKKey;      // from GameSecrets
    std::string goolglePlayURL;
    std::string appstoreURL;
    VexilSettings vexilSettings;
    bool loadMapInsteadLevels = true;
    bool skipSkeletonAnimator = false;
    float strangeChestCooldown = 4;
    // Units differ between neighbouring fields and no conversion is done here: the default 8 hours
    // are 28800 seconds, which is the scale of the next field.
    int32_t hoursForWarpReady = 8;
    int32_t secondsForWarpReadyPush = 0;
    float additionalMinutesForPrincessRewardBonus = 0;
    int32_t rewardDailyMaxCount = 0;
    float additionalMinutesForPrincessTimeRewardBonus = 0;
    int32_t timewarpHours = 0;

    // --- accessors ---
    const AdSettings& GetAdSettings() const { return adSettings; }
    // This and the other accessors that return references point into the asset. They cost no copy,
    // show later changes and are valid only while the asset lives.
    const AdChest& GetAdChest() const { return adChest; }
    const StoreInfo& CurStoreInfo() const { return storeInfo; }
    // Not folded into the switches of the single kits: with analyticEnabled false and tenjin true,
    // Analytic_Tenjin still returns true. A caller that wants both conditions has to test both.
    bool AnalyticEnabled() const { return analyticEnabled; }
    bool Analytic_Tenjin() const { return tenjin; }
    bool Analytic_Appsflyer() const { return appsFlyer; }
    bool Analytic_Facebook() const { return facebook; }
    // True only when the asset's flag and the remote flag are both on, so the remote side can turn
    // Amplitude off but can't turn it on against the asset.
    bool Analytic_Amplitude() const;
    bool Analytic_Firebase() const { return firebase; }
    const std::string& TenjinSDKKey() const { return tenjinSDKKey; }
    int32_t FirstRatsLevel() const { return firstRatsLevel; }
    int32_t EachNextRatsLevel() const { return eachNextRatsLevel; }
    int32_t LvlKnightTutor() const { return lvlKnightTutor; }
    int32_t LvlFrogTutor() const { return lvlFrogTutor; }
    int32_t LvlPrincessTutor() const { return lvlPrincessTutor; }
    int32_t LvlDoubleRewardTutor() const { return lvlDoubleRewardTutor; }
    int32_t LvlPrincess2Tutor() const { return lvlPrincess2Tutor; }
    int32_t LvlHintTutor() const { return lvlHintTutor; }
    int32_t LvlDoubleRewardUnlock() const { return lvlDoubleRewardUnlock; }
    // This setter and the two like it below change the shared asset in memory. Later readers see
    // the new level at once, but nothing here writes it to the data file.
    void SetLvlDoubleRewardUnlock(int32_t v) { lvlDoubleRewardUnlock = v; }
    int32_t LvlFasterRewardUnlock() const { return lvlFasterRewardUnlock; }
    void SetLvlFasterRewardUnlock(int32_t v) { lvlFasterRewardUnlock = v; }
    int32_t LvlWarpUnlock() const { return lvlWarpUnlock; }
    void SetLvlWarpUnlock(int32_t v) { lvlWarpUnlock = v; }
    int32_t DailyReward() const { return dailyReward; }
    // Returns the android key in every case; iOSTapJoySDKKey is reached only as a field.
    const std::string& TapJoySDKKey() const { return androidTapJoySDKKey; }
    // Returns goolglePlayURL without looking at storeInfo; appstoreURL has no accessor and is read
    // as a field.
    const std::string& GetStoreURL() const { return goolglePlayURL; }
    const HintsStruct& HintSettings() const { return hintSettings; }
    const IAPPacks& iAPSettings() const { return iAPPacks; }

    void Serialize(engine::Archive& ar) override;
    // Takes the keys and secrets from GameSecrets.
    void OnLoaded() override;
    // Has to be called again after GameSecrets::Reload, because the asset holds copies of the keys
    // and not references to them.
    void ApplySecrets();
};
