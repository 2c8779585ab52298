// The settings asset: every field and default in the shipped file, the store switches, the pack
// look-up, the advertisement timings, and the keys that never come from the content.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/rig/Core.h"
#include "core/rig/GameSecrets.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "neighbours.h"
#include "services/ads/AdStandInSdk.h"
#include "services/config/RemoteConfigController.h"

namespace {
using StoreType = GlobalConfigs::StoreInfo::StoreType;

class GlobalConfigsTest : public neighbours::CoreRigTest {};

nlohmann::json Written(GlobalConfigs& c) {
    nlohmann::json out = nlohmann::json::object();
    engine::Archive ar(false, out, nullptr);
    c.Serialize(ar);
    return out;
}

TEST_F(GlobalConfigsTest, ShippedAssetHoldsEveryFieldWithItsDefault) {
    GlobalConfigs* shipped = GlobalConfigs::Get();
    ASSERT_NE(shipped, nullptr);
    GlobalConfigs fresh;
    // The shipped lives: a limit of 5, a life every 30 minutes, 2 hours of unlimited lives.
    EXPECT_EQ(shipped->recoverableLifeLimit, 5);
    EXPECT_FLOAT_EQ(shipped->minutesToRecoverLife, 30);
    EXPECT_FLOAT_EQ(shipped->godModeTime, 2);
    EXPECT_EQ(fresh.recoverableLifeLimit, 0);
    fresh.recoverableLifeLimit = 5;
    fresh.minutesToRecoverLife = 30;
    fresh.godModeTime = 2;
    // The shipped skins: the knight's five, then the princesses' and the frog's with their bonus.
    ASSERT_EQ(shipped->creaturesSkinData.size(), 10u);
    EXPECT_EQ(shipped->creaturesSkinData[0].skinName, "default");
    EXPECT_TRUE(shipped->creaturesSkinData[0].isUnlockByDefault);
    EXPECT_EQ(shipped->creaturesSkinData[7].creatureKeyName, "Princess");
    EXPECT_EQ(shipped->creaturesSkinData[7].skinCoinBonus, 3);
    EXPECT_TRUE(fresh.creaturesSkinData.empty());
    fresh.creaturesSkinData = shipped->creaturesSkinData;
    // The level knight's template, what enemies patrol on and what crows perch on: Default and Floor.
    fresh.knightTemplate.path = "Templates/Knight";
    fresh.patrolLayerMask = (1u << 0) | (1u << 15);
    fresh.crowGoodLayers = (1u << 0) | (1u << 15);
    // The four flask kinds, two bottles each, with the flask controls on.
    ASSERT_EQ(shipped->flasks.size(), 4u);
    EXPECT_EQ(shipped->flasks[3].flaskType, Flask::EFlaskType::Gas);
    EXPECT_EQ(shipped->flasks[0].maxFlaskCount, 2);
    EXPECT_TRUE(shipped->flaskGameplayEnabled);
    fresh.flasks = shipped->flasks;
    fresh.flaskGameplayEnabled = true;
    // Hints are on: the level HUD shows its hint button.
    EXPECT_TRUE(shipped->hintSettings.isActive);
    fresh.hintSettings.isActive = true;
    // The hint tutorial is due on the third level, the first whose first step is a slider.
    EXPECT_EQ(shipped->lvlHintTutor, 3);
    fresh.lvlHintTutor = 3;
    // The castle tutorials: the knight's on the level that opens the castle, the frog's on the level
    // after the one that wins Olivia (the frog needs a creature in the castle, and Olivia's first
    // visit is her own), Olivia's on the next.
    EXPECT_EQ(shipped->lvlKnightTutor, 15);
    EXPECT_EQ(shipped->lvlFrogTutor, 22);
    EXPECT_EQ(shipped->lvlPrincessTutor, 23);
    fresh.lvlKnightTutor = 15;
    fresh.lvlFrogTutor = 22;
    fresh.lvlPrincessTutor = 23;
    // The shop: a hint pack of each size, the four pack records and a two-day starter sale.
    EXPECT_EQ(shipped->hintSettings.pack.GetQuantiy(PurchasePack::Size::LARGE), 90);
    fresh.hintSettings.pack = shipped->hintSettings.pack;
    EXPECT_EQ(shipped->iAPPacks.superPack.coins, 5000);
    fresh.iAPPacks = shipped->iAPPacks;
    EXPECT_FLOAT_EQ(shipped->hoursToSaleStarterpack, 48);
    fresh.hoursToSaleStarterpack = 48;
    // The advertisement chest: five advertisements fill it with 20 coins and 2 hints.
    EXPECT_EQ(shipped->adChest.adsQuantToCollect, 5);
    ASSERT_EQ(shipped->adChest.resources.size(), 2u);
    EXPECT_EQ(shipped->adChest.resources[0].type, ResourcesController::ResourceType::COIN);
    EXPECT_EQ(shipped->adChest.resources[0].quantity, 20);
    EXPECT_EQ(shipped->adChest.resources[1].type, ResourcesController::ResourceType::HINT);
    EXPECT_EQ(shipped->adChest.resources[1].quantity, 2);
    fresh.adChest = shipped->adChest;
    // The developer console shows when a developer run opens it.
    EXPECT_EQ(shipped->consoleVisible, GlobalConfigs::EConsoleVisible::Always);
    fresh.consoleVisible = GlobalConfigs::EConsoleVisible::Always;
    // The file names every field the asset has, and holds the values of a new asset but for the lives,
    // the skins, the knight, the patrol and perches, the flasks, the hint switch, the hint tutorial's
    // level, the advertisement chest and the console's visibility.
    const nlohmann::json* file = engine::Resources::LoadData("GlobalConfigs");
    ASSERT_NE(file, nullptr);
    nlohmann::json fields = Written(fresh);
    for (auto it = fields.begin(); it != fields.end(); ++it) EXPECT_TRUE(file->contains(it.key())) << it.key();
    EXPECT_EQ(Written(*shipped), fields);

    EXPECT_EQ(shipped->targetFrameRate, 30);
    EXPECT_EQ(shipped->castleAppearOffset, 15);
    EXPECT_EQ(shipped->popupsStartLevel, 10);
    EXPECT_EQ(shipped->FirstRatsLevel(), 30);
    EXPECT_EQ(shipped->EachNextRatsLevel(), 20);
    EXPECT_FLOAT_EQ(shipped->lavaDPS, 10);
    EXPECT_FLOAT_EQ(shipped->poisonDPS, 5);
    EXPECT_FLOAT_EQ(shipped->rockHitDamage, 40);
    EXPECT_TRUE(shipped->loadMapInsteadLevels);
    EXPECT_TRUE(shipped->AnalyticEnabled());
    EXPECT_EQ(shipped->logSettings, GlobalConfigs::ELogSettings::Full);
    EXPECT_EQ(shipped->CurStoreInfo().GetStoreType(), StoreType::APPSTORE);
    EXPECT_EQ(shipped->excludeScenes, (std::vector<std::string>{"Castle", "Level_Rats"}));
}

TEST_F(GlobalConfigsTest, GetReturnsTheRigsAssetOnceCoreIsUp) {
    GlobalConfigs* before = GlobalConfigs::Get();
    Core* core = Boot();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(GlobalConfigs::Get(), core->m_configs.get());
    EXPECT_EQ(GlobalConfigs::Get(), before);  // one resource, loaded once
}

TEST_F(GlobalConfigsTest, MissingResourceGivesNone) {
    WriteContent("resources/Other.json", "{}");
    EXPECT_EQ(GlobalConfigs::Get(), nullptr);
}

TEST_F(GlobalConfigsTest, AFieldOfTheWrongTypeKeepsItsDefaultWithOneError) {
    WriteContent("resources/GlobalConfigs.json", R"({"type": "GlobalConfigs", "castleAppearOffset": "15",
        "lavaDPS": 25, "adSettings": {"firstBannerLevel": [3]}, "excludeScenes": {"Castle": 1}})");
    GlobalConfigs* c = GlobalConfigs::Get();
    ASSERT_NE(c, nullptr);
    GlobalConfigs fresh;
    EXPECT_EQ(c->castleAppearOffset, fresh.castleAppearOffset);
    EXPECT_EQ(c->adSettings.firstBannerLevel, fresh.adSettings.firstBannerLevel);
    EXPECT_EQ(c->excludeScenes, fresh.excludeScenes);
    EXPECT_FLOAT_EQ(c->lavaDPS, 25);  // the other fields are read
    for (const char* field : {"'castleAppearOffset'", "'adSettings.firstBannerLevel'", "'excludeScenes'"}) {
        size_t errors = 0;
        for (const engine::LogEntry& e : engine::Log::Captured()) {
            if (e.type != engine::LogType::Error || e.message.find(field) == std::string::npos) continue;
            ++errors;
            EXPECT_NE(e.message.find("resources/GlobalConfigs.json: GlobalConfigs: field"), std::string::npos) << e.message;
        }
        EXPECT_EQ(errors, 1u) << field;
    }
}

