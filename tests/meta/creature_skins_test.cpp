// Creature skins in the castle: buying and wearing them, the income a bought skin speeds up, and the
// knight's, princess's and frog's skin panels that mark owned and worn skins.
#include "actors/EquipementController.h"
#include "castle_fixture.h"
#include "engine/anim/animator.h"
#include "engine/kernel/resources.h"
#include "meta/castle/SkinPanels.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

namespace castle_test {
namespace {

using Skin = PrincessData::EPrincessSkin;

// Buys and wears skins through CastleController, then checks the prefs, the creature records and
// the panels that show them. Ownership is a pref for each creature and skin, while the worn skin
// is a pref for each creature and number; the princess and the frog also carry it in their stored
// record. Buying and choosing raise the same two events, which the fixture records and which open
// panels follow to redraw themselves. Panels here are built by hand and stay shut until the test
// activates them, so their cells and widgets must be in place first.
class CreatureSkins : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        bought = CastleController::OnSkinBought.Add([this] { ++boughtEvents; });
        boughtWithArgs = CastleController::OnSkinBoughtWithArgs.Add(
            [this](std::string skin, std::string creature) { withArgs.push_back(skin + "/" + creature); });
    }
    // Both handlers capture the fixture and the events are static, so they are taken off before
    // the fixture is torn down.
    void TearDown() override {
        CastleController::OnSkinBought.Remove(bought);
        CastleController::OnSkinBoughtWithArgs.Remove(boughtWithArgs);
        CastleTest::TearDown();
    }
    // Looks a record up by its full name, number included, and gives null when there is none.
    // Tests that follow the pointer rely on having unlocked that creature first.
    static std::shared_ptr<PrincessData> Record(const std::string& name) {
        for (const auto& r : PrincessesDataController::m_princesses())
            if (r && r->princessName == name) return r;
        return nullptr;
    }
    static EquipementController* Holder(const std::string& name, const std::string& key, bool numbered) {
        engine::GameObject* g = engine::GameObject::Create(name);
        // The object is switched off while the key and the numbering are set, so the component
        // comes alive with both already in place and can take its number under the right key.
        g->SetActive(false);
        auto* h = g->AddComponent<EquipementController>();
        h->keyName = key;
        h->uniqName = numbered;
        g->SetActive(true);
        return h;
    }
    // A panel's cells, each with its animator and the object hidden once owned or chosen.
    template <class Panel>
    Panel* BuildPanel(const std::vector<std::string>& skins) {
        engine::GameObject* root = Root(std::string(typeid(Panel).name()));
        // The caller gets a panel with cells but no other widgets. Whatever else that kind of
        // panel uses has to be added before its root is activated.
        Panel* panel = root->AddComponent<Panel>();
        for (const std::string& s : skins) {
            SkinUIData cell;
            cell.skinName = s;
            cell.animator = Widget<engine::Animator>(root, "Cell_" + s);
            cell.disabledObject = engine::Ref<engine::GameObject>(Child(root, "Lock_" + s));
            // The cell is copied into the panel, so it has to be filled in completely before this
            // line.
            panel->skinUIDatas.push_back(cell);
        }
        return panel;
    }
    template <class Panel>
    static SkinUIData& Cell(Panel* panel, const std::string& skin) {
        for (SkinUIData& c : panel->skinUIDatas)
            if (c.skinName == skin) return c;
        // A reference cannot be null, so a skin without a cell stops the test here instead of
        // giving a false reading.
        throw std::runtime_error("no cell " + skin);
    }
    // (Locked, Choosed, lock object shown) of a cell.
    template <class Panel>
    static std::tuple<bool, bool, bool> Look(Panel* panel, const std::string& skin) {
        SkinUIData& c = Cell(panel, skin);
        // A skin that is owned but not worn gives three times false; a locked one gives true,
        // false, true; the worn one false, true, false.
        return {c.animator->GetBool("Locked"), c.animator->GetBool("Choosed"), c.disabledObject->activeSelf()};
    }

