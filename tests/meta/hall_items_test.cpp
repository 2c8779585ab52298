// Hall items: the state rules at a castle refresh, the purchase and what it charges, the goods'
// grants (wedding rings, the knight's furniture), free debug purchases, decoration objects and
// the purchase badges.
#include "actors/EquipementController.h"
#include "castle_fixture.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "engine/application.h"
#include "meta/castle/Decoration.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/UI_HallPanel2.h"

namespace castle_test {
namespace {

using Item = UI_HallPanel2::Item;
using State = UI_HallPanel2::ItemState;
using Type = UI_HallPanel2::ItemType;
using Coin = ResourcesController::ResourceType;

// One row of a hall in short form; Make turns it into a panel item. An empty id means the item
// name doubles as the id, and a row without a price costs 250.
struct Spec {
    const char* name;
    Type type;
    const char* id = "";
    // Goes to defaultItemState, not to the item's current state, so what States reads afterwards
    // has been worked out by the castle's rules.
    State defaultState = State::Locked;
    int price = 250;
};

class Hall : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        // Tests begin with a store that answers a lack of coins with a shop request; the price
        // test switches to CHINA for the case that must stay silent.
        Configs()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY;
    }
    void TearDown() override {
        // Dev mode belongs to the whole application, not to a castle. Resetting it here also
        // covers a test that stopped early at an ASSERT, so free purchases cannot leak into the
        // next test.
        engine::Application::SetDevMode(false);
        CastleTest::TearDown();
    }

    static Item Make(const Spec& s) {
        Item i;
        i.itemName = s.name;
        i.itemType = s.type;
        // Testing the first character is enough: an empty string has only its terminator there.
        // The rings use an explicit id, since their item names differ from hall to hall.
        i.itemID = s.id[0] ? s.id : s.name;
        i.defaultItemState = s.defaultState;
        i.price = s.price;
        // Floor levels are bought as timed upgrades, and the other types handled here as plain
        // purchases.
        i.itemBuyType = s.type == Type::Floor ? UI_HallPanel2::ItemBuyType::Time : UI_HallPanel2::ItemBuyType::Base;
        return i;
    }
    // A castle of four floors of three levels; floor f's hall holds `levels[f]` (empty: no items).
    CastleUpgradeController* Castle(std::vector<std::vector<std::vector<Spec>>> levels) {
        // Pads the missing floors with empty halls, so a test may describe just the knight's floor
        // and the loop can still index four entries. A fifth entry would be dropped.
        levels.resize(4);
        const char* keys[] = {"Knight", "Princess", "Princess2", "Frog"};
        engine::GameObject* g = engine::GameObject::Create("Castle");
        // The castle stays inactive until its floors and halls are filled, so nothing that runs on
        // activation meets a half-built castle. The activation at the end is also what gives the
        // items their first states.
        g->SetActive(false);
        auto* c = g->AddComponent<CastleUpgradeController>();
        for (int i = 0; i < 4; ++i) {
            CastleFloor f;
            f.descriptionForDevelopers = "Floor " + std::to_string(i);
            for (int k = 0; k < 3; ++k) f.floorObjects.emplace_back(engine::GameObject::Create("Level" + std::to_string(k)));
            // Differs on purpose from the default item price of 250, so a test can tell which of
            // the two a floor purchase charges.
            f.upgradeCost.assign(3, 100);
            // The object name is the creature key plus "Hall", which is how the expected log lines
            // name a panel, such as "PrincessHall" for floor 1.
            engine::GameObject* p = engine::GameObject::Create(std::string(keys[i]) + "Hall");
            p->SetActive(false);
            auto* panel = p->AddComponent<UI_HallPanel2>();
            panel->creatureKeyName = keys[i];
            panel->panelOwner = i == 0 ? UI_HallPanel2::PanelOwner::Knight : UI_HallPanel2::PanelOwner::Princess;
            for (const auto& level : levels[static_cast<size_t>(i)]) {
                UI_HallPanel2::FloorLevel l;
                for (const Spec& s : level) l.floorItems.push_back(Make(s));
                panel->floorLevels.push_back(l);
            }
            // The floor's reference and the castle's hall list must point to the same panel. A
            // panel missing from the floors is one that no floor owns, and purchases from it are
            // refused.
            f.hallPanel = engine::Ref<UI_HallPanel2>(panel);
            c->floors.push_back(f);
            c->halls.emplace_back(panel);
        }
        g->SetActive(true);
        return c;
    }
    static UI_HallPanel2* Panel(CastleUpgradeController* c, int floor) {
        return c->floors[static_cast<size_t>(floor)].hallPanel.get();
    }
    // Items are numbered across levels: with two items in the first level, index 2 is the first
    // item of the second. The pointer leads to the panel's own item, so tests can overwrite its
    // state; at() throws on an index out of range.
    static Item* At(CastleUpgradeController* c, int floor, size_t n) { return Panel(c, floor)->GetItems().at(n); }
    static std::vector<State> States(CastleUpgradeController* c, int floor) {
        std::vector<State> out;
        for (const Item* i : Panel(c, floor)->GetItems()) out.push_back(i->state);
        return out;
    }
    // Buys without the panel's button. The selection has to come first, because the castle is
    // handed only the panel and takes the item from curActiveItem.
    static void Buy(CastleUpgradeController* c, int floor, size_t n) {
        Panel(c, floor)->curActiveItem = At(c, floor, n);
        c->UpgradeCurrentSelectedItem(Panel(c, floor));
    }
    static ResourcesController* Wallet() { return ResourcesController::Get(); }
    static int Coins() { return Wallet()->GetResource(Coin::COIN); }
    // AddResource takes a difference, so going from 1000 to 0 adds -1000. Changing the wallet this
    // way, instead of writing the balance, also lets listeners to coin changes run.
    static void SetCoins(int n) { Wallet()->AddResource(Coin::COIN, n - Coins()); }
    // A live skin holder for the knight, so that outfits have a creature.
    static void KnightHolder() {
        auto* e = engine::GameObject::Create("KnightSkin")->AddComponent<EquipementController>();
        e->keyName = "Knight";
    }
};

