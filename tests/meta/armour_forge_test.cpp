// The crystal armour forge: coin and advertisement steps, the daily advertisement window, the
// finished armour, the stored record and what a bad record leaves.
#include "services/ads/AdStandInSdk.h"
#include "castle_fixture.h"
#include "actors/EquipementController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "engine/anim/animator.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/UI_CrystalArmorPanel.h"
#include "meta/castle/UI_HallPanel2.h"
#include "services/ads/AdController.h"
#include "ui/panels/UI_Panel.h"

namespace castle_test {
namespace {

using Part = UI_CrystalArmorPanel::ArmorItem;
using PartState = UI_CrystalArmorPanel::ItemState;
using Store = GlobalConfigs::StoreInfo::StoreType;

// Plays the forge in a castle built by hand: the tests press the hammer or the scroll, then read
// the result from the parts, the widgets and the JSON record under DiamondArmorData. Either kind
// of step adds 50 to the current part and 10 to globalProgress, so five parts take ten steps.
// Overriding the clock moves the one-day advertisement window. A restart is played by copying the
// record, relaunching, writing the copy back and opening the castle again. OpenCastle loads the
// record, so whatever a test wants loaded must be in Prefs before that call.
const char* const kParts[] = {"Helmet", "Chest", "Gloves", "Legs", "Boots"};

// The pointers are null until OpenCastle has run, and after a relaunch it must run again to set
// them to the new castle's objects.
class Forge : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        Start();
        // Whether advertisements are on is asked of storeInfo, so the store is fixed here for each
        // test; the one without advertisements changes it before opening the castle.
        Configs()->storeInfo.storeType = Store::GOOGLE_PLAY;
    }
    // The castle with its forge of `parts` (the five by default) and the seat-keeping hall
    // controller with the knight; the first frame loads the stored armour.
    void OpenCastle(int parts = 5) {
        castle = engine::GameObject::Create("Castle")->AddComponent<CastleController>();
        engine::GameObject* hall = engine::GameObject::Create("Halls");
        upgrades = hall->AddComponent<CastleUpgradeController>();
        knight = engine::GameObject::Create("Knight")->AddComponent<KnightCastleController>();
        upgrades->knightController = engine::Ref<KnightCastleController>(knight);
        // At most five parts: kParts has no more names, and a larger number would read past its
        // end.
        for (int i = 0; i < parts; ++i) {
            Part p;
            p.armorName = kParts[i];
            p.animator1 = engine::Ref<engine::Animator>(engine::GameObject::Create(p.armorName + "1")->AddComponent<engine::Animator>());
            p.animator2 = engine::Ref<engine::Animator>(engine::GameObject::Create(p.armorName + "2")->AddComponent<engine::Animator>());
            castle->diamondArmor.push_back(p);
        }
        engine::GameObject* g = Root("Forge");
        ui = g->AddComponent<UI_Panel>();
        forge = g->AddComponent<UI_CrystalArmorPanel>();
        forge->adFiller = Widget<engine::Image>(g, "Fill");
        forge->adFiller->fillAmount = 0;
        forge->percentText = Widget<engine::Text>(g, "Percent");
        forge->priceText = Widget<engine::Text>(g, "Price");
        forge->timer = Widget<engine::Text>(g, "Timer");
        forge->upgradeRemainLocalize = Widget<engine::LocalizationParams>(g, "StepsLeft");
        forge->adRemainLocalize = Widget<engine::LocalizationParams>(g, "AdsLeft");
        forge->viewADButton = Widget<engine::Button>(g, "Scroll");
        // Fast enough that the bar has caught up with one step, 0 to 0.1, within the 30 frames the
        // hammer test waits.
        forge->changeSpeed = 4;
        forge->magicRing = engine::Ref<engine::GameObject>(engine::GameObject::Create("MagicRing"));
        forge->magicRing->SetActive(false);
        forge->aDObjects.emplace_back(engine::GameObject::Create("ScrollBox"));
        castle->crystalArmorPanel = engine::Ref<UI_CrystalArmorPanel>(forge);
        // The forge is still off in this frame, so the castle has its armour loaded before the
        // panel's own first frame draws it.
        Step();
        g->SetActive(true);
        Step();
    }
    static void SetCoins(int n) {
        ResourcesController* w = ResourcesController::Get();
        // The wallet is changed by a difference, not set: going from 599 to 1500 adds 901, and a
        // lower target adds a negative amount.
        w->AddResource(ResourcesController::ResourceType::COIN, n - w->GetResource(ResourcesController::ResourceType::COIN));
    }
    static int Coins() { return ResourcesController::Get()->GetResource(ResourcesController::ResourceType::COIN); }
    // One advertisement step, a little over the adapter's spacing after the last.
    void Scroll() {
        Steps(70);
        forge->UseScrollAD();
        Step();
    }
    std::vector<PartState> States() const {
        std::vector<PartState> s;
        for (const Part& p : castle->diamondArmor) s.push_back(p.state);
        return s;
    }
    std::string StepsLeft() const { return forge->upgradeRemainLocalize->GetParameterValue("quant"); }
    static std::string Record() { return Prefs::GetString("DiamondArmorData"); }
    // Builds one part of the record, with its fields in stored order. It serves both as expected
    // output and as input: Helmet, Available, 50, true gives
    // {"armorName":"Helmet","state":"Available","progress":50,"locked":true}. Text comparison
    // makes the order and the lack of spaces matter.
    static std::string Entry(const char* name, const char* state, int progress, bool locked) {
        return std::string(R"({"armorName":")") + name + R"(","state":")" + state + R"(","progress":)" +
               std::to_string(progress) + R"(,"locked":)" + (locked ? "true" : "false") + "}";
    }

    CastleController* castle = nullptr;
    CastleUpgradeController* upgrades = nullptr;
    KnightCastleController* knight = nullptr;
    UI_CrystalArmorPanel* forge = nullptr;
    UI_Panel* ui = nullptr;
};

TEST_F(Forge, AFreshGameOffersTheFirstPartTwoAdvertisementsAndTenSteps) {
    OpenCastle();
    EXPECT_EQ(States(), (std::vector<PartState>{PartState::Available, PartState::Locked, PartState::Locked,
                                                  PartState::Locked, PartState::Locked}));
    // locked is kept apart from state: the first part is on offer as Available and still has
    // locked set.
    for (const Part& p : castle->diamondArmor) EXPECT_TRUE(p.locked);
    EXPECT_EQ(forge->CurrentArmorPart(), &castle->diamondArmor[0]);
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 2);
    EXPECT_FALSE(forge->percentText->gameObject()->activeSelf()) << "no percent at an empty fill";
    EXPECT_EQ(StepsLeft(), "10");
    // The label shows five times what a step takes from the wallet: 600 coins appear as 3000.
    EXPECT_EQ(forge->priceText->text, "3000");
    EXPECT_TRUE(forge->viewADButton->interactable);
    EXPECT_EQ(forge->adRemainLocalize->GetParameterValue("quant"), "2");
    EXPECT_FALSE(forge->timer->gameObject()->activeSelf());
    EXPECT_FALSE(CastleController::diamondArmorBought());
    EXPECT_FALSE(Prefs::HasKey("DiamondArmorData")) << "nothing is written before a step";
}

