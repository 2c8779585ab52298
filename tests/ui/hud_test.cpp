// The level HUD canvas of the shipped level scenes: the goal sentence, the level number and the
// buttons shown at game start, the game-over panel table, the win-streak offer, the panel shown while
// a rewarded advertisement is not ready, the start countdown, flying coins, and the debug buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device/SettingsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/widgets/canvas.h"
#include "mechanics/Chest.h"
#include "meta/Princess.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "ui/TutorController.h"
#include "ui/UI_GetPanelContainer.h"
#include "ui/hud/UIAdNotReady.h"
#include "ui/hud/UI_FlyCoin_Container.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

using Condition = WinLooseCondition::Condition;
using engine::GameObject;

namespace {

// Fixture for the level canvas on top of the shared UI rig. A test opens a scene first, takes the
// canvas from Hud(), drives it by events, direct calls or taps, steps frames and then reads texts
// and panel activity. Hud() is asked again after a scene change, because the pointer belongs to
// the canvas of the scene it was taken from.
class HudCanvas : public ui_rig::UiRigTest {
protected:
    // An unset reference counts as not active, so a check for false also passes when the panel is
    // missing. Activity includes the parents: a panel that is on under a hidden parent reads as
    // false.
    static bool Active(const engine::Ref<UI_Panel>& p) { return p && p->gameObject()->activeInHierarchy(); }
    // The marker stands in for a missing text, so a comparison fails with a readable message
    // instead of dereferencing null.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("<none>"); }
};

TEST_F(HudCanvas, GoalSentenceOfTheFirstWinEntry) {
    OpenLevel("Level_001");
    UI_GameCanvas* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(TextOf(hud->ObjetivePanel_ObjectiveText), "COLLECT THE GOLD");

    struct Case {
        Condition condition;
        int quantity;
        bool chest;
        std::string sentence;
    };
    // A quantity of 3 is written into the plural sentence, while 1 and 0 both give the singular
    // one. A chest in the scene changes the gold sentence although the table stays the same. The
    // last row takes a condition with no goal sentence, which yields the fallback text and a log
    // line.
    const Case cases[] = {
        {Condition::PLAYER_GET_GOLD, 1, false, "COLLECT THE GOLD"},
        {Condition::PLAYER_GET_GOLD, 1, true, "GET THE TREASURE"},
        {Condition::ENEMY_DIES, 3, false, "KILL 3 ENEMIES"},
        {Condition::ENEMY_DIES, 1, false, "KILL THE ENEMY"},
        {Condition::ENEMY_DIES, 0, false, "KILL THE ENEMY"},
        {Condition::PRINCESS_SAVED, 1, false, "SAVE THE PRINCESS"},
        {Condition::POINT_REACHED, 1, false, "ESCAPE"},
        {Condition::PLAYER_STUCK, 1, false, "Unexpected as a goal, or not described yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        GameObject* chest = nullptr;
        if (c.chest) chest = GameObject::Create("Chest"), chest->AddComponent<Chest>();
        // The second entry is there to be ignored: if it decided the goal, the rows before the
        // last two would read "ESCAPE" as well.
        WinLooseCondition::Table table{{c.condition, c.quantity, 0, ""}, {Condition::POINT_REACHED, 1, 0, ""}};
        // Capture starts before the call, because the check after it also requires that rows with
        // a known sentence log nothing.
        engine::Log::StartCapture();
        EXPECT_EQ(hud->GetLevelGoal(&table), c.sentence);
        EXPECT_EQ(Logged("describe in there"), c.condition == Condition::PLAYER_STUCK);
        // Removed at once, because no frame is stepped between rows and the following rows expect
        // a scene without a chest.
        if (chest) engine::Object::DestroyImmediate(chest);
    }
    // The entry's own text beats the composed sentence, which for two enemies would have been
    // "KILL 2 ENEMIES".
    WinLooseCondition::Table overridden{{Condition::ENEMY_DIES, 2, 0, "DEFEAT THE OGRE"}};
    EXPECT_EQ(hud->GetLevelGoal(&overridden), "DEFEAT THE OGRE");
    WinLooseCondition::Table empty;
    EXPECT_EQ(hud->GetLevelGoal(&empty), "");
    EXPECT_EQ(hud->GetLevelGoal(nullptr), "");
    // The canvas's override ranks above the table entry's text: the same table gave "DEFEAT THE
    // OGRE" a moment ago. It is set last because it would hide the results of the checks above.
    hud->goalOverrideString = "FIND THE KEY";
    EXPECT_EQ(hud->GetLevelGoal(&overridden), "FIND THE KEY");
}

TEST_F(HudCanvas, LevelNumberChapterAndTheButtonsShownAtGameStart) {
    int starts = 0;
    // Added before the level opens, since the start event is raised while OpenLevel runs; a later
    // listener would count zero.
    EventsController::OnGameStart.Add([&] { ++starts; });
    OpenLevel("Level_007");
    UI_GameCanvas* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(starts, 1);
    // The escapes are the UTF-8 bytes of an em dash. The space after each dash also ends the hex
    // escape, which would otherwise take in a following digit. The number comes without padding:
    // Level_007 gives 7.
    EXPECT_EQ(TextOf(hud->startLevelText), "\xE2\x80\x94 7 \xE2\x80\x94");
    EXPECT_EQ(TextOf(hud->chapterText), "Green Forest");
    EXPECT_TRUE(Active(hud->skipButton));
    EXPECT_TRUE(Active(hud->reloadButton));
    EXPECT_TRUE(Active(hud->levelNumber));

    // A princess's level has no skip; a rats level neither skip nor restart, but its number.
    struct Case {
        const char* scene;
        bool princess;
        bool skip, reload;
    };
    for (const Case& c : {Case{"Level_002", true, false, true}, Case{"Level_Rats_01", false, false, false}}) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        // The princess is added between opening the scene and the first step here, so she exists
        // before the frame whose buttons are checked.
        if (c.princess) GameObject::Create("Princess")->AddComponent<Princess>();
        Step();
        EXPECT_EQ(Active(Hud()->skipButton), c.skip);
        EXPECT_EQ(Active(Hud()->reloadButton), c.reload);
        EXPECT_TRUE(Active(Hud()->levelNumber));
    }
}

TEST_F(HudCanvas, InTheCastleTheNumberIsZeroAndNoGameStarts) {
    Open("Castle");
    int starts = 0;
    // The listener is added after the scene is open and before the canvas is created, so a start
    // caused by the canvas would be counted.
    EventsController::OnGameStart.Add([&] { ++starts; });
    // The canvas is created from its template here, which checks how it starts up outside a level.
    GameObject* canvas = engine::Instantiate(engine::TemplateRef{"UI/GameCanvas"});
    ASSERT_NE(canvas, nullptr);
    Step();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(TextOf(Hud()->startLevelText), "\xE2\x80\x94 0 \xE2\x80\x94");
    EXPECT_FALSE(Hud()->StartPanel->activeSelf());
    EXPECT_FALSE(Active(Hud()->skipButton));
}

TEST_F(HudCanvas, ACreatedCanvasEndsTheTutorialsInProgressButTheHint) {
    // The tutorial states must be set before a level opens, because the canvas changes them as it
    // is created. Booting first makes the controller available.
    Boot();
    TutorController* tutor = CoreSingleton<TutorController>::Get();
    using T = TutorController::TYPE;
    using S = TutorController::STATE;
    for (T t : {T::Knight, T::Frog, T::Olivia, T::DoubleReward, T::Rats, T::Sofi, T::Hint}) tutor->SetSTATE(t, S::InProgress);
    // Frog is moved back from InProgress to show that a tutorial which is due but not running
    // keeps its state when the canvas appears.
    tutor->SetSTATE(T::Frog, S::NeedShow);
    OpenLevel("Level_001");
    EXPECT_EQ(tutor->GetSTATE(T::Knight), S::Done);
    EXPECT_EQ(tutor->GetSTATE(T::Rats), S::Done);
    EXPECT_EQ(tutor->GetSTATE(T::Frog), S::NeedShow);
    EXPECT_EQ(tutor->GetSTATE(T::Hint), S::InProgress);
    // The value 9 is none of the seven types set above, and a type without a stored state reads as
    // NotShown.
    EXPECT_EQ(tutor->GetSTATE(static_cast<T>(9)), S::NotShown);
}

TEST_F(HudCanvas, GameOverPanelRowsApplyByModeAndWaitForTheGotItemPopup) {
    OpenLevel("Level_001");
    UI_GameCanvas* hud = Hud();
    // Builds a closed panel, so that an active object later can only mean that a table row opened
    // it.
    auto panel = [](const char* name) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        return g->AddComponent<UI_Panel>();
    };
    UI_Panel *castle = panel("CastleRow"), *dungeon = panel("DungeonRow"), *any = panel("AnyRow"), *byCondition = panel("ConditionRow");
    using A = UI_GameCanvas;
    // The first field chooses what a row is matched against. The three GameEvent rows carry
    // PLAYER_DIE, yet Dungeon and Eny still open when the condition is GOLD_MELTED, because the
    // ending is a loss. The Condition row carries Win and opens on that same loss, because its
    // condition matches. Castle and Dungeon rows also need their mode, whereas Eny rows apply in
    // both.
    hud->panelActivators = {
        {A::ArgType::GameEvent, Condition::PLAYER_DIE, Core::EGameEvent::Loose, A::Mode::Castle, A::Activation::Activate, castle},
        {A::ArgType::GameEvent, Condition::PLAYER_DIE, Core::EGameEvent::Loose, A::Mode::Dungeon, A::Activation::Activate, dungeon},
        {A::ArgType::GameEvent, Condition::PLAYER_DIE, Core::EGameEvent::Loose, A::Mode::Eny, A::Activation::Activate, any},
        {A::ArgType::Condition, Condition::GOLD_MELTED, Core::EGameEvent::Win, A::Mode::Eny, A::Activation::Activate, byCondition},
    };
    struct Case {
        bool dungeonOn;
        Condition condition;
        bool castle, dungeon, any, byCondition;
    };
    for (const Case& c : {Case{false, Condition::PLAYER_DIE, true, false, true, false}, Case{true, Condition::GOLD_MELTED, false, true, true, true}}) {
        // The panels are shared by both cases, so they are closed again before each; otherwise the
        // first case's panels would still be open in the second.
        for (UI_Panel* p : {castle, dungeon, any, byCondition}) p->gameObject()->SetActive(false);
        SettingsController::dungeonOn = c.dungeonOn;
        // The popup flag is raised before the game over and held for three frames. Lowering it
        // must open the panels within one frame, which shows that the request was kept and not
        // dropped.
        UI_GetPanelContainer::getItemShow = true;
        hud->OnGameOver(c.condition, Core::EGameEvent::Loose);
        Steps(3);
        EXPECT_FALSE(any->gameObject()->activeSelf()) << "no panel opens while the popup shows";
        UI_GetPanelContainer::getItemShow = false;
        Step();
        EXPECT_EQ(castle->gameObject()->activeSelf(), c.castle);
        EXPECT_EQ(dungeon->gameObject()->activeSelf(), c.dungeon);
        EXPECT_EQ(any->gameObject()->activeSelf(), c.any);
        EXPECT_EQ(byCondition->gameObject()->activeSelf(), c.byCondition);
    }
    // The mode is static and outlives the scene, so it is put back for whatever runs next.
    SettingsController::dungeonOn = false;
}

