// Coins, chests and hidden rewards.
#include <gtest/gtest.h>

#include "core/flow/EventsController.h"
#include "engine/kernel/resources.h"
#include "engine/physics/colliders.h"
#include "mechanics/Chest.h"
#include "mechanics/Coin.h"
#include "mechanics/HiddenReward.h"
#include "mechanics_fixture.h"

using namespace engine;

namespace {

class Gold : public mechanics_test::MechanicsTest {};

// The weights 1, 0 and 3 add up to 4. A draw up to and including 1 gives kind 0, and 1.001 already
// passes both kind 0 and the weightless kind 1 and lands on kind 2, which reaches to 4. A draw
// beyond the total, such as 9, falls back to kind 0.
TEST_F(Gold, KindsAreChosenByTheirWeights) {
    std::vector<Coin::CoinType> kinds(3);
    kinds[0].probabilityShare = 1;
    kinds[1].probabilityShare = 0;
    kinds[2].probabilityShare = 3;
    const std::pair<float, int> draws[] = {{0, 0}, {0.5f, 0}, {1, 0}, {1.001f, 2}, {2.5f, 2}, {4, 2}, {9, 0}};
    for (auto [r, kind] : draws) EXPECT_EQ(Coin::ChooseKind(kinds, r), kind) << r;
    // Sweeps the whole range from 0 to 4 in hundredths, the shared boundary at 1 included, since
    // that is where a kind of weight 0 could slip in.
    for (int i = 0; i <= 400; ++i) EXPECT_NE(Coin::ChooseKind(kinds, 0.01f * static_cast<float>(i)), 1);
}

TEST_F(Gold, ADelayedTakeReservesTheCoinAndThenTakesIt) {
    Coin* coin = GameObject::Create("Coin")->AddComponent<Coin>();
    Step();
    int picked = 0;
    auto token = Coin::CoinPickedEvent.Add([&](Transform*, Coin*) { ++picked; });
    // Starting the coroutine is what reserves the coin, so it has to come before the direct Take,
    // which then reports no pick. The delayed take is the one that counts: 0.35 s of frames covers
    // its 0.3 s delay, and the event fires once.
    coin->StartCoroutine(Coin::TakeCoinAfter(coin, 0.3f));
    coin->Take();  // from elsewhere, during the delay
    EXPECT_EQ(picked, 0);
    Run(0.35f);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(coin->isTaken);
    // Melting shrinks the coin rather than removing it from the list, so code that walks allCoins
    // can meet coins of almost no size.
    coin->DestroyCoin();
    Run(1.0f);
    EXPECT_LT(coin->transform().localScale().Length(), 0.01f);
    EXPECT_EQ(Coin::allCoins.size(), 1u) << "a melted coin stays listed";
    // The handler holds a reference to the local counter while the event is static, so it must be
    // removed before the test returns.
    Coin::CoinPickedEvent.Remove(token);
}

// No frame runs between the paired calls, so both clinks fall into the same one. The second pair
// starts at 0.4 and stops at the maximum of 0.5.
TEST_F(Gold, TwoClinksInOneFrameSwellTheVolumeUpToItsMaximum) {
    Coins* clink = GameObject::Create("Coins")->AddComponent<Coins>();
    Coin::CoinCollide.Invoke();
    Coin::CoinCollide.Invoke();
    EXPECT_FLOAT_EQ(clink->volume, 0.2f);
    clink->volume = 0.4f;
    Coin::CoinCollide.Invoke();
    Coin::CoinCollide.Invoke();
    EXPECT_FLOAT_EQ(clink->volume, 0.5f);
}

TEST_F(Gold, TheChestFillsItselfACoinEveryFourHundredthsOfASecond) {
    GameObject* chestObject = GameObject::Create("Chest");
    // The chest stays inactive until its count and coin template are set, so it starts with both
    // in place. The template is inactive too, and it is not counted among the three listed coins.
    chestObject->SetActive(false);
    GameObject* coin = GameObject::Create("Coin", &chestObject->transform());
    coin->AddComponent<Coin>();
    coin->SetActive(false);
    Chest* chest = chestObject->AddComponent<Chest>();
    chest->spawnCoinsCount = 3;
    chest->coin = coin;
    chestObject->SetActive(true);
    EXPECT_EQ(Chest::instance(), chest);
    std::vector<double> times;
    size_t seen = 0;
    // The condition doubles as a recorder: it notes the time of each coin that has newly appeared
    // in the list, then ends the run at the third.
    StepUntil([&] {
        while (seen < Coin::allCoins.size()) {
            times.push_back(Time::time);
            ++seen;
        }
        return seen == 3;
    }, 60, 0.01f);
    ASSERT_EQ(times.size(), 3u);
    // Frames last 0.01 s and a coin is only noticed at a frame, so a gap may be off by one frame.
    // The tolerance is just above that.
    EXPECT_NEAR(times[1] - times[0], 0.04, 0.011);
    EXPECT_NEAR(times[2] - times[1], 0.04, 0.011);

    // Without a template the chest logs the problem when it is switched on and makes no coins, so
    // the total stays at the first chest's three.
    GameObject* empty = GameObject::Create("EmptyChest");
    empty->SetActive(false);
    empty->AddComponent<Chest>()->spawnCoinsCount = 2;
    empty->SetActive(true);
    EXPECT_TRUE(Logged("EmptyChest: no coin template"));
    Run(0.2f, 0.01f);
    EXPECT_EQ(Coin::allCoins.size(), 3u);
}

TEST_F(Gold, AMeltedChestReportsTwentyPiecesOfGoldEachTime) {
    Chest* chest = GameObject::Create("Chest")->AddComponent<Chest>();
    int melted = 0;
    auto token = EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) {
        // The comparison adds 1 for a melted piece and 0 for other conditions, so one chest raises
        // the event 20 times. A second call is not held back and brings the sum to 40.
        melted += c == WinLooseCondition::Condition::GOLD_MELTED;
    });
    chest->DestroyChestByLava();
    EXPECT_EQ(melted, 20);
    EXPECT_TRUE(Logged("Chest melted"));
    chest->DestroyChestByLava();
    EXPECT_EQ(melted, 40);
    EventsController::OnCondition.Remove(token);
}

