// The creatures' castle tutorials: the frog's and Olivia's first frames (slot, focus, tutorial
// coins, first panel, the bubble's collect button held back) and their next steps, Sofia's slot, and
// the knight's with the treasure chest.
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/time.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DailyTreasureChest.h"
#include "hub_castle_fixture.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "meta/castle/UISentences.h"
#include "services/ads/AdStandInSdk.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/CreatureCastleTutors.h"

using namespace engine;
using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

namespace {

class CastleTutorsTest : public hub::CastleTest {
protected:
    // The castle without the tutorials it places itself, so that only the test's own tutorial hears
    // the castle.
    void OpenCastle(const std::vector<hub::Record>& records) {
        hub::CastleTest::OpenCastle(records);
        for (auto* t : World::FindObjectsOfType<UI_FrogCastleTutor>()) Object::DestroyImmediate(t->gameObject());
        for (auto* t : World::FindObjectsOfType<UI_PrincessCastleTutor>()) Object::DestroyImmediate(t->gameObject());
        for (auto* t : World::FindObjectsOfType<UI_Princess2CastleTutor>()) Object::DestroyImmediate(t->gameObject());
        for (auto* t : World::FindObjectsOfType<UI_KnightChestCastleTutor>()) Object::DestroyImmediate(t->gameObject());
    }
    static TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
    static UI_Panel* Panel(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        return g->AddComponent<UI_Panel>();
    }
};

TEST_F(CastleTutorsTest, TheFrogTutorialStartsOnItsSlotAndEndsWhenItsHallPanelCloses) {
    OpenCastle(hub::NewGameRecords());
    Tutor()->SetSTATE(TYPE::Frog, STATE::NeedShow);
    GameObject* g = GameObject::Create("FrogTutor");
    auto* tutor = g->AddComponent<UI_FrogCastleTutor>();
    tutor->FrogSayPanel1 = Panel("FrogSayPanel1");
    tutor->FrogSayPanel_2 = Panel("FrogSayPanel_2");
    tutor->FrogSayPanel_3 = Panel("FrogSayPanel_3");
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Frog), STATE::InProgress);
    ASSERT_NE(tutor->frog.get(), nullptr);
    EXPECT_TRUE(tutor->FrogSayPanel1->gameObject()->activeSelf());
    Princess* first = castle->allActivePrincesses.front().get();
    EXPECT_FALSE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
    tutor->EnableCoinButton();
    EXPECT_TRUE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
    EXPECT_GT(RewardManager::CheckCoinReward("Frog0"), 0) << "the tutorial's coins";

    Princess::CompleteRewardEvent.Invoke(tutor->frog.get());
    EXPECT_TRUE(tutor->FrogSayPanel_2->gameObject()->activeSelf());
    UI_Panel::Deactivate.Invoke("FrogHallPanel");
    EXPECT_TRUE(tutor->FrogSayPanel_3->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Frog), STATE::Done);
}

TEST_F(CastleTutorsTest, TheFrogAnswersAPurchaseInAHallOnlyWhileItsTutorialRuns) {
    OpenCastle(hub::NewGameRecords());
    auto place = [] {
        auto* tutor = GameObject::Create("FrogTutor")->AddComponent<UI_FrogCastleTutor>();
        tutor->FrogSayPanel1 = Panel("FrogSayPanel1");
        tutor->UpgradeFocus4Panel = Panel("UpgradeFocus4Panel");
        tutor->ClosePanel = Panel("ClosePanel");
        return tutor;
    };
    auto open = [](const engine::Ref<UI_Panel>& p) { return p->gameObject()->activeSelf(); };
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
    UI_FrogCastleTutor* idle = place();  // its slot is not due: it never starts
    Step();
    idle->Show_UpgradeFocus4Panel_or_ClosePanel();
    EXPECT_FALSE(open(idle->UpgradeFocus4Panel));
    EXPECT_FALSE(open(idle->ClosePanel));
    Object::DestroyImmediate(idle->gameObject());

    Tutor()->SetSTATE(TYPE::Frog, STATE::NeedShow);
    UI_FrogCastleTutor* tutor = place();
    Step();
    ASSERT_EQ(Tutor()->GetSTATE(TYPE::Frog), STATE::InProgress);
    tutor->Show_UpgradeFocus4Panel_or_ClosePanel();
    EXPECT_TRUE(open(tutor->UpgradeFocus4Panel)) << "with advertisements: the video that builds faster";
    EXPECT_FALSE(open(tutor->ClosePanel));
    CastleUpgradeController::UpgradeFloorDoneEvent.Invoke();
    EXPECT_FALSE(open(tutor->UpgradeFocus4Panel));

    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    tutor->Show_UpgradeFocus4Panel_or_ClosePanel();
    EXPECT_FALSE(open(tutor->UpgradeFocus4Panel));
    EXPECT_TRUE(open(tutor->ClosePanel)) << "without: the way out of the hall";
    tutor->FrogHallPanel_Hided();
    EXPECT_FALSE(open(tutor->ClosePanel));
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
    AdStandInSdk::instance().settings.adsEnabled = true;
}

