// The castle tutorials as placed in the castle: each step's panel drawn over the castle, walked
// through by the player's own taps (a screenshot of each step in screenshots/), and the collect
// button each tutorial holds back released by its first panel.
#include "../meta/hub_castle_fixture.h"
#include "core/rig/CoreSingleton.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "meta/castle/DailyTreasureChest.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/UISentences.h"
#include "core/economy/ResourcesController.h"
#include "ui/TutorController.h"
#include "ui/UI_GetPanelContainer.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/CreatureCastleTutors.h"
#include "ui_rig.h"

using namespace engine;
using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

namespace {

class CastleTutorScreens : public ui_rig::UiRigTest {
protected:
    // The castle opened on these records with the tutorial slot due.
    void OpenCastle(const std::vector<hub::Record>& records, TYPE due) {
        Boot();
        hub::SeedRecords(records);
        CoreSingleton<TutorController>::Get()->SetSTATE(due, STATE::NeedShow);
        Random::Global().Seed(7);
        OpenLevel("Castle");
        castle = CastleController::Get();
        ASSERT_NE(castle, nullptr);
    }
    template <class T>
    static T* Placed() {
        auto all = World::FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    static bool TakesTouches(Princess* p) { return p->uiSentencesHolder->addCoinsBtn->targetGraphic->raycastTarget; }
    static int Wallet() { return CoreSingleton<ResourcesController>::Get()->GetResource(ResourcesController::ResourceType::COIN); }
    // The panel's own button that goes on.
    void PressOk(const engine::Ref<UI_Panel>& panel) { Tap(Child(panel->gameObject(), "Ok")); }
    // Presses a creature's collect button and runs until the collection is complete.
    void Collect(Princess* p) {
        bool completed = false;
        const auto token = Princess::CompleteRewardEvent.Add([&](Princess* done) { completed = completed || done == p; });
        Tap(p->uiSentencesHolder->addCoinsBtn->gameObject());
        const bool held = StepUntil([&] { return completed; }, 600);
        Princess::CompleteRewardEvent.Remove(token);
        ASSERT_TRUE(held) << p->princessName << "'s collection";
    }
    CastleController* castle = nullptr;
};

TEST_F(CastleTutorScreens, TheFrogJoinsAndShowsHowToCollectAndUpgrade) {
    OpenCastle({{"Princess0", 0, 0, 3}}, TYPE::Frog);
    auto* tutor = Placed<UI_FrogCastleTutor>();
    ASSERT_NE(tutor, nullptr);
    ASSERT_NE(tutor->frog.get(), nullptr);
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->FrogSayPanel1));
    Princess* olivia = castle->allActivePrincesses.front().get();
    EXPECT_FALSE(TakesTouches(olivia));
    SaveShot("castle_tutor_frog_1_hello.png");
    ExpectLabelsReadable("the castle under the frog's first words");

    PressOk(tutor->FrogSayPanel1);
    Run(0.6f);
    EXPECT_FALSE(PanelOpen(tutor->FrogSayPanel1));
    EXPECT_TRUE(TakesTouches(olivia)) << "the first panel gives Olivia's collect button back";
    ASSERT_TRUE(PanelOpen(tutor->FrogFocusPanel));
    SaveShot("castle_tutor_frog_2_focus.png");

    Princess* frog = tutor->frog.get();
    const int before = Wallet();
    Collect(frog);
    EXPECT_EQ(Wallet(), before + 5);
    Run(0.6f);
    EXPECT_FALSE(PanelOpen(tutor->FrogFocusPanel));
    ASSERT_TRUE(PanelOpen(tutor->FrogSayPanel_2));
    SaveShot("castle_tutor_frog_3_upgrade_words.png");

    PressOk(tutor->FrogSayPanel_2);
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->UpgradeFocus3Panel));
    SaveShot("castle_tutor_frog_4_upgrade_focus.png");

    // The frame's hall opens from its button; a purchase there (no advertisements in this store)
    // asks to close the hall, and its close button takes the ask away.
    AdsOff();
    auto* upgrades = World::FindObjectOfType<CastleUpgradeController>();
    ASSERT_NE(upgrades, nullptr);
    auto hallPanel = [&](int floor) { return upgrades->floors[floor].hallPanel->gameObject()->GetComponent<UI_Panel>(); };
    UI_Panel* knightHall = hallPanel(0);
    // The frog's joining popup came up over the castle meanwhile: the player takes it first.
    auto* got = World::FindObjectOfType<UI_GetPanelContainer>();
    ASSERT_NE(got, nullptr);
    ASSERT_TRUE(got->UI_GetPanel->activeInHierarchy());
    Tap(Child(got->UI_GetPanel.get(), "Ok"));
    Run(0.6f);
    Tap(Child(Child(GameObject::Find("HallButtons"), "Hall0"), "Upgrade"));
    Run(0.6f);
    ASSERT_TRUE(knightHall->gameObject()->activeSelf());
    EXPECT_FALSE(PanelOpen(tutor->UpgradeFocus3Panel));
    upgrades->floors[0].hallPanel->ItemPressed(2);  // the armchair
    Run(0.2f);
    Tap(Child(knightHall->gameObject(), "Buy"));
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->ClosePanel));
    EXPECT_FALSE(PanelOpen(tutor->UpgradeFocus4Panel));
    SaveShot("castle_tutor_frog_5_close_hall.png");
    Tap(Child(knightHall->gameObject(), "Close"));
    Run(0.6f);
    EXPECT_FALSE(knightHall->gameObject()->activeSelf());
    EXPECT_FALSE(PanelOpen(tutor->ClosePanel));
    EXPECT_FALSE(PanelOpen(tutor->FrogSayPanel_3)) << "the knight's hall is not the frog's";

    // The frog's own hall, once closed by its button, ends the tutorial with the frog's last words;
    // closing it again says nothing more.
    UI_Panel* frogHall = hallPanel(3);
    for (int closing = 0; closing < 2; ++closing) {
        frogHall->Show();
        Run(0.6f);
        Tap(Child(frogHall->gameObject(), "Close"));
        Run(0.6f);
        ASSERT_FALSE(frogHall->gameObject()->activeSelf());
        if (closing == 0) {
            ASSERT_TRUE(PanelOpen(tutor->FrogSayPanel_3));
            EXPECT_EQ(CoreSingleton<TutorController>::Get()->GetSTATE(TYPE::Frog), STATE::Done);
            SaveShot("castle_tutor_frog_6_done.png");
            PressOk(tutor->FrogSayPanel_3);
            Run(0.6f);
        }
        EXPECT_FALSE(PanelOpen(tutor->FrogSayPanel_3)) << "closing " << closing;
    }
}