TEST_F(Forge, TheHammerForgesOneStepForItsCostAndStoresTheRecordInFieldOrder) {
    OpenCastle();
    int stores = 0;
    auto token = EventsController::GoToStore.Add([&](EventsController::GoToStoreReason r) {
        if (r == EventsController::GoToStoreReason::COINS) ++stores;
    });
    // One coin short of the 600 a step costs.
    SetCoins(599);
    forge->UseHammer();
    EXPECT_EQ(Coins(), 599) << "short of the cost nothing is charged";
    EXPECT_EQ(stores, 1) << "the coin shop opens instead";
    EXPECT_EQ(forge->globalProgress, 0);

    SetCoins(1500);
    EXPECT_FALSE(forge->magicRing->activeSelf());
    forge->UseHammer();
    Steps(30);
    // 1500 - 600 = 900.
    EXPECT_EQ(Coins(), 900);
    EXPECT_TRUE(forge->magicRing->activeSelf()) << "a part half forged lights the ring";
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(castle->diamondArmor[0].progress, 50);
    EXPECT_EQ(castle->diamondArmor[0].animator1->GetInteger("Progress"), 50);
    // One of ten steps: the part is half done at 50, the whole armour a tenth done at 10.
    EXPECT_EQ(forge->globalProgress, 10);
    EXPECT_FLOAT_EQ(forge->adFiller->fillAmount, 0.1f);
    EXPECT_TRUE(forge->percentText->gameObject()->activeSelf());
    EXPECT_EQ(forge->percentText->text, "10%");
    EXPECT_EQ(StepsLeft(), "9");
    // Compared as whole text, so field order and number format count: globalProgress is written as
    // 10.0 but a part's progress as 50. The hammer leaves adRemain at 2 and the time empty, since
    // no advertisement was used.
    EXPECT_EQ(Record(), std::string(R"({"adRemain":2,"lastTimeUpdate":"","globalProgress":10.0,"armorDatas":[)") +
                            Entry("Helmet", "Available", 50, true) + "," + Entry("Chest", "Locked", 0, true) + "," +
                            Entry("Gloves", "Locked", 0, true) + "," + Entry("Legs", "Locked", 0, true) + "," +
                            Entry("Boots", "Locked", 0, true) + "]}");

    // Brings the helmet from 50 to 100, which unlocks it and passes the offer on to the chest
    // piece.
    forge->UseHammer();
    EXPECT_EQ(States()[0], PartState::Unlocked) << "two steps finish a part";
    EXPECT_EQ(States()[1], PartState::Available);
    EXPECT_EQ(forge->CurrentArmorPart(), &castle->diamondArmor[1]);
    // The handler refers to the local counter, so it has to go before the test returns.
    EventsController::GoToStore.Remove(token);
}