TEST_F(CastleTutorsTest, OliviasTutorialNeedsTwoCreaturesAndSofiasOnlyMovesItsSlot) {
    OpenCastle({{"Frog0", 1, 2}});
    Tutor()->SetSTATE(TYPE::Olivia, STATE::NeedShow);
    Tutor()->SetSTATE(TYPE::Sofi, STATE::NeedShow);
    auto* olivia = GameObject::Create("OliviaTutor")->AddComponent<UI_PrincessCastleTutor>();
    GameObject::Create("SofiaTutor")->AddComponent<UI_Princess2CastleTutor>();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Olivia), STATE::NeedShow);
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Sofi), STATE::NeedShow);
    Object::DestroyImmediate(olivia->gameObject());

    OpenCastle(hub::NewGameRecords());
    Tutor()->SetSTATE(TYPE::Olivia, STATE::NeedShow);
    Tutor()->SetSTATE(TYPE::Sofi, STATE::NeedShow);
    auto* tutor = GameObject::Create("OliviaTutor")->AddComponent<UI_PrincessCastleTutor>();
    tutor->PrincessPanel1 = Panel("PrincessPanel1");
    tutor->PrincessPanel3 = Panel("PrincessPanel3");
    GameObject::Create("SofiaTutor")->AddComponent<UI_Princess2CastleTutor>();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Olivia), STATE::InProgress);
    EXPECT_EQ(tutor->princess.get(), Creature("Princess1[Olivia]"));
    EXPECT_TRUE(tutor->PrincessPanel1->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Sofi), STATE::InProgress);
    UI_Panel::Deactivate.Invoke("OliviaHallPanel");
    EXPECT_TRUE(tutor->PrincessPanel3->gameObject()->activeSelf());
}

TEST_F(CastleTutorsTest, AFrogThatHasJustJoinedIsPlacedInItsHallForTheTutorial) {
    // Olivia alone: the frog's record is made by the tutorial itself, and the frog placed at once,
    // with Olivia's new bubble still holding back its collect button.
    OpenCastle({{"Princess0", 0, 0, 3}});
    Tutor()->SetSTATE(TYPE::Frog, STATE::NeedShow);
    auto* tutor = GameObject::Create("FrogTutor")->AddComponent<UI_FrogCastleTutor>();
    tutor->FrogSayPanel1 = Panel("FrogSayPanel1");
    Step();
    ASSERT_NE(tutor->frog.get(), nullptr);
    EXPECT_EQ(tutor->frog->princessType, Princess::EPrincessType::Frog);
    ASSERT_EQ(castle->allActivePrincesses.size(), 2u);
    Princess* first = castle->allActivePrincesses.front().get();
    EXPECT_EQ(first->princessType, Princess::EPrincessType::Princess);
    ASSERT_NE(first->uiSentencesHolder.get(), nullptr);
    ASSERT_NE(tutor->frog->uiSentencesHolder.get(), nullptr) << "the frog's own bubble";
    EXPECT_FALSE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
    EXPECT_EQ(RewardManager::CheckCoinReward(tutor->frog->princessName), 5);
    EXPECT_EQ(RewardManager::CheckCoinReward("Princess0"), 8);
    EXPECT_TRUE(tutor->FrogSayPanel1->gameObject()->activeSelf());
    tutor->EnableCoinButton();
    EXPECT_TRUE(first->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget);
}

TEST_F(CastleTutorsTest, TwoTutorialsDueOnOneVisitShowOneAfterTheOther) {
    // The frog's and the knight's both due: the frog's words show, the knight's wait (slot still due)
    // for the next visit, which shows them.
    OpenCastle({{"Princess0", 0, 0}});
    Tutor()->SetSTATE(TYPE::Frog, STATE::NeedShow);
    Tutor()->SetSTATE(TYPE::Knight, STATE::NeedShow);
    auto* frog = GameObject::Create("FrogTutor")->AddComponent<UI_FrogCastleTutor>();
    frog->FrogSayPanel1 = Panel("FrogSayPanel1");
    auto* knight = GameObject::Create("KnightChestTutor")->AddComponent<UI_KnightChestCastleTutor>();
    knight->KnightPanel1 = Panel("KnightPanel1");
    Steps(2);
    EXPECT_TRUE(frog->FrogSayPanel1->gameObject()->activeSelf());
    EXPECT_FALSE(knight->KnightPanel1->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Knight), STATE::NeedShow);

    // The castle left: its tutorials go with it. The next visit's own knight tutorial shows.
    Object::DestroyImmediate(frog->gameObject());
    Object::DestroyImmediate(knight->gameObject());
    hub::CastleTest::OpenCastle({{"Princess0", 0, 0}, {"Frog1", 1, 2}});
    Steps(2);
    auto placed = World::FindObjectsOfType<UI_KnightChestCastleTutor>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed.front()->KnightPanel1->gameObject()->activeSelf());
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Knight), STATE::InProgress);
}