// These two rows fill the first level of most castles here. A refresh shows them as bought, so the
// items under test start at index 2.
const Spec kDefaultOutfit{"default", Type::Dress};
const Spec kLevel1{"Level 1", Type::Floor};

// No refresh is called explicitly: activating the castle in the builder has already set the states
// that are compared here.
TEST_F(Hall, ARefreshGivesEachItemItsRuleState) {
    KnightHolder();
    struct Case {
        const char* name;
        // Levels of the knight's floor only; the builder leaves the other three halls empty.
        std::vector<std::vector<Spec>> levels;
        std::vector<State> expected;
    };
    // The first two items come out Unlocked whatever their type, yet that shown state does not
    // always open the next one. The rug at index 1 is shown Unlocked, but its own rule leaves it
    // locked, so the vase after it is Locked. The lamp after that vase is still Available, because
    // its default state says so.
    const Case cases[] = {
        {"a new game: the first two items bought, a third outfit available",
         {{kDefaultOutfit, kLevel1}, {{"gold", Type::Dress}}},
         {State::Unlocked, State::Unlocked, State::Available}},
        {"a third floor level available", {{kDefaultOutfit, kLevel1}, {{"Level 2", Type::Floor}}},
         {State::Unlocked, State::Unlocked, State::Available}},
        {"a decoration reads its predecessor's rule state, not the shown one",
         {{kDefaultOutfit, {"rug", Type::Decoration}}, {{"vase", Type::Decoration}}},
         {State::Unlocked, State::Unlocked, State::Locked}},
        {"a decoration shown available by default, whatever comes before",
         {{kDefaultOutfit, {"rug", Type::Decoration}}, {{"vase", Type::Decoration}, {"lamp", Type::Decoration, "", State::Available}}},
         {State::Unlocked, State::Unlocked, State::Locked, State::Available}},
        {"a pet is never for sale", {{kDefaultOutfit, kLevel1}, {{"cat", Type::Pet}}},
         {State::Unlocked, State::Unlocked, State::Locked}},
        {"an outfit after a locked item stays locked",
         {{kDefaultOutfit, {"rug", Type::Decoration}}, {{"vase", Type::Decoration}, {"gold", Type::Dress}}},
         {State::Unlocked, State::Unlocked, State::Locked, State::Locked}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CastleUpgradeController* c = Castle({k.levels});
        EXPECT_EQ(States(c, 0), k.expected);
        // Each case gets its own castle; the old one is switched off, destroyed and stepped away
        // first, so that two castles do not act on the same static floor data.
        c->gameObject()->SetActive(false);
        engine::GameObject::Destroy(c->gameObject());
        Step();
    }
}

TEST_F(Hall, AFloorLevelIsUpgradingWhileItsUpgradeRunsThenBought) {
    CastleUpgradeController* c = Castle({{}, {{kDefaultOutfit, kLevel1}, {{"Level 2", Type::Floor}}}});
    SetCoins(1000);
    ASSERT_EQ(At(c, 1, 2)->state, State::Available);
    Buy(c, 1, 2);
    // 1000 less the item's price of 250. The floor's own upgradeCost of 100 is not what is
    // charged.
    EXPECT_EQ(Coins(), 750);
    EXPECT_EQ(At(c, 1, 2)->state, State::Upgrading);
    EXPECT_TRUE(Logged("Upgrade floor, item: Level 2 in panel: PrincessHall, floorIndex1"));
    // Floor progress is static, so the call needs no castle. The item's state is read only after
    // the steps that follow, not straight after the upgrade has ended.
    CastleUpgradeController::UpdateLogic(1801);
    Step();
    Step();
    EXPECT_EQ(At(c, 1, 2)->state, State::Unlocked);
}

TEST_F(Hall, ThePriceIsTakenOnceAndOnlyWhenCoinsSuffice) {
    struct Case {
        const char* name;
        int coins;
        GlobalConfigs::StoreInfo::StoreType store;
        bool bought;
        int storeRequests;
    };
    const Case cases[] = {
        {"exactly the price leaves 0", 250, GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY, true, 0},
        {"one coin less asks for the shop", 249, GlobalConfigs::StoreInfo::StoreType::GOOGLE_PLAY, false, 1},
        {"without purchases it only refuses", 249, GlobalConfigs::StoreInfo::StoreType::CHINA, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A purchase flag is kept in Prefs and outlives the castle. Without this the vase bought
        // in the first case would count as bought in the next two.
        Prefs::DeleteKey(Decoration::Key("vase"));
        CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1}, {{"vase", Type::Decoration, "", State::Available}}}});
        Configs()->storeInfo.storeType = k.store;
        SetCoins(k.coins);
        int requests = 0;
        // The listener holds a reference to the local counter, so it has to be removed before the
        // case ends; the event itself is static and would keep calling it.
        const auto t = EventsController::GoToStore.Add([&](EventsController::GoToStoreReason r) {
            EXPECT_EQ(r, EventsController::GoToStoreReason::COINS);
            ++requests;
        });
        Buy(c, 0, 2);
        // After a purchase the wallet holds 0, so this tap also proves that a bought item neither
        // charges again nor asks for the shop. After a refusal it repeats the request, hence the
        // doubled count below: 1 * 2 = 2 with the shop, 0 with CHINA.
        Buy(c, 0, 2);  // a second tap on the same item
        EventsController::GoToStore.Remove(t);
        EXPECT_EQ(Decoration::IsDecorationPurchased("vase", 0), k.bought);
        EXPECT_EQ(Coins(), k.bought ? 0 : k.coins);
        EXPECT_EQ(requests, k.storeRequests * 2);
        engine::GameObject::Destroy(c->gameObject());
        Step();
    }
}

