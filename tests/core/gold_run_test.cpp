// The level's gold run: every coin is taken and set off from the highest down, 9 every 3 frames, and
// PLAYER_GET_GOLD follows two frames after the last batch; a scene runs it once. The coin sucker
// flies a picked coin once, however often it is reported.
#include <gtest/gtest.h>

#include <vector>

#include "core/flow/CoinsController.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"
#include "mechanics/Coin.h"

namespace {
using Condition = WinLooseCondition::Condition;

class GoldRun : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = engine::GameObject::Create("Level")->AddComponent<CoinsController>();
        EventsController::OnCondition.Add([this](Condition c) {
            if (c == Condition::PLAYER_GET_GOLD) goldFrames.push_back(frame);
        });
    }
    // A coin at height y whose body and set-off are watched.
    Coin* MakeCoin(float y) {
        engine::GameObject* g = engine::GameObject::Create("Coin");
        g->transform().SetPosition({0, y, 0});
        Coin* c = g->AddComponent<Coin>();
        c->m_rigidbody = g->AddComponent<engine::Rigidbody2D>();
        return c;
    }
    void Frame() {
        ++frame;
        Step(1.0f / 30);
    }
    CoinsController* controller = nullptr;
    std::vector<int> goldFrames;
    int frame = 0;
};

TEST_F(GoldRun, TwentyCoinsLeaveInBatchesOfNineNineAndTwoHighestFirst) {
    std::vector<Coin*> coins;
    for (int i = 0; i < 20; ++i) coins.push_back(MakeCoin(static_cast<float>(i)));  // coin i at height i
    Step(1.0f / 30);  // the coins start and join the scene's list
    std::vector<int> setOffAt(20, -1);
    auto note = [&] {
        for (int i = 0; i < 20; ++i)
            if (setOffAt[static_cast<size_t>(i)] < 0 && coins[static_cast<size_t>(i)] &&
                !coins[static_cast<size_t>(i)]->m_rigidbody->simulated())
                setOffAt[static_cast<size_t>(i)] = frame;
    };
    controller->SuckCoins();
    note();
    for (int f = 0; f < 14; ++f) {
        Frame();
        note();
    }
    for (int i = 19; i >= 11; --i) EXPECT_EQ(setOffAt[static_cast<size_t>(i)], 0) << i;
    for (int i = 10; i >= 2; --i) EXPECT_EQ(setOffAt[static_cast<size_t>(i)], 3) << i;
    for (int i = 1; i >= 0; --i) EXPECT_EQ(setOffAt[static_cast<size_t>(i)], 6) << i;
    EXPECT_EQ(goldFrames, std::vector<int>{11});
    EXPECT_TRUE(Logged("GET GOLD"));
    EXPECT_EQ(Coin::pickedCoins.size(), 20u);
}

TEST_F(GoldRun, ASecondCollectionDoesNothingEvenAfterTheFirstEnded) {
    controller->SuckCoins();
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(goldFrames, std::vector<int>{2});  // no coins: two frames after the start
    EXPECT_TRUE(Logged("[GOLD] no level HUD collection point"));  // no HUD here: logged, still reported
    controller->SuckCoins();
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(goldFrames.size(), 1u);
}

TEST_F(GoldRun, ACoinPickedTwiceFliesOnceAndArrives) {
    engine::GameObject* target = engine::GameObject::Create("Bag");
    target->transform().SetPosition({3, 0, 0});
    CoinsSucker* sucker = engine::GameObject::Create("Sucker")->AddComponent<CoinsSucker>();
    sucker->suckPoint = target;
    EXPECT_EQ(CoinsSucker::Get(), sucker);
    int arrivals = 0;
    CoinsSucker::CoinTakeEvent.Add([&] { ++arrivals; });
    Coin* coin = MakeCoin(0);
    Step(1.0f / 30);
    coin->Take();
    Coin::CoinPickedEvent.Invoke(&coin->transform(), coin);  // reported again
    ASSERT_EQ(sucker->pickedCoins.size(), 1u);
    EXPECT_FALSE(coin->m_rigidbody->simulated());
    for (int f = 0; f < 120 && arrivals == 0; ++f) Frame();
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(sucker->pickedCoins.empty());
    EXPECT_LT(engine::Vec3::Distance(coin->transform().position(), target->transform().position()), 0.2f);
}

}  // namespace