class KnightChestTutorTest : public CastleTutorsTest {
protected:
    void Place() {
        tutor = GameObject::Create("KnightChestTutor")->AddComponent<UI_KnightChestCastleTutor>();
        tutor->KnightPanel1 = Panel("KnightPanel1");
        tutor->UpgradeFocusPanel = Panel("UpgradeFocusPanel");
        tutor->UpgradeFocusPanel_2 = Panel("UpgradeFocusPanel_2");
        tutor->UpgradeFocusPanel_3 = Panel("UpgradeFocusPanel_3");
        tutor->ChestFocusPanel = Panel("ChestFocusPanel");
        tutor->PlayButtonArrow = Panel("PlayButtonArrow");
    }
    static bool Open(const engine::Ref<UI_Panel>& p) { return p->gameObject()->activeSelf(); }
    void TearDown() override {
        Time::timeScale = 1;
        CastleTutorsTest::TearDown();
    }
    UI_KnightChestCastleTutor* tutor = nullptr;
};

TEST_F(KnightChestTutorTest, StartsOnItsSlotAtTheEndOfTheFirstFrameOnly) {
    OpenCastle(hub::NewGameRecords());
    Place();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Knight), STATE::NotShown);
    EXPECT_FALSE(Open(tutor->KnightPanel1));
    // The hall panels' buttons call on it at every press: a tutorial that did not start stays quiet.
    tutor->Activate_UpgradeFocusPanel_2();
    tutor->Activate_UpgradeFocusPanel_3();
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel_2));
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel_3));

    Tutor()->SetSTATE(TYPE::Knight, STATE::NeedShow);
    Place();
    Step();
    EXPECT_EQ(Tutor()->GetSTATE(TYPE::Knight), STATE::InProgress);
    EXPECT_TRUE(Open(tutor->KnightPanel1));
    // The video that builds faster is pointed at only where the store shows advertisements.
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::CHINA;
    AdStandInSdk::instance().settings.adsEnabled = false;
    tutor->Activate_UpgradeFocusPanel_2();
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel_2));
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
    AdStandInSdk::instance().settings.adsEnabled = true;
    tutor->Activate_UpgradeFocusPanel_2();
    EXPECT_TRUE(Open(tutor->UpgradeFocusPanel_2));
    tutor->UpgradeFocusPanel->Show();
    UI_Panel::Activate.Invoke("OliviaHallPanel");
    Steps(20);
    EXPECT_TRUE(Open(tutor->UpgradeFocusPanel));
    UI_Panel::Activate.Invoke("KnightHallPanel");
    Steps(20);
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel));
}

TEST_F(KnightChestTutorTest, TheBoughtChestIsPointedAtForTwoRealSecondsThenItsCloseShowsTheWayBack) {
    OpenCastle(hub::NewGameRecords());
    Tutor()->SetSTATE(TYPE::Knight, STATE::NeedShow);
    Place();
    Step();
    tutor->Activate_UpgradeFocusPanel_3();
    EXPECT_TRUE(Open(tutor->UpgradeFocusPanel_3));

    // A chest closing or tapped before the purchase leads nowhere.
    DailyTreasureChest::OnDailyChestClick.Invoke();
    DailyTreasureChest::OnDailyChestClose.Invoke();
    EXPECT_FALSE(tutor->ChestClicked);
    EXPECT_FALSE(Open(tutor->PlayButtonArrow));

    // Game time stopped: the focus still goes after 2 s of real time.
    Time::timeScale = 0;
    CastleUpgradeController::OnADChestBought.Invoke();
    EXPECT_TRUE(tutor->ChestBoughted);
    Steps(2);
    EXPECT_TRUE(Open(tutor->ChestFocusPanel));
    Steps(100);  // 1.67 s
    EXPECT_TRUE(Open(tutor->ChestFocusPanel));
    Steps(40);
    EXPECT_FALSE(Open(tutor->ChestFocusPanel));
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel_3));
    Time::timeScale = 1;
    tutor->Activate_UpgradeFocusPanel_3();
    EXPECT_FALSE(Open(tutor->UpgradeFocusPanel_3)) << "the chest is bought already";

    DailyTreasureChest::OnDailyChestClick.Invoke();
    EXPECT_TRUE(tutor->ChestClicked);
    DailyTreasureChest::OnDailyChestClose.Invoke();
    EXPECT_TRUE(Open(tutor->PlayButtonArrow));
}

}  // namespace