// Four refusals in a row on one wallet: an upgrade already running, no level left, an unknown skin
// and a panel without a floor. The balance has to stay at 5000 throughout, which shows that an
// item's ability to act is settled before the coins are taken.
TEST_F(Hall, AnItemThatCannotActKeepsTheCoins) {
    KnightHolder();
    CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1}, {{"Level 2", Type::Floor}, {"Level 3", Type::Floor}, {"ghost", Type::Dress}}}});
    SetCoins(5000);
    // Starts the upgrade directly, not through an item, and costs no coins, so 5000 remains the
    // amount to compare with.
    ASSERT_TRUE(c->UpgradeFloor(0));
    At(c, 0, 3)->state = State::Available;  // as if shown with a buy button
    Buy(c, 0, 3);
    EXPECT_TRUE(Logged("Floor 0, is under upgrade already"));
    EXPECT_EQ(Coins(), 5000) << "a running upgrade refuses the next level";

    // Ends the running upgrade by hand; otherwise the next attempt would be refused for the same
    // reason as before. Index 1 together with the two floor objects left below puts the floor on
    // its last level.
    CastleUpgradeController::floordsData[0].setUpgradeProcess(false);
    CastleUpgradeController::floordsData[0].setUpgradeIndex(1);
    At(c, 0, 3)->state = State::Available;
    c->floors[0].floorObjects.resize(2);  // level 3 is past the floor's last
    Buy(c, 0, 3);
    EXPECT_EQ(Coins(), 5000) << "the last level refuses";

    // The knight has a live skin holder here, so the refusal comes from the name "ghost" and not
    // from a missing creature.
    At(c, 0, 4)->state = State::Available;
    Buy(c, 0, 4);
    EXPECT_TRUE(Logged("Hall panel KnightHall: item ghost names no skin of Knight"));
    EXPECT_EQ(Coins(), 5000);

    UI_HallPanel2* orphan = engine::GameObject::Create("OrphanHall")->AddComponent<UI_HallPanel2>();
    orphan->floorLevels.push_back({"0", {Make({"vase", Type::Decoration})}});
    // The pointer leads into the orphan's item list, so it is taken after the level has been
    // added; adding levels later could move the items.
    orphan->curActiveItem = orphan->GetItems()[0];
    c->UpgradeCurrentSelectedItem(orphan);
    EXPECT_TRUE(Logged("Hall panel OrphanHall: no floor owns it; item vase is not bought"));
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(Decoration::IsDecorationPurchased("vase", 0));
}