struct StoreCase {
    StoreType type;
    const char* name;
    bool iaps;
    bool ads;  // for CHINA: what the advertisement SDK answers
};

TEST_F(GlobalConfigsTest, StoreSwitchesPerStoreType) {
    const StoreCase cases[] = {
        {StoreType::APPSTORE, "GooglePlay", true, true},
        {StoreType::GOOGLE_PLAY, "GooglePlay", true, true},
        {StoreType::RU_STORE, "RuStore", false, true},
        {StoreType::CHINA, "GooglePlay", false, true},
        {StoreType::CHINA, "GooglePlay", false, false},
        {static_cast<StoreType>(7), "GooglePlay", false, false},
    };
    AdStandInSdk& sdk = AdStandInSdk::instance();
    for (const StoreCase& c : cases) {
        sdk.settings.adsEnabled = c.ads;
        GlobalConfigs::StoreInfo info;
        info.storeType = c.type;
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(info.GetStoreName(), c.name);
        EXPECT_EQ(info.IAPsIsOn(), c.iaps);
        EXPECT_EQ(info.AdsIsOn(), c.ads);
    }
    // The other stores do not ask the SDK.
    sdk.settings.adsEnabled = false;
    GlobalConfigs::StoreInfo ru;
    ru.storeType = StoreType::RU_STORE;
    EXPECT_TRUE(ru.AdsIsOn());
}