    // Counts announcements, not purchases: choosing a skin raises the event as well, even when the
    // choice is refused.
    int boughtEvents = 0;
    // One entry for each announcement in the order raised, written as skin/creature.
    std::vector<std::string> withArgs;
    engine::Event<>::Token bought = 0;
    engine::Event<std::string, std::string>::Token boughtWithArgs = 0;
};

TEST_F(CreatureSkins, ABoughtPrincessSkinIsOwnedWornAndShortensHerPeriodNeverBelowOneMinute) {
    PrincessesDataController::UnlockFrog();
    // The frog comes first, so Olivia's record is Princess1 and her skin number is 1.
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    ASSERT_NE(Record("Princess1"), nullptr);
    const int frogMinutes = Record("Frog0")->minutesToTakeCoin;
    struct Case {
        int storedMinutes;
        float globalMinutes;
        const char* skin;  // rose gives 2 minutes, royal 3
        int expected;
    };
    // The bonus is taken from the creature's own period, or from the global one when hers is 0,
    // and the result is held at 1 or more. From 5, royal leaves 5 - 3 = 2; from 2 it would give -1
    // and is stored as 1.
    const Case cases[] = {
        {0, 10, "rose", 8},   // no period of her own: the global one, less the bonus
        {5, 10, "royal", 2},
        {3, 10, "royal", 1},  // would be 0, which reads as "no period" and means the slower global one
        {2, 10, "royal", 1},
        {0, 2, "royal", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " from " + std::to_string(c.storedMinutes));
        // Skins recur between the cases, and an owned skin is not bought again, so its mark is
        // cleared each time.
        Prefs::SetInt(std::string("Princess_") + c.skin + "_purchased", 0);
        Record("Princess1")->minutesToTakeCoin = c.storedMinutes;
        Configs()->minutesToAddCoin = c.globalMinutes;
        boughtEvents = 0;
        withArgs.clear();
        // The number picks the creature: with 1 the purchase goes to the record Princess1 and to
        // the pref Princess_1_currentSkin.
        const SkinData* data = CastleController::BuySkin(c.skin, "Princess", 1);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->skinName, c.skin);
        EXPECT_EQ(Record("Princess1")->minutesToTakeCoin, c.expected);
        // The shorter period must be in the stored text as well as in memory, or it would be lost
        // at the next load.
        EXPECT_NE(Prefs::GetString("PrincessesData").find("\"minutesToTakeCoin\":" + std::to_string(c.expected)), std::string::npos);
        EXPECT_EQ(Prefs::GetInt(std::string("Princess_") + c.skin + "_purchased"), 1);
        EXPECT_EQ(Prefs::GetString("Princess_1_currentSkin"), c.skin);
        EXPECT_EQ(boughtEvents, 1);
        EXPECT_EQ(withArgs, (std::vector<std::string>{std::string(c.skin) + "/Princess"}));
    }
    EXPECT_TRUE(Logged("<color=yellow> [UI] Try select character sskin by name: rose for Princess </color>"));
    EXPECT_EQ(Record("Frog0")->minutesToTakeCoin, frogMinutes) << "only the record of the named income entry changes";
}

TEST_F(CreatureSkins, BuyingAnOwnedOrUnknownSkinChangesNothingAndRaisesNothing) {
    PrincessesDataController::UnlockFrog();
    Record("Frog0")->minutesToTakeCoin = 4;
    // The default skin counts as owned without a purchase mark. Its data is still returned, so a
    // non-null result does not mean that something was bought.
    const SkinData* owned = CastleController::BuySkin("default", "Frog", 0);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->skinName, "default");
    // A skin the creature does not have gives null and a logged line. BuySkin puts the name in
    // brackets and SetSkin does not, which tells the two messages apart.
    EXPECT_EQ(CastleController::BuySkin("cape", "Knight", 0), nullptr);
    EXPECT_TRUE(Logged("Cant find skin data by name: [cape] for Knight"));
    EXPECT_EQ(CastleController::SetSkin("cape", "Frog"), nullptr);
    EXPECT_TRUE(Logged("Cant find skin data by name: cape for Frog"));
    EXPECT_EQ(Record("Frog0")->minutesToTakeCoin, 4);
    EXPECT_FALSE(Prefs::HasKey("Frog_0_currentSkin"));
    EXPECT_EQ(boughtEvents, 0);
    EXPECT_TRUE(withArgs.empty());
}