TEST_F(Forge, TwoAdvertisementStepsCloseTheScrollForADayAlsoAcrossARestart) {
    OpenCastle();
    Scroll();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 1);
    EXPECT_EQ(ads->lastRewardedPlacement, "Diamond_Armor");
    engine::Clock::SetUtcOverride(Now().AddSeconds(600));  // the second step restarts the window
    Scroll();
    EXPECT_EQ(ads->rewardedShown, 2);
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 0);
    EXPECT_EQ(forge->globalProgress, 20);
    EXPECT_EQ(States()[0], PartState::Unlocked);
    EXPECT_FALSE(forge->viewADButton->interactable);
    EXPECT_FALSE(forge->adRemainLocalize->gameObject()->activeSelf());
    EXPECT_TRUE(forge->timer->gameObject()->activeSelf());
    // Timed from the second step. Counted from the first, 600 s earlier, it would read 23 : 50 :
    // 00.
    EXPECT_EQ(forge->timer->text, "24 : 00 : 00");
    Scroll();
    EXPECT_EQ(ads->rewardedShown, 2) << "no third advertisement in the window";

    // Copied while no steps are left, because the window is about to end in this run and the later
    // restart needs the record from before that.
    const std::string stored = Record();
    engine::Clock::SetUtcOverride(Now().AddSeconds(86399));
    Step();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 0);
    // 86399 of the 86400 seconds have passed, so one is left and the scroll stays closed; two more
    // seconds carry it over the end.
    EXPECT_EQ(forge->timer->text, "00 : 00 : 01");
    engine::Clock::SetUtcOverride(Now().AddSeconds(2));
    Step();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 2) << "the window ends in the running game";

    // The next run a day after the last step reads the same from the stored time.
    RelaunchCastle(0);
    // Puts back the record with adRemain 0. Its time is now a day and a second old, so loading it
    // has to give both steps back without help from the earlier run.
    Prefs::SetString("DiamondArmorData", stored);
    OpenCastle();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 2);
    EXPECT_EQ(forge->globalProgress, 20);
    EXPECT_EQ(States()[1], PartState::Available);
    EXPECT_TRUE(forge->viewADButton->interactable);
}