TEST_F(GlobalConfigsTest, GetByKeyGivesTheFirstMatchOrNone) {
    GlobalConfigs::IAPPacks packs;
    packs.packs.push_back({"com.pellowen.lornfield.500coins", 0, 0, 500, 0});
    packs.packs.push_back({"com.pellowen.lornfield.skiplevel", 0, 0, 0, 1});
    packs.packs.push_back({"com.pellowen.lornfield.500coins", 0, 0, 999, 0});
    ASSERT_NE(packs.GetByKey("com.pellowen.lornfield.500coins"), nullptr);
    EXPECT_EQ(packs.GetByKey("com.pellowen.lornfield.500coins")->coins, 500);
    EXPECT_EQ(packs.GetByKey("com.pellowen.lornfield.noadspack"), nullptr);
}

TEST_F(GlobalConfigsTest, AdvertisementTimingsFollowTheRemoteConfigurationOnceItAnswers) {
    auto* remote = neighbours::InstallRemoteConfig();
    GlobalConfigs::AdSettings ads;
    ads.secondsBetweenTwoAds = 90;
    ads.firstBannerLevel = 6;
    ads.firstInterLevel = 8;
    Boot();
    Step();  // the remote stage starts its fetch
    EXPECT_EQ(ads.SecondsBetweenTwoAds(), 90);
    EXPECT_EQ(ads.FirstBannerLevel(), 0);  // the first levels are remote values only: their defaults
    EXPECT_EQ(ads.FirstInterLevel(), 0);

    remote->Answer(RemoteConfigOrigin::Remote, {{"interDelay", "30"}, {"adBannerStart", "3"}});
    EXPECT_EQ(ads.SecondsBetweenTwoAds(), 30);  // the remote value, even though it is smaller
    EXPECT_EQ(ads.FirstBannerLevel(), 3);
    EXPECT_EQ(ads.FirstInterLevel(), 0);  // no remote value: the default, never the asset's level
}