TEST_F(CreatureSkins, WearingTakesOnlyOwnedSkinsKeepsTheRecordsInStepAndAlwaysAnnouncesIt) {
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    CastleController* castle = CastleController::GetForce();
    castle->SelectCharacterSkin("gold");
    EXPECT_FALSE(Prefs::HasKey("Knight_0_currentSkin")) << "gold is not owned";
    // Ownership is written straight to the prefs, because BuySkin would also put the skin on and
    // announce it, and so upset the counts below.
    Prefs::SetInt("Knight_gold_purchased", 1);
    castle->SelectCharacterSkin("gold");
    EXPECT_EQ(Prefs::GetString("Knight_0_currentSkin"), "gold");

    Prefs::SetInt("Princess_rose_purchased", 1);
    castle->SelectPrincessSkin("rose");
    EXPECT_EQ(Prefs::GetString("Princess_1_currentSkin"), "rose");
    // The worn skin is kept in two places, the pref and the creature's record. Both must change
    // together, and the record must be saved.
    EXPECT_EQ(Record("Princess1")->skinName, "rose");
    EXPECT_NE(Prefs::GetString("PrincessesData").find("\"skinName\":\"rose\""), std::string::npos);

    Prefs::SetInt("Frog_crown_purchased", 1);
    castle->SelectFrogSkin("crown");
    EXPECT_EQ(Prefs::GetString("Frog_0_currentSkin"), "crown");
    EXPECT_EQ(Record("Frog0")->skinName, "crown");
    // The four are gold refused, gold worn, rose and crown. A listener therefore cannot take the
    // event as proof that the skin has changed.
    EXPECT_EQ(boughtEvents, 4) << "each choice is announced, the refused one too";
    EXPECT_EQ(withArgs, (std::vector<std::string>{"gold/Knight", "gold/Knight", "rose/Princess", "crown/Frog"}));
}

TEST_F(CreatureSkins, APrincessSkinDressesOliviaWhicheverPrincessWasMadeFirst) {
    // Olivia's holder comes back after Sofia's: it is second among the holders but keeps number 1.
    EquipementController* first = Holder("Olivia", "Princess", true);
    EquipementController* sofia = Holder("Sofia", "Princess", true);
    engine::Object::Destroy(first->gameObject());
    // The step lets the destruction go through, so that number 1 is free when the next holder is
    // made.
    Step();
    EquipementController* olivia = Holder("Olivia", "Princess", true);
    // The rest depends on these numbers: Olivia's new holder takes the freed 1 while Sofia's keeps
    // 2, so position among the holders and number no longer agree.
    ASSERT_EQ(olivia->uniqID, 1);
    ASSERT_EQ(sofia->uniqID, 2);
    Prefs::SetInt("Princess_royal_purchased", 1);
    CastleController::SetSkin("royal", "Princess");
    EXPECT_EQ(Prefs::GetString("Princess_1_currentSkin"), "royal");
    // The skin reaches the holder whose number is 1. Picking the first holder in the list would
    // have dressed Sofia.
    EXPECT_EQ(olivia->GetSkinName(), "royal");
    EXPECT_NE(sofia->GetSkinName(), "royal");
    EXPECT_FALSE(Prefs::HasKey("Princess_2_currentSkin"));
}