TEST_F(Forge, ARestartInsideTheWindowKeepsTheStepsLeftAndTheTimeToGo) {
    OpenCastle();
    Scroll();
    const std::string stored = Record();
    RelaunchCastle(3600);
    Prefs::SetString("DiamondArmorData", stored);
    OpenCastle();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 1);
    // An hour of the day is gone: 86400 - 3600 = 82800 s. The window already runs after the first
    // of the two steps, and the tolerance covers the frames stepped meanwhile.
    EXPECT_NEAR(castle->adRemainTimer, 86400 - 3600, 2);
}

TEST_F(Forge, ADismissedOrRefusedScrollForgesNothingAndRunsNoEarlierReward) {
    OpenCastle();
    for (auto result : {neighbours::FakeAdAdapter::RewardedResult::Dismissed, neighbours::FakeAdAdapter::RewardedResult::NotLoaded}) {
        ads->rewardedResult = result;
        int stale = 0;
        // Planted as leftovers of some earlier advertisement. The forge must replace both actions
        // before it shows its own, or one of these would run and raise the counter.
        AdController::OnGiveReward = [&] { ++stale; };
        AdController::OnGiveRewardDismissed = [&] { ++stale; };
        Scroll();
        EXPECT_EQ(stale, 0) << "both actions are the forge's own";
        EXPECT_EQ(forge->globalProgress, 0);
        EXPECT_EQ(castle->diamondArmorDailyADRemain, 2);
        EXPECT_FALSE(Prefs::HasKey("DiamondArmorData"));
    }
}

TEST_F(Forge, TheTenthStepFinishesTheArmourOnceAndLeavesTheForgeInert) {
    OpenCastle();
    SetCoins(20000);
    const int limit = LifeController::recoverableLifeLimit;
    // Nine steps cost 5400 coins and leave the boots at 50 and the whole at 90, so nothing that
    // belongs to the finished armour may have happened yet.
    for (int i = 0; i < 9; ++i) forge->UseHammer();
    EXPECT_FALSE(CastleController::diamondArmorBought());
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit);
    forge->UseHammer();
    EXPECT_EQ(forge->globalProgress, 100);
    EXPECT_EQ(Coins(), 20000 - 6000);
    EXPECT_EQ(States(), std::vector<PartState>(5, PartState::Unlocked));
    EXPECT_EQ(forge->CurrentArmorPart(), nullptr);
    // The finished armour raises the limit of recoverable lives by two.
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 2);
    EXPECT_TRUE(CastleController::diamondArmorBought());
    EXPECT_EQ(Prefs::GetInt("DiamondArmorBought"), 1);
    EXPECT_TRUE(EquipementController::Skin_IsUnlocked("Knight", "3"));
    // The new skin is put on as well as unlocked.
    EXPECT_EQ(Prefs::GetString(EquipementController::GetSavePrefsByKey("Knight", 0)), "3");
    EXPECT_TRUE(knight->chairLogic) << "the knight is seated";

    const std::string stored = Record();
    forge->UseHammer();
    Scroll();
    EXPECT_EQ(Coins(), 20000 - 6000) << "further presses charge nothing";
    // Both of the day's advertisements are still unused, so it is the finished armour that stops
    // the scroll, not the window.
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit + 2) << "the bonus comes once";
    EXPECT_EQ(Record(), stored);
    Steps(130);
    // Closing takes time, so after 130 frames, a little over 2 s, the panel may be on its way out
    // or already off.
    EXPECT_TRUE(ui->IsHiding() || !ui->gameObject()->activeSelf()) << "the forge closes itself";
    EXPECT_FLOAT_EQ(forge->adFiller->fillAmount, 1) << "the last step fills the bar";
    EXPECT_EQ(forge->percentText->text, "100%");
    EXPECT_EQ(StepsLeft(), "0");

    // The next run draws the finished armour full, not as an empty forge.
    RelaunchCastle(60);
    Prefs::SetString("DiamondArmorData", stored);
    OpenCastle();
    EXPECT_EQ(forge->CurrentArmorPart(), nullptr);
    // OpenCastle runs only two frames, so the bar has to start full instead of climbing from zero.
    EXPECT_FLOAT_EQ(forge->adFiller->fillAmount, 1);
    EXPECT_EQ(forge->percentText->text, "100%");
    EXPECT_EQ(StepsLeft(), "0");
}

