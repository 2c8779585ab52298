// Hall panels: the description and buy button of the selected item, the cells' state, the
// knight's armour view, the floor figures, the older hall panel and the marriage panel.
#include "services/ads/AdStandInSdk.h"
#include "castle_fixture.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "engine/anim/animator.h"
#include "engine/localization/localize.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/UI_HallPanel.h"
#include "meta/castle/UI_HallPanel2.h"
#include "meta/castle/UI_MarragePanel.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

namespace castle_test {
namespace {

using Item = UI_HallPanel2::Item;
using State = UI_HallPanel2::ItemState;
using Type = UI_HallPanel2::ItemType;
using Buy = UI_HallPanel2::ItemBuyType;
using Store = GlobalConfigs::StoreInfo::StoreType;

// Tests panels on their own, without a castle, so item states are set by hand and no refresh rules
// change them.
class HallPanel : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        Configs()->storeInfo.storeType = Store::GOOGLE_PLAY;
    }
    // Makes a named child under the panel's object and returns a reference to its new component,
    // ready to be put into a panel field.
    template <class T>
    static engine::Ref<T> Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetParent(&parent->transform());
        g->AddComponent<engine::RectTransform>();
        return engine::Ref<T>(g->AddComponent<T>());
    }
    // For parts that the panel only shows or hides, so the tests need nothing but activeSelf from
    // them.
    static engine::Ref<engine::GameObject> Object(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetParent(&parent->transform());
        return engine::Ref<engine::GameObject>(g);
    }
    // A hall panel of one level holding `items`, with its description parts.
    UI_HallPanel2* Panel(std::vector<Item> items, UI_HallPanel2::PanelOwner owner = UI_HallPanel2::PanelOwner::Princess) {
        engine::GameObject* g = engine::GameObject::Create("Hall");
        // The panel selects its first item and draws it on activation, so every text, container
        // and animator must be in place before the object is switched on at the end.
        g->SetActive(false);
        auto* p = g->AddComponent<UI_HallPanel2>();
        p->panelOwner = owner;
        p->creatureKeyName = owner == UI_HallPanel2::PanelOwner::Knight ? "Knight" : "Princess";
        // The items move into the panel. Tests have to reach them through GetItems, as the values
        // they passed in are no longer the ones drawn.
        p->floorLevels.push_back({"0", std::move(items)});
        p->itemNameLocalize = Child<engine::Localize>(g, "Name");
        p->itemDescriptionLocalize = Child<engine::Localize>(g, "Description");
        p->buyButtonLocalize = Child<engine::Localize>(g, "BuyTerm");
        p->coinCountText = Child<engine::Text>(g, "Price");
        p->UI_PrincessAddCoins = Child<engine::Text>(g, "Add");
        p->UI_PrincessMaxCoins = Child<engine::Text>(g, "Max");
        p->ButtonsContainer = Object(g, "Buttons");
        p->DescriptionContainer = Object(g, "DescriptionBox");
        p->RequiredDescriptionContainer = Object(g, "Required");
        p->coinImg = Object(g, "Coin");
        // Runs after the move, so that the animators are attached to the panel's own items.
        for (auto& level : p->floorLevels)
            for (Item& item : level.floorItems) item.animator = Child<engine::Animator>(g, "Cell " + item.itemName);
        g->SetActive(true);
        return p;
    }
    // Unlike the castle tests' helper, this one writes the current state directly. The
    // localisation terms derive from the name: "vase" gives "Hall/vase" and
    // "Hall/vaseDescription".
    static Item Make(const char* name, Type type, Buy buy, State state, int price = 250) {
        Item i;
        i.itemName = i.itemID = name;
        i.itemNameKey = std::string("Hall/") + name;
        i.itemDescription = std::string("Hall/") + name + "Description";
        i.itemType = type;
        i.itemBuyType = buy;
        i.state = state;
        i.price = price;
        return i;
    }
    static void SetCoins(int n) {
        ResourcesController* w = ResourcesController::Get();
        // Adds the difference to the present balance, which may be negative.
        w->AddResource(ResourcesController::ResourceType::COIN, n - w->GetResource(ResourcesController::ResourceType::COIN));
    }
};

