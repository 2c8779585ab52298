// The coin wallet: its saved form "rC", blocked credits, payments and the drop of blocks at a scene
// switch.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/SceneLoader.h"
#include "economy_fixture.h"
#include "engine/kernel/log.h"

namespace {
using engine::Prefs;
using engine::json::OrderedJson;
using Type = ResourcesController::ResourceType;

class Coins : public economy::EconomyTest {
protected:
    // The wallet is looked up at each call and not kept in the fixture, so the tests have to call
    // Boot before they use it.
    ResourcesController* Wallet() { return CoreSingleton<ResourcesController>::Get(); }
    // Every CoinsAdded as (shown balance, shown change); OnCoinsAdded as (-1, -1) in its place.
    std::vector<std::pair<int, int>> events;
    // Both handlers write to one vector, so comparing it checks the order of the two events as
    // well as their values.
    void Listen() {
        ResourcesController::CoinsAdded.Add([this](int32_t whole, int32_t add) { events.emplace_back(whole, add); });
        ResourcesController::OnCoinsAdded.Add([this] { events.emplace_back(-1, -1); });
    }
    // The record has to be stored before Boot, which reads it. Listening starts last, so whatever
    // loading raises does not appear in events. For 100 coins the inner entry reads
    // {"t":1,"q":100}.
    void StartWith(int coins) {
        StoreRecord({{"rC", R"({"r":["{\"t\":1,\"q\":)" + std::to_string(coins) + R"(}"]})"}});
        Boot();
        ASSERT_EQ(Wallet()->Coins(), coins);
        Listen();
    }
};

struct WalletCase {
    const char* name;
    // No value stands for a missing key, which is a different case from an empty text.
    std::optional<std::string> rC;
    int32_t cQ;
    int32_t coins;
};

TEST_F(Coins, SavedWalletIsReadFromTheStringInsideTheStringOrFallsBackToCQ) {
    const WalletCase cases[] = {
        {"coin entry", R"({"r":["{\"t\":1,\"q\":250}"]})", 7, 250},
        {"no coin entry", R"({"r":["{\"t\":3,\"q\":9}"]})", 40, 40},
        {"empty text", "", 40, 40},
        {"missing", std::nullopt, 40, 40},
        {"no r array", R"({"x":1})", 40, 40},
        {"last coin entry wins", R"({"r":["{\"t\":1,\"q\":5}","{\"t\":1,\"q\":6}"]})", 0, 6},
        {"empty entry reads as nothing", R"({"r":["","{\"t\":1,\"q\":12}"]})", 0, 12},
        {"not JSON", "{\"r\":[", 40, 40},
    };
    Boot();
    for (const WalletCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases go through the same wallet, so each load must replace the balance left by the
        // one before. The two coin entries 5 and 6 give 6, not their sum of 11, and cQ counts only
        // when no coin entry is found.
        Wallet()->LoadData(c.cQ, c.rC);
        EXPECT_EQ(Wallet()->Coins(), c.coins);
        EXPECT_EQ(Wallet()->GetResoruceToShow(Type::COIN), c.coins);
        EXPECT_TRUE(Wallet()->coins.blockItems.empty());
    }
}

TEST_F(Coins, WalletIsSavedAsAStringHoldingAString) {
    StoreRecord({{"cQ", 99}, {"rC", R"({"r":["{\"t\":1,\"q\":250}"]})"}});
    Boot();
    EXPECT_EQ(Wallet()->Coins(), 250) << "the coin entry wins over cQ";
    Wallet()->AddResource(Type::COIN, 10, true, "Victory_AD", "");
    OrderedJson saved = Stored();
    ASSERT_TRUE(saved["rC"].is_string());
    EXPECT_EQ(saved["rC"], R"({"r":["{\"t\":1,\"q\":260}"]})");
    // The old cQ of 99 is written back as 0, so from now on the balance of 250 + 10 = 260 is held
    // by rC alone.
    EXPECT_EQ(saved["cQ"], 0);
    // The inner entry is itself JSON text.
    OrderedJson outer = OrderedJson::parse(saved["rC"].get<std::string>());
    ASSERT_TRUE(outer["r"][0].is_string());
    OrderedJson inner = OrderedJson::parse(outer["r"][0].get<std::string>());
    EXPECT_EQ(inner, (OrderedJson{{"t", 1}, {"q", 260}}));
}

TEST_F(Coins, NewPlayerHasNoCoinsAndNothingBlocked) {
    // No record is stored before Boot, so the wallet starts from nothing.
    Boot();
    EXPECT_EQ(Wallet()->GetResource(Type::COIN), 0);
    EXPECT_EQ(Wallet()->coins.wholeBlockedVal, 0);
    EXPECT_TRUE(Wallet()->coins.blockItems.empty());
}