TEST_F(Hall, OneCreatureWearsARingAndTheRingLifeCountsOnce) {
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockPrincess(PrincessData::EPrincessSkin::Olivia);
    PrincessesDataController::UnlockSofia(PrincessData::EPrincessSkin::Sofia);
    // Looks the record up afresh on each call and returns it by reference. A missing index marks
    // the test as failed but still has to return something, so the first record stands in; the
    // list must therefore not be empty.
    auto recordAt = [](int index) -> PrincessData& {
        for (PrincessRewardData& r : Records())
            if (r.princessIndex == index) return *r.princessData;
        ADD_FAILURE() << "no income record " << index;
        return *Records().front().princessData;
    };
    // Decoration flags go by item name, so each hall names its rings apart.
    auto rings = [](const char* who) {
        // Spec keeps bare character pointers, so the strings must outlive this call. The reserve
        // matters too: growing the vector would move short strings and break the pointers handed
        // out by the first call. Two calls add six names, well within 16.
        static std::vector<std::string> names;
        names.reserve(16);
        for (const char* r : {"SAPPHIRE RING", "EMERALD RING", "GOLDEN CROWN"}) names.push_back(std::string(who) + " " + r);
        // Taken after the three names are added, so n - 3 to n - 1 are this call's own names and
        // not those of the hall before.
        const size_t n = names.size();
        // Only the item name carries the owner. The id stays the plain ring name, and that is the
        // form saved under "Wending_Ring".
        return std::vector<std::vector<Spec>>{
            {kDefaultOutfit, kLevel1},
            {{names[n - 3].c_str(), Type::Ring, "SAPPHIRE RING", State::Available, 10},
             {names[n - 2].c_str(), Type::Ring, "EMERALD RING", State::Available, 10},
             {names[n - 1].c_str(), Type::Ring, "GOLDEN CROWN", State::Available, 10}}};
    };
        // In both halls the sapphire is item 2, the emerald 3 and the crown 4.
        CastleUpgradeController* c = Castle({{}, rings("Olivia"), rings("Sofia")});
    SetCoins(1000);
    LifeController* lives = LifeController::Get();
    // Copied before any purchase, since the limit is static and changes with each ring; the checks
    // below are relative to it.
    const int limit = LifeController::recoverableLifeLimit;

    // The crown gives one life and no income.
    Buy(c, 2, 4);  // the crown on Sofia's floor
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 1);
    EXPECT_EQ(Prefs::GetString("Wending_Ring"), "GOLDEN CROWN");
    EXPECT_EQ(recordAt(2).ringIncomeBonus, 0);

    // The sapphire gives a life as well and an income bonus of 2. The crown's life goes as the
    // sapphire's comes, so the limit is still one above the start and not two.
    Buy(c, 1, 2);  // then the sapphire on Olivia's
    EXPECT_FALSE(Decoration::IsDecorationPurchased("Sofia GOLDEN CROWN", 0)) << "the other hall's rings are locked again";
    EXPECT_EQ(recordAt(2).ringIncomeBonus, 0);
    EXPECT_EQ(recordAt(1).ringIncomeBonus, 2);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 1) << "the ring life stays counted once";
    EXPECT_EQ(Prefs::GetString("Wending_Ring"), "SAPPHIRE RING");
    EXPECT_EQ(c->currentRing, At(c, 1, 2));

    // Fills the lives to the raised limit. The emerald brings income 3 but no life, so the limit
    // drops by one and the life now above it has to go.
    LifeController::SetLifeCount(LifeController::recoverableLifeLimit);
    Buy(c, 1, 3);  // the emerald after the sapphire
    EXPECT_EQ(recordAt(1).ringIncomeBonus, 3);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit);
    EXPECT_EQ(LifeController::ringAdditionalLife, 0);
    EXPECT_LE(LifeController::LifeCount(), limit) << "lives above the limit are spent";
    EXPECT_TRUE(Decoration::IsDecorationPurchased("Olivia SAPPHIRE RING", 0)) << "rings of the same hall keep their flags";
    ASSERT_NE(lives, nullptr);
}