TEST_F(HallPanel, TheBuyButtonTellsTheBuyTypeAndThePriceTimesFive) {
    struct Case {
        Buy buy;
        const char* term;
        const char* price;
        bool coin;
    };
    // Prices are shown times five, so the item's 250 reads 1250 for both coin purchases. An in-app
    // item has no coin price: its text is empty and the coin picture is hidden.
    const Case cases[] = {
        {Buy::Base, "Menu/buy", "1250", true},
        {Buy::Time, "Castle/upgrade", "1250", true},
        {Buy::InAPP, "Castle/learnMore", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        UI_HallPanel2* p = Panel({Make("vase", Type::Decoration, c.buy, State::Available)});
        EXPECT_EQ(p->curActiveItem, p->GetItems()[0]) << "the first item is selected when the panel opens";
        EXPECT_EQ(p->buyButtonLocalize->Term(), c.term);
        EXPECT_EQ(p->coinCountText->text, c.price);
        EXPECT_EQ(p->coinImg->activeSelf(), c.coin);
        EXPECT_TRUE(p->ButtonsContainer->activeSelf());
        EXPECT_EQ(p->itemNameLocalize->Term(), "Hall/vase");
    }
    // The button needs both an open state and a buy type that sells. This panel fails the first
    // condition and shows the requirement box instead; the one after it fails the second although
    // its item is Available.
    UI_HallPanel2* locked = Panel({Make("vase", Type::Decoration, Buy::Base, State::Locked)});
    EXPECT_FALSE(locked->ButtonsContainer->activeSelf()) << "a locked item has no buy button";
    EXPECT_TRUE(locked->RequiredDescriptionContainer->activeSelf());
    UI_HallPanel2* closed = Panel({Make("vase", Type::Decoration, Buy::Unavailable, State::Available)});
    EXPECT_FALSE(closed->ButtonsContainer->activeSelf()) << "an item not for sale has no buy button";
}

TEST_F(HallPanel, WithAdvertisementsOffAnUpgradingLevelIsDrawnBoughtEvenOnAFrozenPanel) {
    Configs()->storeInfo.storeType = Store::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    // The rest of the test means nothing while advertisements are on, so it stops here if the
    // settings above did not turn them off.
    ASSERT_FALSE(Configs()->storeInfo.AdsIsOn());
    UI_HallPanel2* p = Panel({Make("Level 2", Type::Floor, Buy::Time, State::Available)});
    p->disableUpdatePanel = true;
    // As the only item it is also the selected one, which is why the description update further
    // down acts on it.
    Item* level = p->GetItems()[0];
    p->SetItemState(level, State::Upgrading);
    EXPECT_EQ(level->state, State::Available) << "a frozen panel changes no state";
    // Written straight into the item, because SetItemState has just been shown to ignore a frozen
    // panel.
    level->state = State::Upgrading;
    // Drawing the description turns Upgrading into Unlocked even though disableUpdatePanel is
    // still set; the freeze holds back SetItemState but not this step.
    p->UpdateCurrentItemDescription();
    EXPECT_EQ(level->state, State::Unlocked);

    p->disableUpdatePanel = false;
    // Once unfrozen, the same call changes the state and passes it on to the cell's animator.
    // Selected stays true, since the item is still the current one.
    p->SetItemState(level, State::Available);
    EXPECT_EQ(level->state, State::Available);
    EXPECT_TRUE(level->animator->GetBool("Available"));
    EXPECT_FALSE(level->animator->GetBool("Unlocked"));
    EXPECT_TRUE(level->animator->GetBool("Selected"));
}

TEST_F(HallPanel, PressingAnItemMovesTheSelectionAndPressingItAgainOnlyRedraws) {
    UI_HallPanel2* p = Panel({Make("rug", Type::Decoration, Buy::Base, State::Unlocked),
                              Make("vase", Type::Decoration, Buy::Base, State::Available)});
    Item* rug = p->GetItems()[0];
    Item* vase = p->GetItems()[1];
    // The number is the item's place in the level, counted from 0, so this is the vase.
    p->ItemPressed(1);
    EXPECT_EQ(p->curActiveItem, vase);
    EXPECT_FALSE(rug->animator->GetBool("Selected"));
    EXPECT_TRUE(vase->animator->GetBool("Selected"));
    // A wrong term is planted so that a redraw can be seen: pressing the selected item changes no
    // selection, and only the restored term proves that it did anything.
    p->itemNameLocalize->SetTerm("stale");
    p->ItemPressed(1);
    EXPECT_EQ(p->curActiveItem, vase);
    EXPECT_EQ(p->itemNameLocalize->Term(), "Hall/vase") << "the description is drawn again";
    // Past the two items of the level. The press is logged and the selection stays, so
    // curActiveItem does not end up pointing outside the list.
    p->ItemPressed(5);
    EXPECT_TRUE(Logged("UI_HallPanel2 Hall: no item 5 in level 0"));
    EXPECT_EQ(p->curActiveItem, vase);
}

TEST_F(HallPanel, TheKnightsArmourFollowsTheNoAdsEntitlement) {
    PurchaseManager* shop = PurchaseManager::Get();
    ASSERT_NE(shop, nullptr);
    // Set before the panel opens, because the armour's state is first worked out from this flag on
    // opening.
    shop->noADS = false;
    UI_HallPanel2* p = Panel({Make("armour", Type::Armor, Buy::InAPP, State::Available)}, UI_HallPanel2::PanelOwner::Knight);
    p->curActiveItem->itemID = "2";
    // The armour view has an item of its own, royalArmor, apart from the selected item in the
    // list.
    EXPECT_EQ(p->royalArmor.state, State::Available);
    shop->noADS = true;
    // Changing the flag alone redraws nothing; the open panel learns of it through this event.
    PurchaseManager::OnNoAdsBought.Invoke();
    EXPECT_EQ(p->royalArmor.state, State::Unlocked) << "redrawn while open";

    // Capture starts just before the call, as the two checks concern what BuyItem logs. With the
    // entitlement held it must lead to neither offer.
    engine::Log::StartCapture();
    p->BuyItem();
    EXPECT_FALSE(Logged("StarterPackTimer.ShowStarterPackPanel: the offers are not built yet"));
    EXPECT_FALSE(Logged("StarterPackTimer.ShowNoAdsPanel: the offers are not built yet"));
    // Closing the panel has to end its listening. If it still heard the event, the cleared flag
    // would turn the armour back to Available.
    p->gameObject()->SetActive(false);
    shop->noADS = false;
    PurchaseManager::OnNoAdsBought.Invoke();
    EXPECT_EQ(p->royalArmor.state, State::Unlocked) << "a closed panel no longer listens";
}

TEST_F(HallPanel, FloorFiguresAreShownTimesFive) {
    UI_HallPanel2* p = Panel({Make("rug", Type::Decoration, Buy::Base, State::Unlocked)});
    // The same factor of five as for prices: 3 reads "+15" with a plus sign, and 40 reads "200"
    // without one.
    p->SetPrincessAddCoins(3);
    p->SetPrincessMaxCoins(40);
    EXPECT_EQ(p->UI_PrincessAddCoins->text, "+15");
    EXPECT_EQ(p->UI_PrincessMaxCoins->text, "200");

    engine::GameObject* g = engine::GameObject::Create("OldHall");
    auto* old = g->AddComponent<UI_HallPanel>();
    old->scaleMask = Child<engine::RectTransform>(g, "Mask");
    old->scaleMask->sizeDelta = {200, 20};
    old->scaleText = Child<engine::Text>(g, "Scale");
    // Only the third indicator is filled in; the panel's other indicators stay unset while the
    // levels change.
    old->GoldReserveIndicator_3 = Child<engine::Animator>(g, "Gold3");
    // Two calls are needed to show that the width is remembered. From 200 the mask goes to 50 and
    // then to 100; scaling the current width again would give 25.
    old->SetScale(0.25f);
    old->SetScale(0.5f);
    EXPECT_FLOAT_EQ(old->scaleMask->sizeDelta.x, 100) << "the full width is taken once";
    EXPECT_EQ(old->scaleText->text, "50%");
    old->SetUpgradeLevel(2);
    EXPECT_FALSE(old->GoldReserveIndicator_3->GetBool("On"));
    // The third indicator lights when the level reaches 3, so level 2 just before is the boundary
    // that must leave it off.
    old->SetUpgradeLevel(3);
    EXPECT_TRUE(old->GoldReserveIndicator_3->GetBool("On"));
}

TEST_F(HallPanel, TheMarriagePanelShowsOneFigureAndBuysOncePerOpening) {
    engine::GameObject* g = engine::GameObject::Create("Marriage");
    g->AddComponent<engine::RectTransform>();
    auto* m = g->AddComponent<UI_MarragePanel>();
    m->panel = engine::Ref<UI_Panel>(g->AddComponent<UI_Panel>());
    m->cost = Child<engine::Text>(g, "Cost");
    m->buyWeddingItem = Child<engine::Localize>(g, "Ring");
    // The first field is the key that OpenPanel matches against its creature name, so one call
    // picks both the figure and the ring's term.
    for (const char* who : {"Princess", "Princess2", "Frog"})
        m->princesses.push_back({who, Object(g, std::string(who) + " figure"), std::string("Hall/ring_") + who});
    // The panel is given the address of this local item and keeps it as curItem, so the item has
    // to live as long as the panel is open.
    Item ring = Make("SAPPHIRE RING", Type::Ring, Buy::Base, State::Available, 100);
    int bought = 0;
    // The callback is how a purchase is reported, and counting its calls shows how often the panel
    // really buys.
    m->OpenPanel(&ring, "Princess2", [&] { ++bought; });
    EXPECT_FALSE(m->princesses[0].skeletonObject->activeSelf());
    EXPECT_TRUE(m->princesses[1].skeletonObject->activeSelf());
    EXPECT_FALSE(m->princesses[2].skeletonObject->activeSelf());
    EXPECT_EQ(m->buyWeddingItem->Term(), "Hall/ring_Princess2");
    EXPECT_EQ(m->cost->text, "500");

    int storeRequests = 0;
    const auto t = EventsController::GoToStore.Add([&](EventsController::GoToStoreReason) { ++storeRequests; });
    // One coin below the real price of 100. The 500 on the panel is display only, so 100 coins are
    // enough further down.
    SetCoins(99);
    m->Buy();
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(storeRequests, 1);
    EXPECT_NE(m->curItem, nullptr) << "too few coins leave the panel open";
    SetCoins(100);
    // The second press comes without a new OpenPanel. The first one has used up this opening, so
    // the callback is not called again.
    m->Buy();
    m->Buy();
    // The listener refers to a local counter and must not outlive the test.
    EventsController::GoToStore.Remove(t);
    EXPECT_EQ(bought, 1);
}

}  // namespace
}  // namespace castle_test