TEST_F(Gold, AKnockAtExactlyFortyFiveDegreesIsOnTheFloor) {
    using K = ChestAudioManager::Knock;
    struct Case {
        float angle, speed;
        bool floorPlaying, wallPlaying;
        float wallVolume;
        K knock;
    };
    // The last four rows cover sounds already playing. At 80 degrees and speed 1 either playing
    // sound keeps the knock silent, but speed 2 breaks through a wall sound at volume 1.5. A
    // playing wall sound, even at volume 3, does not hold back a floor knock.
    const Case cases[] = {
        {45, 1, false, false, 0, K::Floor}, {45.01f, 1, false, false, 0, K::Wall},
        {10, 0.1f, false, false, 0, K::None}, {80, 1, true, false, 0, K::None},
        {80, 1, false, true, 1.5f, K::None},  {80, 2, false, true, 1.5f, K::Wall},
        {10, 1, false, true, 3, K::Floor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChestAudioManager::Choose(c.angle, c.speed, c.floorPlaying, c.wallPlaying, c.wallVolume), c.knock)
            << c.angle << " " << c.speed;
}

TEST_F(Gold, TheNearestVisibleRewardWinsAndTheEarlierOneOnATie) {
    auto reward = [](const char* name, float x, bool visible, bool picked) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition({x, 0, 0});
        auto* r = g->AddComponent<HiddenReward>();
        r->isVisibleByCamera = visible;
        if (picked) r->rewardState = HiddenReward::ERewardState::Picked;
        return r;
    };
    EXPECT_EQ(HiddenReward::GetClosestReward({0, 0}), nullptr);
    reward("Picked", 0.5f, true, true);
    reward("Unseen", -0.5f, false, false);
    HiddenReward* left = reward("Left", -2, true, false);
    reward("Right", 2, true, false);
    // Left and Right are both 2 away, and Left was made first. The picked and the unseen reward
    // are nearer, at 0.5, but neither qualifies.
    EXPECT_EQ(HiddenReward::GetClosestReward({0, 0}), left);
}

}  // namespace