TEST_F(Forge, TheShopGrantedArmourReadsAsBought) {
    // The shop's own key, set before the castle opens; the check below finds that the purchase was
    // carried over to the DiamondArmorBought key.
    Prefs::SetInt("DiamondArmorShop", 1);
    OpenCastle();
    EXPECT_TRUE(CastleController::diamondArmorBought());
    EXPECT_EQ(Prefs::GetInt("DiamondArmorBought"), 1);
    engine::GameObject* g = engine::GameObject::Create("KnightHall");
    g->SetActive(false);
    auto* hall = g->AddComponent<UI_HallPanel2>();
    hall->panelOwner = UI_HallPanel2::PanelOwner::Knight;
    hall->creatureKeyName = "Knight";
    forge->knightPanel = engine::Ref<UI_HallPanel2>(hall);
    // The forge reaches the hall panel through knightPanel and updates its armour item even though
    // that panel is switched off.
    forge->UpdateShopBought();
    EXPECT_EQ(hall->diamondArmor.state, UI_HallPanel2::ItemState::Unlocked);
}

TEST_F(Forge, StoredRecordsLoadByNameAndBadPartsAreSkipped) {
    struct Case {
        const char* name;
        std::string parts;
        std::vector<int> progress;  // of the first two parts after loading
        PartState first;
        bool error;
    };
    // A bad entry costs only itself. With the state "Forged" the helmet keeps its defaults, 0 and
    // Locked, while the chest piece after it still loads its 50. Of two entries for one part the
    // later holds, so 50 followed by 0 ends at 0.
    const Case cases[] = {
        {"later entry wins", Entry("Helmet", "Unlocked", 100, false) + "," + Entry("Chest", "Available", 50, false) + "," +
                                 Entry("Chest", "Available", 0, false),
         {100, 0}, PartState::Unlocked, false},
        {"unknown state", Entry("Helmet", "Forged", 50, false) + "," + Entry("Chest", "Available", 50, false), {0, 50}, PartState::Locked, true},
        {"progress above 100", Entry("Helmet", "Available", 150, false), {0, 0}, PartState::Locked, true},
        {"progress below 0", Entry("Helmet", "Available", -50, false), {0, 0}, PartState::Locked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own run, or the castle and the record of the previous one would
        // still be there.
        FreshRun();
        Start();
        Prefs::SetString("DiamondArmorData", R"({"adRemain":1,"lastTimeUpdate":"","globalProgress":30.0,"armorDatas":[)" + c.parts + "]}");
        OpenCastle();
        EXPECT_EQ(castle->diamondArmor[0].progress, c.progress[0]);
        EXPECT_EQ(castle->diamondArmor[1].progress, c.progress[1]);
        // A skipped helmet stays Locked. Unlike in a fresh game, it is not offered as Available,
        // because the record as a whole was accepted.
        EXPECT_EQ(castle->diamondArmor[0].state, c.first);
        // The total is taken from the record, not added up from the parts: in the first case one
        // finished part alone would give 20.
        EXPECT_EQ(forge->globalProgress, 30);
        EXPECT_EQ(Logged("is not valid; it is skipped"), c.error);
    }
}

TEST_F(Forge, AnUnreadableRecordIsKeptAsideAndTheArmourStartsNew) {
    // An object cut short, valid JSON that is not an object, and a bare word.
    for (const char* text : {"{\"adRemain\":", "[1,2]", "Helmet"}) {
        SCOPED_TRACE(text);
        FreshRun();
        Start();
        Prefs::SetString("DiamondArmorData", text);
        OpenCastle();
        EXPECT_TRUE(Logged("is not a record"));
        // The text is kept unchanged under a second key, so starting new does not lose it.
        EXPECT_EQ(Prefs::GetString("DiamondArmorData_corrupt"), text);
        EXPECT_EQ(States()[0], PartState::Available);
        EXPECT_EQ(castle->diamondArmorDailyADRemain, 2);
        EXPECT_EQ(forge->globalProgress, 0);
    }
}

TEST_F(Forge, AnAdvertisementTimeAheadOfTheClockCountsAsNow) {
    const std::string ahead = Now().AddDays(30).ToBinaryString();
    Prefs::SetString("DiamondArmorData", R"({"adRemain":0,"lastTimeUpdate":")" + ahead +
                                             R"(","globalProgress":0.0,"armorDatas":[)" + Entry("Helmet", "Available", 0, true) + "]}");
    OpenCastle();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 0);
    // Taken as it stands, a stamp 30 days ahead would keep the scroll closed for 31 days; counted
    // as now, it leaves one day, 86400 s.
    EXPECT_FLOAT_EQ(castle->adRemainTimer, 86400);
    EXPECT_EQ(forge->timer->text, "24 : 00 : 00");
    engine::Clock::SetUtcOverride(Now().AddSeconds(86401));
    Step();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 2) << "a day later the steps are back";
}