TEST_F(HudCanvas, ShippedTableOpensTheResultOnAWinAndTheLosePanelWithItsPhraseOnALoss) {
    OpenLevel("Level_001");
    // Raised through the event and not by calling the canvas, so its subscription is tested along
    // with the table from the scene.
    EventsController::OnGameOver.Invoke(Condition::GOLD_MELTED, Core::EGameEvent::Loose);
    Step();
    EXPECT_TRUE(HudChild("LosePanel")->activeInHierarchy());
    EXPECT_FALSE(HudChild("WinPanel")->activeInHierarchy());
    EXPECT_EQ(HudChild("Phrase")->GetComponent<engine::Text>()->text, "The gold has melted away!");
    // The HUD controls are read after half a second, unlike the panels, which must be right after
    // one frame.
    Run(0.5f);
    EXPECT_FALSE(Active(Hud()->skipButton));
    EXPECT_FALSE(Active(Hud()->levelNumber));

    // The win needs a fresh level, because the first one has already ended in a loss and shows its
    // lose panel.
    OpenLevel("Level_002");
    Hud()->Dev_WinEvent();
    Step();
    EXPECT_TRUE(HudChild("WinPanel")->activeInHierarchy());
    EXPECT_FALSE(HudChild("LosePanel")->activeInHierarchy());
}

