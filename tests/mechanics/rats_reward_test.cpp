// In rats levels the gold bag's count is the level's reward: the castle economy takes every new count.
#include "core/flow/GameplayController.h"
#include "mechanics/GoldBag.h"
#include "meta/castle/RewardManager.h"
#include "neighbours.h"

namespace {

class RatsReward : public neighbours::CoreRigTest {};

TEST_F(RatsReward, EveryNewBagCountBecomesTheLevelReward) {
    Boot();
    ASSERT_TRUE(StepUntilInited());
    GameplayController* gameplay = engine::GameObject::Create("Gameplay")->AddComponent<GameplayController>();
    RewardManager* rewards = RewardManager::Get();
    ASSERT_NE(rewards, nullptr);
    for (int count : {1, 2, 33}) {
        GoldBag::CoinTakeAction.Invoke(count);
        EXPECT_EQ(rewards->curLevelReward, count);
        EXPECT_FLOAT_EQ(gameplay->CoinsReward(), static_cast<float>(count));
    }
}

}  // namespace