TEST_F(CastleTutorScreens, OliviaShowsHerCoinsAndHerHall) {
    OpenCastle({{"Frog0", 1, 2, 2}, {"Princess1", 0, 0, 2}}, TYPE::Olivia);
    auto* tutor = Placed<UI_PrincessCastleTutor>();
    ASSERT_NE(tutor, nullptr);
    ASSERT_NE(tutor->princess.get(), nullptr);
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->PrincessPanel1));
    Princess* second = castle->allActivePrincesses[1].get();
    EXPECT_FALSE(TakesTouches(second));
    SaveShot("castle_tutor_olivia_1_hello.png");

    PressOk(tutor->PrincessPanel1);
    Run(0.6f);
    EXPECT_TRUE(TakesTouches(second));
    ASSERT_TRUE(PanelOpen(tutor->PrincessFocusPanel));
    SaveShot("castle_tutor_olivia_2_focus.png");

    Collect(tutor->princess.get());
    Run(0.6f);
    EXPECT_FALSE(PanelOpen(tutor->PrincessFocusPanel));
    ASSERT_TRUE(PanelOpen(tutor->DressFocusPanel)) << "her ring gives way to the frame on her hall";
    SaveShot("castle_tutor_olivia_3_hall_focus.png");

    UI_Panel::Activate.Invoke("OliviaHallPanel");
    UI_Panel::Deactivate.Invoke("OliviaHallPanel");
    Run(0.6f);
    EXPECT_FALSE(PanelOpen(tutor->DressFocusPanel));
    ASSERT_TRUE(PanelOpen(tutor->PrincessPanel3));
    SaveShot("castle_tutor_olivia_4_done.png");
}

TEST_F(CastleTutorScreens, TheKnightLeadsToTheChestAndBackToTheLevels) {
    Prefs::SetInt("PrincessTutorState", 1);  // the daily chest stands in the knight's hall
    OpenCastle({{"Princess0", 0, 0}}, TYPE::Knight);
    auto* tutor = Placed<UI_KnightChestCastleTutor>();
    ASSERT_NE(tutor, nullptr);
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->KnightPanel1));
    EXPECT_EQ(CoreSingleton<TutorController>::Get()->GetSTATE(TYPE::Knight), STATE::InProgress);
    SaveShot("castle_tutor_knight_1_hello.png");

    PressOk(tutor->KnightPanel1);
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->UpgradeFocusPanel));
    SaveShot("castle_tutor_knight_2_hall_focus.png");
    // Its press opens the knight's hall, and the words there point at the treasure chest.
    Tap(Child(Child(GameObject::Find("HallButtons"), "Hall0"), "Upgrade"));
    Run(0.6f);
    EXPECT_FALSE(PanelOpen(tutor->UpgradeFocusPanel));
    ASSERT_TRUE(PanelOpen(tutor->UpgradeFocusPanel_3));
    SaveShot("castle_tutor_knight_3_buy_chest.png");
    CastleUpgradeController::OnADChestBought.Invoke();
    Run(0.5f);
    ASSERT_TRUE(PanelOpen(tutor->ChestFocusPanel));
    EXPECT_FALSE(PanelOpen(tutor->UpgradeFocusPanel_3));
    SaveShot("castle_tutor_knight_4_chest_focus.png");
    DailyTreasureChest::OnDailyChestClick.Invoke();
    DailyTreasureChest::OnDailyChestClose.Invoke();
    Run(0.6f);
    ASSERT_TRUE(PanelOpen(tutor->PlayButtonArrow));
    SaveShot("castle_tutor_knight_5_back_to_levels.png");
}

TEST_F(CastleTutorScreens, TheDailyChestCountsDownOnItsBubbleWhileItFills) {
    // Once Olivia's first words are behind the player the chest stands in the knight's hall; its
    // treasure taken, it starts filling again.
    Prefs::SetInt("PrincessTutorState", 1);
    OpenCastle({{"Princess0", 0, 0}}, TYPE::Hint);
    Rewards()->RestartDailyReward();
    DailyTreasureChest* chest = castle->dailyTreasure.get();
    ASSERT_NE(chest, nullptr);
    chest->PlayClose();
    Run(1.2f);
    ASSERT_TRUE(chest->gameObject()->activeInHierarchy());
    ASSERT_NE(chest->timerText.get(), nullptr);
    EXPECT_TRUE(chest->timerText->gameObject()->activeInHierarchy());
    const std::string shown = chest->timerText->text;
    ASSERT_EQ(shown.size(), 8u) << shown;
    EXPECT_EQ(shown.substr(0, 3), "23:") << shown;
    SaveShot("castle_hub_daily_chest_countdown.png");
    Run(1.0f);
    EXPECT_NE(chest->timerText->text, shown) << "the countdown runs";
}

}  // namespace