TEST_F(HudCanvas, WinStreakOfferAfterALossAtTheMaximum) {
    struct Case {
        const char* name;
        int multiplier;
        Core::EGameEvent ending;
        bool adsOn;
        bool offerShown;
        int multiplierAfter;
    };
    // The maximum here is 4. A loss at 3 and a win at 4 leave the multiplier alone. A loss at 4
    // keeps it while the offer is open, but without advertisements there is nothing to offer and
    // it falls to 1 straight away.
    const Case cases[] = {
        {"loss below the maximum", 3, Core::EGameEvent::Loose, true, false, 3},
        {"a win", 4, Core::EGameEvent::Win, true, false, 4},
        {"loss at the maximum", 4, Core::EGameEvent::Loose, true, true, 4},
        {"loss at the maximum, no advertisements", 4, Core::EGameEvent::Loose, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLevel("Level_001");
        if (!c.adsOn) AdsOff();
        Rewards()->curRewardMultiply = c.multiplier;
        Hud()->OnGameOver(Condition::PLAYER_DIE, c.ending);
        // Brackets a delay of one second: nothing is open at 0.95 s, and at 1.05 s the outcome
        // must be settled.
        Run(0.95f);
        EXPECT_FALSE(Active(Hud()->saveWinStreakPanel));
        Run(0.1f);
        EXPECT_EQ(Active(Hud()->saveWinStreakPanel), c.offerShown);
        EXPECT_EQ(Rewards()->curRewardMultiply, c.multiplierAfter);
        // Store type and advertisements are set again after each row, since the part below needs a
        // working rewarded advertisement.
        GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
        ads->enabled = true;
    }

    // Keeping it: a watched advertisement sets the maximum and closes the offer; a failed one leaves it.
    OpenLevel("Level_001");
    Rewards()->curRewardMultiply = 4;
    Hud()->OnGameOver(Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    Run(1.1f);
    ASSERT_TRUE(Active(Hud()->saveWinStreakPanel));
    ads->rewardedReady = true;
    ads->rewardedResult = AdAdapter::RewardedResult::Dismissed;
    Tap(Child(Hud()->saveWinStreakPanel->gameObject(), "Keep"));
    EXPECT_TRUE(Active(Hud()->saveWinStreakPanel));
    ads->rewardedResult = AdAdapter::RewardedResult::Watched;
    // Lowered by hand before the watched advertisement, so that the 4 expected below can only come
    // from the reward.
    Rewards()->curRewardMultiply = 1;
    Tap(Child(Hud()->saveWinStreakPanel->gameObject(), "Keep"));
    EXPECT_EQ(ads->lastRewardedPlacement, "Save_Winstreak");
    EXPECT_EQ(Rewards()->curRewardMultiply, 4);
    EXPECT_TRUE(Rewards()->maxMultiply);
    // The offer closes with a short delay, so its disappearance is checked after 0.3 s and not
    // right after the tap.
    Run(0.3f);
    EXPECT_FALSE(Active(Hud()->saveWinStreakPanel));
}

TEST_F(HudCanvas, AdvertisementNotReadyPanelRunsItsPhasesThenHides) {
    OpenLevel("Level_001");
    UI_GameCanvas* hud = Hud();
    UIAdNotReady* contents = hud->uIAdNotReady.get();
    ASSERT_NE(contents, nullptr);
    // A rewarded request without an advertisement brings it up.
    CoreSingleton<AdController>::Get()->ShowRewarded("Collect x2", "Extra_Gold_X2", 10);
    ASSERT_TRUE(Active(hud->rewardAdNotReady));
    engine::Text* status = contents->adStatusText.get();
    EXPECT_EQ(status->text, "Loading video...");
    // Not opened again while open.
    hud->adLoadingRoutine.Stop();
    // The routine was stopped by hand while the panel stayed open. Had this call started it again,
    // the next check would find it running.
    hud->ShowAdNotReadyPanel();
    EXPECT_FALSE(hud->adLoadingRoutine.IsRunning());
    // Closing the object directly gives the next call a clean start, and the times below are
    // measured from that call.
    hud->rewardAdNotReady->gameObject()->SetActive(false);
    hud->ShowAdNotReadyPanel();
    ASSERT_TRUE(hud->adLoadingRoutine.IsRunning());

    const double start = engine::Time::time;
    // A value of -1 means the moment has not been seen yet. Each is recorded once, on the first
    // frame that meets its condition, so later frames cannot overwrite it.
    double fadeOut = -1, error = -1, fadedIn = -1, hiding = -1, hidden = -1;
    bool wasBelow = false;
    // At 60 frames a second the cap is ten seconds, well above the roughly 5.5 s that the phases
    // add up to. If the panel never hides, hidden stays -1 and the last timing check fails instead
    // of the loop hanging.
    for (int f = 0; f < 600 && hidden < 0; ++f) {
        Step();
        const double t = engine::Time::time - start;
        const float a = status->color.a;
        if (fadeOut < 0 && a < 0.999f) fadeOut = t;
        if (error < 0 && status->text == "Video is not available") error = t;
        if (a < 0.5f) wasBelow = true;
        // Full alpha alone is not enough, because the text is opaque before the fade too. The
        // error text must have appeared and the alpha must have dropped below one half first.
        if (fadedIn < 0 && error >= 0 && wasBelow && a >= 1.0f) fadedIn = t;
        if (hiding < 0 && Logged("PANEL HIDING CORO ")) hiding = t;
        if (hidden < 0 && !Active(hud->rewardAdNotReady)) hidden = t;
    }
    EXPECT_NEAR(fadeOut, 2.0, 0.05);
    // From here each phase is measured from the end of the one before, so a small shift in an
    // early phase does not add up in the later checks.
    EXPECT_NEAR(error - fadeOut, 0.67, 0.05);
    EXPECT_NEAR(fadedIn - error, 0.67, 0.05);
    EXPECT_NEAR(hiding - fadedIn, 1.0, 0.05);
    EXPECT_NEAR(hidden - hiding, 1.0 + 0.2, 0.06);  // the fade over its alpha, then the hide clip
    EXPECT_TRUE(Logged("PANEL HIDING CORO 1"));

    // An advertisement that becomes ready ends the wait and asks again.
    hud->ShowAdNotReadyPanel();
    Run(0.5f);
    // The count is taken as a difference, because the fake service may already have shown
    // advertisements by now.
    const int shown = ads->rewardedShown;
    ads->rewardedReady = true;
    Step();
    EXPECT_EQ(ads->rewardedShown, shown + 1);
    // The repeated request uses the first argument given to ShowRewarded at the top of the test,
    // so it must have been kept through the wait.
    EXPECT_EQ(ads->lastRewardedPlacement, "Collect x2");
    EXPECT_FALSE(hud->adLoadingRoutine.IsRunning());
    // An advertisement that is ready keeps the panel shut.
    Run(0.5f);
    hud->ShowAdNotReadyPanel();
    EXPECT_FALSE(Active(hud->rewardAdNotReady));
}

TEST_F(HudCanvas, CountdownThreeTwoOneThenItsTermOneSecondApartStandingStillAtTimeScaleZero) {
    OpenLevel("Level_001");
    engine::Text* countdown = HudChild("Countdown")->GetComponent<engine::Text>();
    // Seeded with the text already on display, as "3" is set while the level opens and would not
    // be seen as a change.
    std::vector<std::pair<std::string, double>> shown{{countdown->text, 0}};
    const double start = engine::Time::time;
    // 300 frames are five seconds of real time. The pause takes two of them, which leaves three
    // seconds of game time, enough to reach the last term.
    for (int f = 0; f < 300; ++f) {
        if (f == 70) engine::Time::timeScale = 0;  // paused for 2 s of real time inside "2"
        if (f == 190) engine::Time::timeScale = 1;
        Step();
        if (countdown->text != shown.back().first) shown.emplace_back(countdown->text, engine::Time::time - start);
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].first, "3");
    EXPECT_EQ(shown[1].first, "2");
    EXPECT_EQ(shown[2].first, "1");
    EXPECT_EQ(shown[3].first, "GO!");
    EXPECT_NEAR(shown[1].second, 1.0 - 1.0 / 60, 0.02);  // the first frame ran inside OpenLevel
    // "2" appears near frame 59 and the pause begins at frame 70. A countdown running on real time
    // would reach "1" inside the pause with game time frozen, and this difference would be about
    // 0.2 instead of 1.
    EXPECT_NEAR(shown[2].second - shown[1].second, 1.0, 0.02);
    EXPECT_NEAR(shown[3].second - shown[2].second, 1.0, 0.02);
    Run(1.5f);
    EXPECT_FALSE(Hud()->StartPanel->activeInHierarchy());
}

TEST_F(HudCanvas, FlyingCoinsArriveAtTheCounterWhilePlayIsPaused) {
    OpenLevel("Level_001");
    int arrived = 0;
    UI_FlyCoin_Container::DestroyedEvent.Add([&] { ++arrived; });
    // With game time stopped, the coins can arrive only if their flight does not depend on the
    // time scale.
    engine::Time::timeScale = 0;
    Hud()->Clone(HudChild("RestartButton")->GetComponent<engine::RectTransform>());
    Hud()->Clone(HudChild("SkipButton")->GetComponent<engine::RectTransform>());
    Run(1.0f);
    EXPECT_EQ(arrived, 2);
    engine::Time::timeScale = 1;
    // One ClonProcess call sends as many coins as count says, so the total goes from 2 to 5.
    Hud()->count = 3;
    Hud()->ClonProcess(HudChild("RestartButton")->GetComponent<engine::RectTransform>(), nullptr);
    Run(1.5f);
    EXPECT_EQ(arrived, 5);
}

TEST_F(HudCanvas, DebugButtonsOnlyWithDevAndAPreviousSceneBeforeTheFirstIsRefused) {
    OpenLevel("Level_001");
    EXPECT_EQ(Hud()->GetComponentInChildren<engine::Canvas>()->transform().Find("DevButtons"), nullptr);

    // Dev mode must be on before the level opens, because the debug buttons belong to the canvas
    // created with it.
    engine::Application::SetDevMode(true);
    OpenLevel("Level_001");
    GameObject* dev = HudChild("DevButtons");
    ASSERT_NE(dev, nullptr);
    Tap(Child(dev, "Dev_LoseEvent"));
    EXPECT_TRUE(HudChild("LosePanel")->activeInHierarchy());
    Tap(Child(dev, "ShowHideUI"));
    EXPECT_FALSE(HudChild("HUD")->activeSelf());
    // Tapped while the HUD is hidden, which shows that the debug buttons are not hidden along with
    // it.
    Tap(Child(dev, "Dev_Next"));
    EXPECT_EQ(ActiveName(), "Level_002");

    // Boot is the first scene in the build list, so the previous index is -1. The request must be
    // logged and leave the scene as it is.
    Open("Boot");
    ASSERT_NE(engine::Instantiate(engine::TemplateRef{"UI/GameCanvas"}), nullptr);
    Step();
    Hud()->Dev_Prev();
    // Two frames leave time for a scene change to take effect, had one been accepted.
    Steps(2);
    EXPECT_EQ(ActiveName(), "Boot");
    EXPECT_TRUE(Logged("Scene with build index -1 is not in the build list"));
}

}  // namespace
