// The coin bubble over a castle creature: the shown amounts, the doubling offer against the hall's
// capacity, collecting and doubling, and the side button's placement report.
#include "core/economy/ResourcesController.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "hub_castle_fixture.h"
#include "meta/castle/UISentences.h"
#include "services/AdController.h"
#include "ui/panels/UI_Panel.h"

using namespace engine;

namespace {

// Opens the castle on a frog and one Olivia whose coin store the test chooses, then works her
// bubble directly and checks what it shows and pays. OpenWith has to run first, since it fills
// olivia and bubble. Collecting empties the store kept by RewardManager into the wallet that
// Wallet reads. The doubling goes through static handlers on AdController, so the test plays the
// advertisement's part by calling the reward handler itself.
class BubbleTest : public hub::CastleTest {
protected:
    void OpenWith(int coins) {
        OpenCastle({{"Frog0", 1, 2}, {"Princess1", 0, 0, coins}});
        olivia = Creature("Princess1[Olivia]");
        ASSERT_NE(olivia, nullptr);
        bubble = olivia->uiSentencesHolder.get();
        ASSERT_NE(bubble, nullptr);
        Step();
    }
    static void SetStore(const std::string& name, int coins) {
        for (PrincessRewardData& r : RewardManager::rewardDatas)
            if (r.princessData->princessName == name) r.coinsCount = coins;
    }
    static int Wallet() { return CoreSingleton<ResourcesController>::Get()->coins.quantity; }
    UISentences* bubble = nullptr;
};

TEST_F(BubbleTest, TheDoublingOfferNeedsMoreThanHalfTheCapacity) {
    OpenWith(0);
    GlobalConfigs* configs = GlobalConfigs::Get();
    struct Row {
        int capacity, amount;
        bool offers, max;
    };
    // The offer needs strictly more than half: 5 of 10 is exactly half and gets none, 6 of 10
    // does, and for 11 the limit of 5.5 falls between 5 and 6.
    const Row rows[] = {{10, 5, false, false}, {10, 6, true, false}, {11, 6, true, false}, {11, 5, false, false}, {10, 10, true, true}};
    for (const Row& r : rows) {
        configs->floorCapacityByUpgrade = {r.capacity};
        SetStore("Princess1", r.amount);
        bubble->UpdateCoinsReward(r.amount);
        EXPECT_EQ(olivia->doubleReward, r.offers) << r.capacity << "/" << r.amount;
        EXPECT_EQ(bubble->maxCoins, r.max) << r.capacity << "/" << r.amount;
    }
    // At the capacity the label replaces the countdown.
    bubble->SetTimeText("0:30");
    EXPECT_TRUE(bubble->maxText->activeSelf());
    EXPECT_FALSE(bubble->timeProgress->gameObject()->activeSelf());
}

TEST_F(BubbleTest, ShowsTheStoreTimesFiveAndTheOfferTimesTen) {
    OpenWith(7);
    bubble->UpdateCoinsReward(7);
    // Only the labels are scaled: 7 stored coins read as 7 x 5 = 35 and 7 x 10 = 70, yet
    // collecting them adds 7 to the wallet.
    EXPECT_EQ(bubble->rewardText->text, "35");
    EXPECT_EQ(bubble->doubleRewardLeft->text, "70");
    EXPECT_TRUE(bubble->addCoinsBtn->gameObject()->activeSelf());
    EXPECT_TRUE(olivia->canGiveReward);
    EXPECT_TRUE(bubble->rewardPanel->activeSelf());
}

TEST_F(BubbleTest, CollectingPaysTheStoreOnceAndSheThanks) {
    OpenWith(7);
    int thanked = 0;
    // The event outlives the test and the lambda refers to a local counter, so the token is kept
    // to unbind it at the end.
    auto token = Princess::CompleteRewardEvent.Add([&](Princess*) { ++thanked; });
    const int before = Wallet();
    bubble->StartAddCoins();
    EXPECT_EQ(Wallet(), before + 7);
    EXPECT_EQ(RewardManager::CheckCoinReward("Princess1"), 0);
    EXPECT_EQ(thanked, 1);
    EXPECT_TRUE(Logged("ЗВУК ВЛЕТАНИЯ МОНЕТ"));
    bubble->StartAddCoins();  // a second press finds the store empty
    EXPECT_EQ(Wallet(), before + 7);
    Princess::CompleteRewardEvent.Remove(token);
}

TEST_F(BubbleTest, DoublingPaysTwiceTheStoreOnlyWhenTheAdvertisementRewards) {
    OpenWith(7);
    // Stands for a handler left by some other feature; the request has to drop it without running
    // it.
    AdController::OnGiveRewardDismissed = [] { FAIL() << "another feature's dismissal ran"; };
    const int before = Wallet();
    bubble->StartAddCoinsForAD();
    EXPECT_EQ(Wallet(), before) << "nothing is paid before the reward";
    EXPECT_FALSE(AdController::OnGiveRewardDismissed) << "the request leaves no stale dismissal";
    ASSERT_TRUE(AdController::OnGiveReward);
    // Called through a copy, so the callable stays alive even if paying clears the static handler.
    auto reward = AdController::OnGiveReward;
    reward();
    EXPECT_EQ(Wallet(), before + 14);
    EXPECT_EQ(RewardManager::CheckCoinReward("Princess1"), 0);
}

TEST_F(BubbleTest, ThePlacementIsReportedOncePerBubble) {
    OpenWith(0);
    bubble->ShowAdPanel(true);
    // Hiding the panel in between must not make the second showing count as a new placement.
    bubble->ShowAdPanel(false);
    bubble->ShowAdPanel(true);
    EXPECT_EQ(LogIndices("Placement shown: Princess_CoinX2_Reward").size(), 1u);
    EXPECT_TRUE(bubble->adPanelShown);
}

}  // namespace
