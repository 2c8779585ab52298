// The boost panels and the daily reward panel: free first uses, paid uses through the test
// advertisement (watched or dismissed), one grant per action, and the warp's notification.
#include "castle_fixture.h"
#include "core/economy/ResourcesController.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/graphic.h"
#include "meta/castle/BoostButtons.h"
#include "meta/castle/BoostRewardPanel.h"
#include "meta/castle/UI_Panel_DailyReward.h"
#include "ui/TutorController.h"

namespace castle_test {
namespace {

using Type = BoostRewardPanel::PanelType;
using Flag = RewardManager::DailyCastleChestData::Flag;

// Boots the rig and lists three creatures by hand, so the panels have a castle to work with and no
// scene has to spawn one.
class Panels : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        castle = engine::GameObject::Create("Castle")->AddComponent<CastleController>();
        for (int i = 0; i < 3; ++i) castle->allActivePrincesses.emplace_back(engine::GameObject::Create("C")->AddComponent<Princess>());
    }
    static BoostRewardPanel* Panel(Type type) {
        // A new panel is free of an earlier panel's hiding state, while boost and warp progress
        // stays in the shared RewardManager.
        auto* p = engine::GameObject::Create("Panel")->AddComponent<BoostRewardPanel>();
        p->panelType = type;
        return p;
    }
    static int Coins() { return CoreSingleton<ResourcesController>::Get()->Coins(); }
    CastleController* castle = nullptr;
};

TEST_F(Panels, TheFirstDoubleBoostIsFreeTheNextArePaidAndTheSixthIsRefused) {
    BoostRewardPanel* p = Panel(Type::DoubleReward);
    RewardManager* r = Rewards();
    // The free use shows no advertisement, counts as use 1 and sets the timer to 300 seconds.
    p->ActivatePanel();
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_TRUE(r->princessDoubleBoost());
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2Timer, 5 * 60);
    EXPECT_EQ(p->CurStatr(), BoostRewardPanel::State::Activate);
    // A dismissed advertisement adds nothing.
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Dismissed;
    Steps(70);
    p->AddTime();
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2State, 1);
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Watched;
    // Rewarded advertisements are at least a second apart.
    for (int i = 0; i < 6; ++i) {
        // Starting from use 1, four watched advertisements reach the limit of 5; the last two of
        // the six tries are refused before one is shown.
        Steps(70);
        p->AddTime();
    }
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2State, 5);
    // The dismissed advertisement counts as shown, so the total is 1 dismissed plus 4 watched.
    EXPECT_EQ(ads->rewardedShown, 5) << "no advertisement once the cycle's uses are spent";
    EXPECT_EQ(ads->lastRewardedPlacement, "Princess_Speed_X2Reward");
    EXPECT_EQ(p->CurStatr(), BoostRewardPanel::State::Charged);
    // Activating again at the maximum is refused as well.
    p->ActivatePanel();
    EXPECT_FLOAT_EQ(r->princessLevelCompliteX2State, 5);
}

TEST_F(Panels, TheFreeWarpPaysOnceAndThePaidWarpCoolsDownAndNotifies) {
    BoostRewardPanel* p = Panel(Type::WarpReward);
    // Payouts are checked as differences from this balance, so the coins the rig starts with do
    // not matter.
    const int before = Coins();
    p->ActivatePanel();
    EXPECT_EQ(Coins() - before, 180);
    EXPECT_FALSE(Rewards()->warpRewardIsCharging()) << "the free warp starts no cooldown";
    EXPECT_TRUE(Queued().empty());
    p->ActivatePanel();
    EXPECT_EQ(Coins() - before, 180) << "a hiding panel takes no taps";

    // A second panel is needed because the first is hiding. It asks for an advertisement at once,
    // since the spent free warp is remembered outside the panel.
    BoostRewardPanel* paid = Panel(Type::WarpReward);
    paid->ActivatePanel();
    EXPECT_EQ(ads->lastRewardedPlacement, "Princess_Warp_Reward");
    // The sum is 1080: the free warp's 180 is still there and the tap on the hiding panel added
    // nothing.
    EXPECT_EQ(Coins() - before, 180 + 900);
    EXPECT_TRUE(Rewards()->warpRewardIsCharging());
    const auto queued = Queued();
    // Stops the test on a wrong count, because the next line reads element 0. The reference n
    // points into the local copy, not into the controller's list.
    ASSERT_EQ(queued.size(), 1u);
    const auto& n = queued[0];
    EXPECT_EQ(n.title, "Lornfield");
    // The escapes give the UTF-8 bytes directly, so the comparison does not depend on the encoding
    // of the source file. A hex escape swallows hex digits that follow it; here a space or the
    // closing quote ends the last one.
    EXPECT_EQ(n.text, "\xE2\x9A\xA1\xEF\xB8\x8F Your Time Warp is Ready! \xE2\x9A\xA1\xEF\xB8\x8F");
    EXPECT_EQ(n.customData, "Warp Ready");
    // The notification is due when the eight-hour cooldown ends. No step is taken after the
    // activation, so Now() is still the moment the warp was used.
    EXPECT_EQ(n.timeToPush, NotificationController::FormatPush(Now().AddHours(8)));
    EXPECT_EQ(Prefs::GetString("WarpStartTime"), Serial(Now()));
}

