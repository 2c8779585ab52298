// A coin of the castle collected by a tap: coins into the wallet, or hints for a hint coin; a level
// coin is not collected that way.
#include <gtest/gtest.h>

#include "core/economy/HintController.h"
#include "core/economy/ResourcesController.h"
#include "economy_fixture.h"
#include "mechanics/Coin.h"

namespace {

class CastleCoins : public economy::EconomyTest {
protected:
    Coin* MakeCoin(bool castle, bool hint, int count) {
        Coin* c = engine::GameObject::Create("Coin")->AddComponent<Coin>();
        c->castleMode = castle;
        c->isHint = hint;
        c->coinCount = count;
        return c;
    }
};

TEST_F(CastleCoins, ATapCreditsCoinsOrHintsOnlyInTheCastle) {
    Boot();
    ASSERT_TRUE(StepUntilInited());
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    HintController* hints = CoreSingleton<HintController>::Get();
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(hints, nullptr);
    const int coins = wallet->Coins(), hintCount = hints->hintsCount;
    MakeCoin(false, false, 7)->PickCoin();
    EXPECT_EQ(wallet->Coins(), coins);
    MakeCoin(true, false, 7)->PickCoin();
    EXPECT_EQ(wallet->Coins(), coins + 7);
    MakeCoin(true, true, 2)->PickCoin();
    EXPECT_EQ(hints->hintsCount, hintCount + 2);
    EXPECT_EQ(wallet->Coins(), coins + 7);
}

}  // namespace