TEST_F(CreatureSkins, TheKnightPanelMarksOwnedAndWornSkinsAndFollowsTheNoAdsPurchase) {
    UIKnightUpgradePanel* panel = BuildPanel<UIKnightUpgradePanel>({"default", "gold", "3"});
    engine::GameObject* root = panel->gameObject();
    panel->buyButton = engine::Ref<engine::GameObject>(Child(root, "Buy"));
    engine::GameObject* offers = Root("Offers");
    offers->SetActive(true);
    panel->starterPackPanel = Widget<UI_Panel>(offers, "StarterPack");
    panel->noAdsPackPanel = Widget<UI_Panel>(offers, "NoAdsPack");
    // The two offers are shut one by one while their parent stays open, so that activeSelf tells
    // whether a call opened that offer.
    panel->starterPackPanel->gameObject()->SetActive(false);
    panel->noAdsPackPanel->gameObject()->SetActive(false);
    root->SetActive(true);
    Step();
    using L = std::tuple<bool, bool, bool>;
    EXPECT_EQ(Look(panel, "default"), (L{false, true, false}));
    EXPECT_EQ(Look(panel, "gold"), (L{true, false, true}));
    // Five is the number of the knight's skins, not of the three cells built here, so a panel must
    // cope with skins that have no cell.
    EXPECT_TRUE(Logged("Knight Skins count = 5"));
    EXPECT_TRUE(Logged("Skin state gold --- False"));
    EXPECT_TRUE(panel->buyButton->activeSelf());

    // Wearing the skin already worn stores nothing but redraws the panel.
    const size_t redraws = LogIndices("Knight Skins count = ").size();
    CastleController::GetForce()->SelectCharacterSkin("default");
    EXPECT_FALSE(Prefs::HasKey("Knight_0_currentSkin"));
    EXPECT_EQ(LogIndices("Knight Skins count = ").size(), redraws + 1);

    CastleController::BuySkin("gold", "Knight", 0);
    EXPECT_EQ(Prefs::GetInt("Knight_gold_purchased"), 1);
    EXPECT_EQ(Prefs::GetString("Knight_0_currentSkin"), "gold");
    EXPECT_EQ(Look(panel, "gold"), (L{false, true, false}));
    // The default skin is still owned after the change, so its lock stays hidden and just its
    // chosen mark goes.
    EXPECT_EQ(Look(panel, "default"), (L{false, false, false}));
    EXPECT_TRUE(Logged(" SKIN CHOOSED TRUE"));

    panel->ShowNoAdsPacks();
    EXPECT_TRUE(panel->starterPackPanel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->noAdsPackPanel->gameObject()->activeSelf());
    // The starter pack is offered first; once this flag is set, the same call opens the no-ads
    // pack.
    PurchaseManager::Get()->starterPackLastChanceFailed = true;
    panel->ShowNoAdsPacks();
    EXPECT_TRUE(panel->noAdsPackPanel->gameObject()->activeSelf());

    // With no-ads owned the offer button goes and the offers stay shut.
    panel->starterPackPanel->gameObject()->SetActive(false);
    panel->noAdsPackPanel->gameObject()->SetActive(false);
    // The event carries no value, so the flag has to be set before it is raised for a listener to
    // find the purchase made.
    PurchaseManager::Get()->noADS = true;
    PurchaseManager::OnNoAdsBought.Invoke();
    EXPECT_FALSE(panel->buyButton->activeSelf());
    panel->ShowNoAdsPacks();
    EXPECT_FALSE(panel->starterPackPanel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->noAdsPackPanel->gameObject()->activeSelf());

    // A closed panel no longer follows purchases.
    root->SetActive(false);
    Prefs::SetInt("Knight_3_purchased", 1);
    CastleController::GetForce()->SelectCharacterSkin("3");
    // The knight now owns and wears this skin, but the cell still shows the look of the last
    // redraw, since a closed panel has let go of the events.
    EXPECT_EQ(Look(panel, "3"), (L{true, false, true}));
}