TEST_F(Hall, TheKnightsFurnitureRaisesTheLifeLimitOnceEach) {
    CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1},
                                          {{"armchair", Type::Decoration, "", State::Available},
                                           {"drink", Type::Decoration, "", State::Available}}}});
    // The knight is created after the castle and attached by hand, because the furniture purchases
    // reach his chair through knightController.
    auto* knight = engine::GameObject::Create("Knight")->AddComponent<KnightCastleController>();
    c->knightController = engine::Ref<KnightCastleController>(knight);
    SetCoins(5000);
    const int limit = LifeController::recoverableLifeLimit;
    // The drink is bought before the armchair to show that the two do not depend on each other. It
    // adds 2 to the limit and the armchair 1, so together they make 3.
    Buy(c, 0, 3);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 2);
    EXPECT_TRUE(knight->chairLogic);
    EXPECT_TRUE(c->knightVineAwailable) << "seated with the drink without the armchair";
    Buy(c, 0, 2);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 3);
    EXPECT_TRUE(c->knightVineAwailable) << "the drink still decides the seat";
    // Both items again, now in the other order. Only the first two purchases were paid: 5000 - 2 *
    // 250 = 4500.
    Buy(c, 0, 2);
    Buy(c, 0, 3);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 3) << "each counts once";
    EXPECT_EQ(Coins(), 5000 - 500);
    EXPECT_TRUE(Logged("Item drink in panel KnightHall is bought already"));
}