TEST_F(GlobalConfigsTest, SecretsComeFromTheEnvironmentOrTheSecretsFileAndAreNeverLogged) {
    const std::string dir = TempContent();
    const std::string secretsFile = dir + "/secrets.json";
    std::ofstream(secretsFile) << R"({"vexil": {"android": {"clientSecret": "file-secret-123", "trackerSDKKey": "file-tracker"}},
                                      "tenjinSDKKey": "file-tenjin"})";
    // Readable by others: refused, with its path and mode named.
    chmod(secretsFile.c_str(), 0644);
    setenv("LORNFIELD_SECRETS_FILE", secretsFile.c_str(), 1);
    unsetenv("LORNFIELD_VEXIL_ANDROID_CLIENT_SECRET");
    GameSecrets::Reload();
    EXPECT_EQ(GameSecrets::Get().tenjinSDKKey, "");
    EXPECT_TRUE(Logged("Secrets file " + secretsFile + " has mode 644"));
    chmod(secretsFile.c_str(), 0600);
    setenv("LORNFIELD_VEXIL_ANDROID_CLIENT_SECRET", "env-secret-456", 1);
    unsetenv("LORNFIELD_TENJIN_SDK_KEY");
    GameSecrets::Reload();
    // An asset that carries keys in the clear: they are not taken, and only their names are reported.
    WriteContent("resources/GlobalConfigs.json",
                 R"({"type": "GlobalConfigs", "tenjinSDKKey": "shipped-key-789",
                     "vexilSettings": {"android": {"appID": "app-1", "clientSecret": "shipped-secret-000"}}})");
    GlobalConfigs* c = GlobalConfigs::Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->vexilSettings.AppID(), "app-1");
    EXPECT_EQ(c->vexilSettings.ClientSecret(), "env-secret-456");  // the environment wins over the file
    EXPECT_EQ(c->vexilSettings.TrackerSDKKey(), "file-tracker");
    EXPECT_EQ(c->TenjinSDKKey(), "file-tenjin");
    EXPECT_EQ(c->TapJoySDKKey(), "");
    EXPECT_TRUE(Logged("vexilSettings.android.clientSecret in the asset is ignored"));
    EXPECT_TRUE(Logged("tenjinSDKKey in the asset is ignored"));
    for (const char* value : {"file-secret-123", "env-secret-456", "file-tracker", "file-tenjin", "shipped-key-789",
                              "shipped-secret-000"})
        EXPECT_FALSE(Logged(value)) << value;

    // A broken secrets file leaves its keys empty; the message names the file, not its content.
    std::ofstream(secretsFile) << R"({"tenjinSDKKey": "half-written-secret)";
    GameSecrets::Reload();
    EXPECT_EQ(GameSecrets::Get().tenjinSDKKey, "");
    EXPECT_TRUE(Logged("is not a JSON object"));
    EXPECT_FALSE(Logged("half-written-secret"));

    unsetenv("LORNFIELD_SECRETS_FILE");
    unsetenv("LORNFIELD_VEXIL_ANDROID_CLIENT_SECRET");
    GameSecrets::Reload();
}

}  // namespace