TEST_F(CreatureSkins, PrincessAndFrogPanelsMarkOnlyTheirOwnCreaturesSkins) {
    PrincessesDataController::UnlockFrog();
    PrincessesDataController::UnlockPrincess(Skin::Olivia);
    // Seven differs from the 1 expected below, so the overwriting done when the panel is first
    // shown can be seen.
    Record("Frog0")->minutesToTakeCoin = 7;
    // The crown is given a cell here on purpose though the princess has no such skin, to catch a
    // panel that marks by skin name without looking at the creature.
    UIPrincessesUprgadePanel* princess = BuildPanel<UIPrincessesUprgadePanel>({"default", "rose", "crown"});
    UIFrogUpgradePanel* frog = BuildPanel<UIFrogUpgradePanel>({"default", "crown"});
    princess->gameObject()->SetActive(true);
    frog->gameObject()->SetActive(true);
    Step();
    using L = std::tuple<bool, bool, bool>;
    EXPECT_EQ(Look(princess, "default"), (L{false, true, false}));
    EXPECT_EQ(Look(princess, "rose"), (L{true, false, true}));
    EXPECT_EQ(Look(frog, "crown"), (L{true, false, true}));
    // The frog panel's first show takes the worn skin's bonus as the frog's minutes.
    EXPECT_EQ(Record("Frog0")->skinName, "default");
    EXPECT_EQ(Record("Frog0")->minutesToTakeCoin, 1);

    CastleController::BuySkin("crown", "Frog", 0);
    EXPECT_EQ(Look(frog, "crown"), (L{false, true, false}));
    EXPECT_EQ(Look(frog, "default"), (L{false, false, false}));
    // The princess has no crown: her panel keeps her own choice.
    EXPECT_FALSE(Cell(princess, "crown").animator->GetBool("Choosed"));
    EXPECT_EQ(Look(princess, "default"), (L{false, true, false}));
    EXPECT_TRUE(Logged("<color=magenta>crown --- Frog --- DATA default</color>"));

    CastleController::BuySkin("rose", "Princess", 1);
    EXPECT_EQ(Look(princess, "rose"), (L{false, true, false}));
    EXPECT_TRUE(Logged("<color=red> SKIN CHOOSED TRUE rose</color>"));
    // The princess's purchase reaches the frog's panel through the same event, and the frog's
    // choice must come through that redraw unchanged.
    EXPECT_EQ(Look(frog, "crown"), (L{false, true, false}));
}

TEST_F(CreatureSkins, ASkinButtonWearsOnlyOwnedSkinsAndTheChangeSignalStartsTheEffect) {
    SelectSkin* button = engine::GameObject::Create("Button")->AddComponent<SelectSkin>();
    button->owner = "Knight";
    button->skin = "dark";
    // A first press without ownership must store nothing; the same press works once the purchase
    // mark is set.
    button->SetSkin();
    EXPECT_FALSE(Prefs::HasKey("Knight_0_currentSkin"));
    Prefs::SetInt("Knight_dark_purchased", 1);
    button->SetSkin();
    EXPECT_EQ(Prefs::GetString("Knight_0_currentSkin"), "dark");
    // The same button is handed to another creature, so the number has to be worked out from the
    // owner at each press and not kept from the knight.
    button->owner = "Princess";
    button->skin = "rose";
    Prefs::SetInt("Princess_rose_purchased", 1);
    button->SetSkin();
    EXPECT_EQ(Prefs::GetString("Princess_1_currentSkin"), "rose") << "the princess's own number, not 0";

    // The holder's change effect waits for the panels' signal before its animator runs.
    engine::GameObject* effect = engine::Instantiate(engine::TemplateRef{EquipementController::kChangeSkinEffect});
    ASSERT_NE(effect, nullptr);
    ChangeSkinEffect* change = effect->GetComponent<ChangeSkinEffect>();
    ASSERT_NE(change, nullptr);
    ASSERT_NE(change->animator.get(), nullptr);
    // The effect starts with its animator off; left on, it would play as soon as it was made,
    // ahead of the signal.
    EXPECT_FALSE(change->animator->enabled());
    // The signal sits on an object of its own with no reference to the effect, so the effect has
    // to be listening for it by itself.
    UI_CanChangeSkinEvent* signal = engine::GameObject::Create("Signal")->AddComponent<UI_CanChangeSkinEvent>();
    signal->OnCanChangeSkin();
    EXPECT_TRUE(change->animator->enabled());
}

}  // namespace
}  // namespace castle_test
