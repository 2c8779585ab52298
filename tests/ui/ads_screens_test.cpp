// Screenshots of the services' screens into the build folder (screenshots/), each checked as the
// level screens are: the advertisement placeholders, the banner strip, the update panels, the
// offline notice and a reward window opened from the saved game's payloads.
#include <gtest/gtest.h>

#include <string>

#include "core/rig/SaveLoad.h"
#include "engine/kernel/resources.h"
#include "meta/castle/RewardManager.h"
#include "services/ads/AdCompanions.h"
#include "services/ads/AdController.h"
#include "services/ads/AdStandInSdk.h"
#include "services/config/RemoteConfigController.h"
#include "services/config/UpdateGameVersionController.h"
#include "services/notifications/NotificationController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/NR_Panel.h"
#include "ui_rig.h"

namespace {

class ServiceScreens : public ui_rig::UiRigTest {
protected:
    // A placeholder card of the local SDK shown over whatever is on screen.
    void Card(bool rewarded) {
        AdStandInScreen* screen = AdStandInSdk::instance().Screen();
        AdStandInSdk::Script script;
        script.seconds = 5;
        screen->requests.push_back({rewarded, script, {}});
        Run(1.2f);
        ASSERT_TRUE(AdStandInSdk::instance().Showing());
    }
};

TEST_F(ServiceScreens, TheInterstitialPlaceholderCoversTheResultScreen) {
    OpenLevel("Level_001");
    Rewards()->curLevelReward = 12;
    Run(4.5f);
    Hud()->Dev_WinEvent();
    Run(2.5f);
    Card(false);
    SaveShot("ad_interstitial_over_result.png");
    ExpectLabelsReadable("interstitial placeholder");
}

TEST_F(ServiceScreens, TheRewardedCardHasItsCloseButton) {
    OpenLevel("Level_001");
    Run(4.5f);
    Card(true);
    ASSERT_NE(engine::GameObject::Find("CloseButton"), nullptr);
    SaveShot("ad_rewarded_card.png");
    ExpectLabelsReadable("rewarded placeholder");
}

TEST_F(ServiceScreens, TheBannerStripUnderTheHud) {
    OpenLevel("Level_001");
    Run(4.5f);
    AdStandInSdk::instance().settings.bannerFill = true;
    AdStandInSdk::instance().showBanner();
    // The adapter reports the banner open at its height, so the HUD's bottom row moves above it.
    ads->bannerOpen = true;
    ads->bannerHeight = 153.59999f;
    AdController::NewBannerState.Invoke();
    Run(0.2f);
    SaveShot("ad_banner_strip.png");
    ExpectLabelsReadable("banner strip");
}

TEST_F(ServiceScreens, TheOfflineNoticeOfTheHud) {
    OpenLevel("Level_001");
    Run(4.5f);
    NoInternetInformPanel* notice = Hud()->GetNoInternetInformPanel();
    ASSERT_NE(notice, nullptr) << "the HUD carries its offline notice";
    int closed = 0;
    notice->OpenPanel([&closed] { ++closed; });
    Run(0.6f);
    SaveShot("no_internet_notice.png");
    ExpectLabelsReadable("offline notice");
    notice->ClosePanel();
    EXPECT_EQ(closed, 1);
}

TEST_F(ServiceScreens, BothUpdatePanels) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        OpenLevel("Level_001");
        Run(0.5f);
        engine::GameObject* canvas = engine::Instantiate(engine::TemplateRef{"UI/CastleServices"});
        ASSERT_NE(canvas, nullptr);
        auto* update = canvas->GetComponentInChildren<UpdateGameVersionController>(true);
        ASSERT_NE(update, nullptr);
        RemoteConfigController::Get()->ResponceConfigs(RemoteConfigAnswer{
            RemoteConfigOrigin::Remote, {{"androidVersion", "9.4.0"}, {"androidUpdateIsNecessarily", forced}}});
        update->CheckGameVersion();
        Run(0.8f);
        SaveShot(forced ? "update_panel_forced.png" : "update_panel.png");
        ExpectLabelsReadable(forced ? "forced update panel" : "update panel");
        engine::Object::Destroy(canvas);
        Run(0.1f);
    }
}

TEST_F(ServiceScreens, ARewardWindowFromTheSavedPayloadsAtStart) {
    OpenLevel("Level_001");
    Run(4.5f);
    // The saved game's reader hands "nRs" over as it does at start.
    CoreSingleton<NotificationController>::Get()->LoadNotificationRewards({"GOLD,40;LIFE,2;HINT,3"});
    Run(0.8f);
    EXPECT_TRUE(NotificationController::IsOpened());
    SaveShot("notification_reward_from_save.png");
    ExpectLabelsReadable("notification reward window");
}

}  // namespace