TEST_F(Forge, TheClockSetBackInsideAWindowNeverLengthensIt) {
    OpenCastle();
    Scroll();
    Scroll();
    engine::Clock::SetUtcOverride(Now().AddDays(-5));
    // The game has to see the earlier clock for a frame. Five days back would otherwise make the
    // wait six days, 518400 s, so the time to go is held to one day.
    Step();
    EXPECT_LE(castle->adRemainTimer, 86400);
    // Counted from the clock as set back, so the window ends a day later by the new time, not when
    // the old time comes round again.
    engine::Clock::SetUtcOverride(Now().AddSeconds(86401));
    Step();
    EXPECT_EQ(castle->diamondArmorDailyADRemain, 2);
}

TEST_F(Forge, AForgeWithoutPartsDoesNothing) {
    OpenCastle(0);
    // An empty list is reported in the log, and after that both kinds of step are refused: no
    // coins go, no advertisement is shown and no record is written.
    EXPECT_TRUE(Logged("lists no armour parts"));
    SetCoins(1000);
    forge->UseHammer();
    Scroll();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_FALSE(Prefs::HasKey("DiamondArmorData"));
}

TEST_F(Forge, WithoutAdvertisementsTheScrollIsNotShown) {
    Configs()->storeInfo.storeType = Store::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    // Makes sure the two settings really turn advertisements off; otherwise the hidden scroll
    // below would prove nothing.
    ASSERT_FALSE(Configs()->storeInfo.AdsIsOn());
    OpenCastle();
    EXPECT_FALSE(forge->aDObjects[0]->activeSelf());
}

TEST_F(Forge, KeyBSavesTheRecordOnlyInDeveloperMode) {
    OpenCastle();
    Press(engine::KeyCode::B);
    // No step has been made, so a record could only come from the key.
    EXPECT_FALSE(Prefs::HasKey("DiamondArmorData"));
    engine::Application::SetDevMode(true);
    Press(engine::KeyCode::B);
    EXPECT_TRUE(Prefs::HasKey("DiamondArmorData"));
}

// UpdateTimer is static and needs no castle. Seconds are cut, not rounded, so 59.5 shows 59; 3661
// is 3600 + 60 + 1; a full day shows 24 hours and does not wrap to zero; a negative time gives the
// short form without hours.
TEST(ForgeTimer, TheTimerTextShowsHoursMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {-1, "00 : 00"}, {0, "00 : 00 : 00"}, {59.5f, "00 : 00 : 59"}, {3661, "01 : 01 : 01"}, {86400, "24 : 00 : 00"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(UI_CrystalArmorPanel::UpdateTimer(s), text) << s;
}

}  // namespace
}  // namespace castle_test