TEST_F(Coins, BlockedCreditIsSavedAtOnceAndShownOnlyWhenReleased) {
    StartWith(100);
    auto* owner = engine::GameObject::Create("Result screen");
    Wallet()->AddResourceWithBlock(Type::COIN, 30, owner);
    // The real balance takes the blocked coins in at once, while the shown one leaves them out:
    // 130 - 30 = 100.
    EXPECT_EQ(Wallet()->GetResource(Type::COIN), 130);
    EXPECT_EQ(Wallet()->GetResoruceToShow(Type::COIN), 100);
    EXPECT_TRUE(events.empty()) << "a block raises no event";
    EXPECT_EQ(Stored()["rC"], R"({"r":["{\"t\":1,\"q\":130}"]})") << "the blocked coins are saved in full";
    EXPECT_EQ(Wallet()->coins.GetBlockedQuant(owner), 30);

    // The saved text is kept from before the release, to be compared with the text after it.
    const std::string before = Prefs::GetString(SaveLoad::saveGameName);
    Wallet()->RemoveFromBlock(Type::COIN, owner);
    // The event carries coins times five: the shown 130 becomes 650 and the released 30 becomes
    // 150. GetResoruceToShow gives the plain 130.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{650, 150}, {-1, -1}}));
    EXPECT_EQ(Wallet()->GetResoruceToShow(Type::COIN), 130);
    EXPECT_EQ(Prefs::GetString(SaveLoad::saveGameName), before);
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "a release does not save";

    // An owner with no block releases nothing and still reports a change of 0.
    events.clear();
    Wallet()->RemoveFromBlock(Type::COIN, owner);
    // The balance is reported as before, 130 * 5 = 650, and both events are raised although
    // nothing changed.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{650, 0}, {-1, -1}}));
}

TEST_F(Coins, ReleaseTakesEveryBlockOfItsOwnerOnly) {
    StartWith(0);
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    Wallet()->AddResourceWithBlock(Type::COIN, 10, a);
    Wallet()->AddResourceWithBlock(Type::COIN, 20, b);
    Wallet()->AddResourceWithBlock(Type::COIN, 5, a);
    Wallet()->RemoveFromBlock(Type::COIN, a);
    // The wallet holds 35 coins. Releasing the 10 and 5 of owner A leaves the 20 of owner B
    // blocked, so 35 - 20 = 15 are shown.
    EXPECT_EQ(Wallet()->coins.wholeBlockedVal, 20);
    EXPECT_EQ(Wallet()->GetResoruceToShow(Type::COIN), 15);
    EXPECT_EQ(Wallet()->coins.GetBlockedQuant(b), 20);
    // The change reported is the amount of the owner's first block.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{75, 50}, {-1, -1}}));
}

TEST_F(Coins, PayingFiftyFromOneHundredTwentyReportsShownValuesAndSaves) {
    StartWith(120);
    // A payment is a credit with a negative amount. 120 - 50 leaves 70, and the event gives both
    // numbers times five: 350 and -250.
    Wallet()->AddResource(Type::COIN, -50, false, "Buy_Energy", "Energy");
    EXPECT_EQ(Wallet()->GetResource(Type::COIN), 70);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{350, -250}, {-1, -1}}));
    EXPECT_EQ(Stored()["rC"], R"({"r":["{\"t\":1,\"q\":70}"]})");
}

TEST_F(Coins, SceneSwitchDropsBlocksSilentlyAndKeepsTheCoins) {
    StartWith(100);
    auto* owner = engine::GameObject::Create("Result screen");
    Wallet()->AddResourceWithBlock(Type::COIN, 30, owner);
    // The event is raised by hand, without loading a scene. Dropping the block lets the shown
    // balance rise from 100 to 130, and listeners are not told.
    SceneLoader::SceneSwitched.Invoke();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Wallet()->GetResource(Type::COIN), 130);
    EXPECT_EQ(Wallet()->GetResoruceToShow(Type::COIN), 130);
    EXPECT_TRUE(Wallet()->coins.blockItems.empty());

    // A disabled wallet does not listen.
    Wallet()->AddResourceWithBlock(Type::COIN, 5, owner);
    Wallet()->SetEnabled(false);
    SceneLoader::SceneSwitched.Invoke();
    // The block of 5 outlives the switch while the wallet is disabled. Once enabled, the wallet
    // listens again and the next switch drops it.
    EXPECT_EQ(Wallet()->coins.wholeBlockedVal, 5);
    Wallet()->SetEnabled(true);
    SceneLoader::SceneSwitched.Invoke();
    EXPECT_EQ(Wallet()->coins.wholeBlockedVal, 0);
}

TEST_F(Coins, AnotherResourceTypeIsLoggedAndCountsAsCoins) {
    StartWith(10);
    Wallet()->AddResource(Type::HINT, 5);
    EXPECT_TRUE(Logged("Try to get unexpected resource"));
    // The type is not used to pick another balance: the 5 go onto the 10 coins.
    EXPECT_EQ(Wallet()->GetResource(Type::COIN), 15);
}

TEST_F(Coins, RewardKindWithoutADisplayEntryHasNoIconAndNoName) {
    Boot();
    Wallet()->items = {{Type::COIN, "ui/coin.png", "coins_name"}};
    EXPECT_EQ(Wallet()->GetResourceSprite(Type::COIN), "ui/coin.png");
    EXPECT_EQ(Wallet()->GetResourceNameKey(Type::COIN), "coins_name");
    // A missing entry gives no value at all, so a caller has to check the result before using it
    // as a path or a key.
    EXPECT_EQ(Wallet()->GetResourceSprite(Type::SKIP), std::nullopt);
    EXPECT_EQ(Wallet()->GetResourceNameKey(Type::SKIP), std::nullopt);
}

}  // namespace