TEST_F(Hall, UpgradeAllBuysForNothingOnlyInADevRun) {
    CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1}, {{"vase", Type::Decoration, "", State::Available}}}});
    // With an empty wallet a purchase can succeed only if it is free, so the vase's flag alone
    // tells whether the debug path ran.
    SetCoins(0);
    // Outside a dev run the request is logged and dropped before the force flag is set, so later
    // purchases are not free either.
    c->UpgradeAll(true);
    EXPECT_TRUE(Logged("UpgradeAll: a debug operation of --dev runs"));
    EXPECT_FALSE(c->force);
    EXPECT_FALSE(Decoration::IsDecorationPurchased("vase", 0));

    engine::Application::SetDevMode(true);
    c->UpgradeAll(true);
    EXPECT_TRUE(c->force);
    EXPECT_TRUE(Decoration::IsDecorationPurchased("vase", 0));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Hall, AClearedFlagHidesItsObjectAndBadgesFollowTheCoins) {
    // Bears the name of the item, which ties the scene object to the purchase flag.
    engine::GameObject* vase = engine::GameObject::Create("vase");
    engine::GameObject* badge = engine::GameObject::Create("KnightBadge");
    CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1}, {{"vase", Type::Decoration, "", State::Available, 100}}}});
    c->decorationItems.emplace_back(vase);
    c->UpgradeKnight_Notif = engine::Ref<engine::GameObject>(badge);

    SetCoins(0);
    c->RefreshCastle();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(Logged("CAN NOT BUY - vase --- Knight"));
    // RefreshCastle is not called between this line and the check, so the badge must react to the
    // wallet itself. 100 is exactly the vase's price, which is enough.
    SetCoins(100);  // a coin change sets the badges again
    EXPECT_TRUE(badge->activeSelf());

    // Sets the flag without a purchase. The object follows the flag at the next refresh, in both
    // directions.
    Decoration::SetDecorationPurchased("vase");
    c->RefreshCastle();
    EXPECT_TRUE(vase->activeSelf());
    Decoration::SetDecorationLocked("vase");
    c->RefreshCastle();
    EXPECT_FALSE(vase->activeSelf());
}

}  // namespace
}  // namespace castle_test

namespace castle_test {
namespace {

TEST_F(Hall, ABoughtOutfitIsUnlockedAndWornAndOpensTheNext) {
    KnightHolder();
    CastleUpgradeController* c = Castle({{{kDefaultOutfit, kLevel1}, {{"gold", Type::Dress}, {"dark", Type::Dress}}}});
    SetCoins(1000);
    // Outfits open one at a time: gold follows a bought item and is Available, while dark waits
    // for gold.
    ASSERT_EQ(States(c, 0), (std::vector<State>{State::Unlocked, State::Unlocked, State::Available, State::Locked}));
    Buy(c, 0, 2);
    EXPECT_TRUE(Logged("Upgrade dress Knight -index- 0"));
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "gold"));
    EXPECT_EQ(EquipementController::GetSkynByName("Knight", 0), "gold");
    // The purchase itself brings the states up to date, with no refresh call in the test: gold is
    // bought and dark moves from Locked to Available.
    EXPECT_EQ(States(c, 0), (std::vector<State>{State::Unlocked, State::Unlocked, State::Unlocked, State::Available}));
    EXPECT_TRUE(Logged("Check prev item gold for dark, and state: Unlocked"));
    EXPECT_EQ(Coins(), 750);
}

}  // namespace
}  // namespace castle_test