TEST_F(Panels, TheDailyPanelPaysOnceFullAndTwiceAfterTheAdvertisement) {
    RewardManager* r = Rewards();
    // 7 is 1 + 2 + 4, the three lowest bits set together, which fills the chest: IsCharged reads
    // true below.
    r->dailyCastleChestData.flags = 7;
    r->dailyRewardAvailable = true;
    auto* panel = engine::GameObject::Create("Daily")->AddComponent<UI_Panel_DailyReward>();
    const int before = Coins();
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Dismissed;
    panel->CollectAD();
    EXPECT_EQ(Coins(), before) << "a dismissed advertisement pays nothing";
    // The chest stays charged after the dismissal, which is what lets the second CollectAD() pay.
    EXPECT_TRUE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    ads->rewardedResult = neighbours::FakeAdAdapter::RewardedResult::Watched;
    panel->CollectAD();
    EXPECT_EQ(Coins() - before, 40);
    EXPECT_EQ(ads->lastRewardedPlacement, "Daily_RewardX2");
    // Both ways of collecting are tried on the emptied chest, and the balance must stay at 40
    // above the start.
    panel->Collect();
    panel->CollectAD();
    EXPECT_EQ(Coins() - before, 40) << "one grant per filled chest";
    EXPECT_FALSE(r->dailyCastleChestData.GetFlag(Flag::IsCharged));
    // The grant also restarts the wait for the next daily reward at a full day, 86400 seconds.
    EXPECT_FLOAT_EQ(RewardManager::dynamicSecondsToDailyReward, 24 * 3600.0f);
}

}  // namespace
}  // namespace castle_test

namespace castle_test {
namespace {

TEST_F(Panels, ABoostButtonLooksActiveFromItsBoostsActivationUntilItIsEnabledAgain) {
    engine::GameObject* g = engine::GameObject::Create("Button");
    // Inactive until the sparks and icons are assigned, because switching the button on is what
    // first applies its look.
    g->SetActive(false);
    auto* b = g->AddComponent<DoubleRewardButton>();
    b->SparksParticleSystem = engine::GameObject::Create("Sparks");
    b->ButtonIcon = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    b->NonActiveIcon = "art/castle/off.svg";
    b->ActiveIcon = "art/castle/on.svg";
    g->SetActive(true);
    EXPECT_FALSE(b->SparksParticleSystem->activeSelf());
    EXPECT_EQ(b->ButtonIcon->sprite, "art/castle/off.svg");
    // The setter changes the button at once; no step is needed between it and the checks.
    Rewards()->set_princessDoubleBoost(true);
    EXPECT_TRUE(b->SparksParticleSystem->activeSelf());
    EXPECT_EQ(b->ButtonIcon->sprite, "art/castle/on.svg");
    // The timer is cut to 0.01 seconds so that one step of 0.1 ends the boost.
    Rewards()->princessLevelCompliteX2Timer = 0.01f;
    Step(0.1f);
    EXPECT_FALSE(Rewards()->princessDoubleBoost());
    EXPECT_TRUE(b->SparksParticleSystem->activeSelf()) << "until enabled again";
    // Switching the object off and on enables the button again, and it then takes its look from
    // the boost that has ended.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FALSE(b->SparksParticleSystem->activeSelf());
}

// The double boost's strip: its fill is a share of the mask's first width, even when it was set
// before the strip's first frame, and stays within the mask.
TEST_F(Panels, TheDoubleBoostStripFillsAShareOfItsFirstWidth) {
    engine::GameObject* g = engine::GameObject::Create("Strip");
    g->SetActive(false);
    g->AddComponent<engine::RectTransform>();
    auto* strip = g->AddComponent<DoubleRewardPanel>();
    engine::GameObject* fill = engine::GameObject::Create("Fill");
    fill->transform().SetParent(&g->transform());
    strip->greenMask = fill->AddComponent<engine::RectTransform>();
    strip->greenMask->sizeDelta = {160, 16};
    // Called while the strip is still inactive. If the resulting 32 were taken as the full width,
    // the first case below would not reach 160.
    strip->SetScale(0.2f);
    g->SetActive(true);
    Step(0.1f);
    // Widths are shares of 160, not of the current width: after 0.5 gives 80, a fraction of 1.5
    // gives 160 and not 120. Fractions above 1 stop at the full width and negative ones at 0. The
    // first entry spells out std::pair so that the list's element type can be deduced; the others
    // may then be bare braces.
    for (auto [fraction, width] : {std::pair{1.0f, 160.0f}, {0.5f, 80.0f}, {1.5f, 160.0f}, {-1.0f, 0.0f}}) {
        strip->SetScale(fraction);
        EXPECT_FLOAT_EQ(strip->greenMask->sizeDelta.x, width) << fraction;
    }
}

}  // namespace
}  // namespace castle_test
