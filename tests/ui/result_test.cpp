// The result screen of a won level: the blocked credit and its release, the count-up with the
// multiplier coins, collecting plainly and doubled, the ways out with and without advertisements,
// banner spacing, and the notification-reward window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/selectable.h"
#include "meta/castle/RewardManager.h"
#include "services/AdController.h"
#include "ui/TutorController.h"
#include "ui/hud/UI_GameCanvas.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/CoinsUpdater.h"
#include "ui/result/NR_Panel.h"
#include "ui/result/RewardTaker.h"
#include "ui/result/UI_EnemyIcons.h"
#include "ui_rig.h"

using Coin = ResourcesController::ResourceType;
using engine::GameObject;

namespace {

// Wins a level with a chosen reward, then reads the result screen's texts, buttons, coins and
// events at fixed times after the win, together with the wallet behind them. Win opens the level,
// records the wallet and raises OnGameOver; Follow then steps frames and logs each new amount,
// with times counted from its own call, so tests call it straight after Win. The wallet has two
// readings: the total, credited at the win, and the shown one, which lags until the reward is
// released. Amounts on screen are five times the wallet's, so 10 coins read as 50.
class ResultScreen : public ui_rig::UiRigTest {
protected:
    // Level_001 won with this reward (as the scene loader would have computed it) and multiplier.
    RewardTaker* Win(int levelReward, int multiplier, WinLooseCondition::Condition by = WinLooseCondition::Condition::PLAYER_GET_GOLD) {
        OpenLevel("Level_001");
        Rewards()->curRewardMultiply = multiplier;
        // Each step of the multiplier above 1 adds one coin: reward 10 at multiplier 3 stores 12,
        // which the screen ends on as 60.
        Rewards()->curLevelReward = levelReward + (multiplier > 1 ? multiplier - 1 : 0);
        wallet = CoreSingleton<ResourcesController>::Get();
        // Read after the level opens and before OnGameOver, so the tests can check differences
        // whatever the balance was.
        shownBefore = wallet->GetResoruceToShow(Coin::COIN);
        totalBefore = wallet->GetResource(Coin::COIN);
        if (by == WinLooseCondition::Condition::BY_SKIP) WinLooseCondition::Get()->curCondition = by;
        EventsController::OnGameOver.Invoke(by, Core::EGameEvent::Win);
        RewardTaker* r = RewardTaker::Get();
        // ASSERT_NE cannot be used in a function that returns a value, so a missing screen is
        // recorded as a failure and null still goes back to the caller.
        EXPECT_NE(r, nullptr);
        return r;
    }
    // The shown amounts, each with the time it appeared, until `seconds` have passed.
    std::vector<std::pair<std::string, double>> Follow(RewardTaker* r, float seconds) {
        // Starting with the current text at time 0 keeps the list non-empty, which shown.back() in
        // the loop relies on.
        std::vector<std::pair<std::string, double>> shown{{r->tRewardAmount->text, 0}};
        const double start = engine::Time::realtimeSinceStartup;
        // Counts frames at 60 a second, so 4.5 seconds is 270 steps. An amount that holds for
        // several frames is logged once, at its first.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Step();
            if (r->tRewardAmount->text != shown.back().first)
                shown.emplace_back(r->tRewardAmount->text, engine::Time::realtimeSinceStartup - start);
        }
        return shown;
    }
    GameObject* Button(const char* name) { return Child(RewardTaker::Get()->gameObject(), name); }

    ResourcesController* wallet = nullptr;
    int shownBefore = 0, totalBefore = 0;
};

TEST_F(ResultScreen, RewardTenAtMultiplierThreeCountsToFiftyThenTheCoinsPopToSixty) {
    RewardTaker* r = Win(10, 3);
    // Credited at once, kept out of the shown wallet.
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 12);
    EXPECT_EQ(wallet->GetResoruceToShow(Coin::COIN), shownBefore);
    const auto shown = Follow(r, 4.5f);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.front().first, "0");
    // 0 to 50 over one second from 1.5 s, then 55 a second later and 60 after 0.2 s more.
    auto at = [&](const std::string& value) {
        // Gives the first time a value was shown, or -1 if it never was, which is outside the
        // tolerance of the checks below and fails them.
        for (const auto& [v, t] : shown)
            if (v == value) return t;
        return -1.0;
    };
    EXPECT_NEAR(at("5"), 1.6, 0.05);  // the first tenth of the count
    EXPECT_NEAR(at("50"), 2.5, 0.05);
    EXPECT_NEAR(at("55"), 3.5, 0.05);
    EXPECT_NEAR(at("60"), 3.7, 0.05);
    EXPECT_EQ(shown.back().first, "60");
    EXPECT_EQ(r->Coin2->currentState(), "Gone");
    EXPECT_EQ(r->Coin1->currentState(), "Gone");
    EXPECT_EQ(r->Coin3->currentState(), "Off");  // the third coin stays unlit and is not popped
}

TEST_F(ResultScreen, MultiplierOneLightsNoCoinAndEndsAtTheRewardTimesFive) {
    RewardTaker* r = Win(10, 1);
    // Four seconds would also cover coin pops at 3.5 and 3.7 s, so an end at 50 shows that none
    // added to the amount.
    const auto shown = Follow(r, 4.0f);
    EXPECT_EQ(shown.back().first, "50");
    for (auto* coin : {r->Coin1.get(), r->Coin2.get(), r->Coin3.get()}) {
        EXPECT_FALSE(coin->GetBool("On"));
        EXPECT_EQ(coin->currentState(), "Off");
    }
}

TEST_F(ResultScreen, CollectReleasesTheBlockOnceAndCountsDown) {
    int taken = 0;
    RewardTaker::OnRewardTake.Add([&] { ++taken; });
    std::vector<std::pair<int, int>> changes;
    ResourcesController::CoinsAdded.Add([&](int total, int change) { changes.emplace_back(total, change); });
    RewardTaker* r = Win(10, 1);
    Run(2.1f);  // the buttons have faded in
    Tap(Button("Collect"));
    EXPECT_EQ(taken, 1);
    // The tap only lifts the block: the shown wallet rises by 10, while the total was already
    // raised at the win.
    EXPECT_EQ(wallet->GetResoruceToShow(Coin::COIN), shownBefore + 10);
    // Guards back() against an empty vector. The event carries both numbers in screen units, so a
    // release of 10 arrives as a change of 50.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_pair((shownBefore + 10) * 5, 50));
    Tap(Button("Collect"));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 10);
    Run(0.5f);
    EXPECT_EQ(r->tRewardAmount->text, "0");
    // The wallet counter of the HUD counts the release up, after the coins' flight.
    engine::Text* counter = HudChild("CoinsText")->GetComponent<engine::Text>();
    Run(2.0f);
    EXPECT_EQ(counter->text, std::to_string((shownBefore + 10) * 5));
}

// The win has already credited 10, so the reported 20 is the whole doubled reward and the
// advertisement adds only the missing 10. The block goes at the same time, which is why the shown
// wallet is 20 up as well.
TEST_F(ResultScreen, DoublingByAWatchedAdvertisementCreditsTheRewardTwiceInTotal) {
    ads->rewardedReady = true;
    RewardTaker* r = Win(10, 1);
    Run(2.1f);
    Tap(Button("CollectX2"));
    EXPECT_EQ(ads->lastRewardedPlacement, "Collect x2");
    EXPECT_EQ(CoreSingleton<AdController>::Get()->lastRewardedObject, "Extra_Gold_X2");
    EXPECT_EQ(CoreSingleton<AdController>::Get()->lastRewardedAmount, 20);
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 20);
    EXPECT_EQ(wallet->GetResoruceToShow(Coin::COIN), shownBefore + 20);
    EXPECT_TRUE(r->rewardGot);
    EXPECT_FLOAT_EQ(r->cGX2Button->alpha, 0.4f);
    EXPECT_FALSE(r->cGX2Button->blocksRaycasts);
    // A plain collect after the doubling does nothing more.
    Tap(Button("Collect"));
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 20);
}

TEST_F(ResultScreen, WithoutAnAdvertisementTheDoublingBringsUpTheNotReadyPanelAndTheScreenStays) {
    RewardTaker* r = Win(10, 1);
    Run(2.1f);
    Tap(Button("CollectX2"));
    EXPECT_FALSE(r->rewardGot);
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 10);
    EXPECT_TRUE(Hud()->rewardAdNotReady->gameObject()->activeInHierarchy());
}

TEST_F(ResultScreen, AdvertisementsOffHideTheDoublingCentreTheButtonsAndShowTheWaysOutAfterOneAndAHalfSeconds) {
    // An interstitial is ready here, so the count of 0 below shows that switching advertisements
    // off kept it away, not the lack of one.
    ads->interstitialReady = true;
    OpenLevel("Level_001");
    // Win() does not fit here, because advertisements have to go off after the level has opened
    // and before the win is raised.
    AdsOff();
    double appeared = -1;
    RewardTaker::GoOutButtonsAppear.Add([&] { appeared = engine::Time::realtimeSinceStartup; });
    const double start = engine::Time::realtimeSinceStartup;
    Rewards()->curLevelReward = 10;
    Hud()->Dev_WinEvent();
    RewardTaker* r = RewardTaker::Get();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->x2Button->activeSelf());
    EXPECT_EQ(r->buttonsVerticalGroup->childAlignment, engine::TextAnchor::MiddleCenter);
    Run(1.6f);
    EXPECT_NEAR(appeared - start, 1.5, 0.03);
    EXPECT_EQ(ads->interstitialsShown, 0);
    Run(0.6f);
    EXPECT_FLOAT_EQ(r->goOutLayer->alpha, 1.0f);
    EXPECT_TRUE(r->goOutLayer->blocksRaycasts);
}

TEST_F(ResultScreen, WithAdvertisementsTheWaysOutWaitForTheCollectChoiceAndTheInterstitial) {
    ads->interstitialReady = true;
    // The fake keeps the interstitial open until the test calls pendingClose, so the state while
    // it is being watched can be checked.
    ads->closeInterstitialAtOnce = false;
    int appeared = 0;
    RewardTaker::GoOutButtonsAppear.Add([&] { ++appeared; });
    Win(10, 1);
    // The interstitial is due at 3.5 s, the opening 1.5 s plus 2 s for the choice; the two runs
    // stop at 3.4 and 3.6 s, one on each side.
    Run(3.4f);
    EXPECT_EQ(ads->interstitialsShown, 0);  // 2 s for the collect choice first
    Run(0.2f);
    EXPECT_EQ(ads->interstitialsShown, 1);
    EXPECT_TRUE(CoreSingleton<AdController>::Get()->isWatchingInterstitial);
    Run(1.0f);
    EXPECT_EQ(appeared, 0);
    ads->pendingClose();
    Step();
    EXPECT_EQ(appeared, 1);
    EXPECT_FALSE(CoreSingleton<AdController>::Get()->isWatchingInterstitial);
}

TEST_F(ResultScreen, ASkipWinRestartsTheCountAtOnceAndAgainAfterOneAndAHalfSeconds) {
    RewardTaker* r = Win(10, 1, WinLooseCondition::Condition::BY_SKIP);
    const auto shown = Follow(r, 3.0f);
    // Counting from the first frames, back to the start at 1.5 s, then up to 50.
    ASSERT_GE(shown.size(), 3u);
    // The first change is due about 0.1 s in, whereas an ordinary win shows nothing new until 1.6
    // s.
    EXPECT_LT(shown[1].second, 0.2);
    int restarts = 0;
    // A restart shows as an amount lower than the one before it: the first count ends on 50 and
    // the second one's first new text is 5.
    for (size_t i = 1; i < shown.size(); ++i)
        if (std::stoi(shown[i].first) < std::stoi(shown[i - 1].first)) {
            ++restarts;
            EXPECT_NEAR(shown[i].second, 1.6, 0.05);  // 1.5 s, and the first tenth of the count
        }
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(shown.back().first, "50");
}

TEST_F(ResultScreen, ADueTutorialGreysTheNextLevel) {
    // Boot comes before Win because the TutorController has to exist, and hold its state, before
    // the level opens.
    Boot();
    CoreSingleton<TutorController>::Get()->SetSTATE(TutorController::TYPE::Knight, TutorController::STATE::NeedShow);
    RewardTaker* r = Win(10, 1);
    Run(1.4f);
    EXPECT_TRUE(r->next->interactable);
    Run(0.2f);
    EXPECT_FALSE(r->next->interactable);
    EXPECT_FLOAT_EQ(r->next->alpha, 0.5f);
    // Waits until 4.6 s, past the time the ways out appear, so that the tap fails because Next is
    // disabled and not because it is still hidden.
    Run(3.0f);
    auto* next = Button("Next")->GetComponent<engine::Button>();
    EXPECT_EQ(next->currentState(), engine::Selectable::State::Disabled);
    Tap(Button("Next"));
    EXPECT_EQ(ActiveName(), "Level_001");
    EXPECT_FALSE(Loader()->alreadySwitched);
}

TEST_F(ResultScreen, LeavingWithoutCollectingKeepsTheCoinsAfterTheSwitch) {
    // The reward is still blocked when Next is tapped. Leaving has to lift the block without
    // crediting again, so both readings end exactly 10 up.
    Win(10, 1);
    Run(4.0f);
    Tap(Button("Next"));
    ASSERT_TRUE(FinishSwitch());
    EXPECT_EQ(ActiveName(), "Level_002");
    EXPECT_EQ(wallet->GetResoruceToShow(Coin::COIN), shownBefore + 10);
    EXPECT_EQ(wallet->GetResource(Coin::COIN), totalBefore + 10);
}

TEST_F(ResultScreen, BannerSpacingShrinksOnlyBeyondTwoHundred) {
    RewardTaker* r = Win(10, 1);
    const float start = r->startSpacing;
    struct Case {
        bool open;
        float height;
        float spacing;
    };
    // A height of 200 leaves the spacing alone, and 260 takes off the 60 above it. The closed case
    // runs after the shrunk one, so it also checks that the spacing returns to its start value.
    for (const Case& c : {Case{true, 150, start}, Case{true, 200, start}, Case{true, 260, start - 60}, Case{false, 260, start}}) {
        ads->bannerOpen = c.open;
        ads->bannerHeight = c.height;
        AdController::NewBannerState.Invoke();
        Step();
        EXPECT_FLOAT_EQ(r->buttonsVerticalGroup->spacing, c.spacing) << c.height;
    }
}

TEST_F(ResultScreen, EnemyIconsRaiseTheShownRewardOnly) {
    OpenLevel("Level_001");
    GameObject* row = GameObject::Create("EnemyRow", &Hud()->transform());
    // The row stays inactive until Icon and enemies are set, so the component starts with its
    // fields filled and its delays run from SetActive(true) below.
    row->SetActive(false);
    auto* icons = row->AddComponent<UI_EnemyIcons>();
    GameObject* icon = GameObject::Create("Icon", &row->transform());
    icon->SetActive(false);
    icons->Icon = icon->AddComponent<engine::Image>();
    icons->enemies = {{"art/ui/goal_enemy.svg", 2, 3}};
    std::vector<double> bounties;
    UI_EnemyIcons::RewardAction.Add([&](int c) {
        EXPECT_EQ(c, 2);
        bounties.push_back(engine::Time::time);
    });
    const double start = engine::Time::time;
    row->SetActive(true);
    Run(6.0f);
    ASSERT_GE(bounties.size(), 4u);
    ASSERT_LE(bounties.size(), 6u);
    EXPECT_NEAR(bounties[0] - start, 1.0, 0.05);
    EXPECT_NEAR(bounties[1] - bounties[0], 0.8, 0.05);
    // The template icon is itself a child of the row, hence the 1; each bounty adds one more.
    EXPECT_EQ(static_cast<int>(icons->transform().childCount()), 1 + static_cast<int>(bounties.size()));
}

TEST_F(ResultScreen, WalletCounterShowsAChangeOfZeroAtOnce) {
    OpenLevel("Level_001");
    auto* counter = HudChild("Coins")->GetComponent<CoinsUpdater>();
    // The total arrives already in screen units and is printed as it is, 125 and not 625, within
    // the call and without a frame being stepped.
    counter->CoinsChange(125, 0);
    EXPECT_EQ(counter->textCoinsQuantity->text, "125");
}

// These tests need the window alone, so they boot the game and instantiate the window's template
// without opening a level.
class RewardWindow : public ui_rig::UiRigTest {};

TEST_F(RewardWindow, ItemsInRowsOfTilesWithGoldTimesFive) {
    Boot();
    auto item = [](const char* type, int count) { return NotificationReward::Item{type, "art/ui/coin.svg", count}; };
    struct Case {
        int items;
        std::vector<int> rows;
    };
    // With three tiles to a row, 7 items fill two rows and leave 1 for a third, while 6 leave no
    // empty row behind.
    for (const Case& c : {Case{6, {3, 3}}, Case{2, {2}}, Case{7, {3, 3, 1}}}) {
        SCOPED_TRACE(c.items);
        GameObject* window = engine::Instantiate(engine::TemplateRef{"UI/NotificationWindow"});
        ASSERT_NE(window, nullptr);
        auto* nr = window->GetComponent<NR_Panel>();
        std::vector<NotificationReward::Item> items;
        // The first item is GOLD with 4, shown as 20; the others are LIFE with 2, shown unchanged.
        // Each case has at least two items, so the first and last tiles differ in type.
        for (int i = 0; i < c.items; ++i) items.push_back(item(i == 0 ? "GOLD" : "LIFE", i == 0 ? 4 : 2));
        nr->OpenRewardWindow(items, nullptr, nullptr);
        ASSERT_EQ(nr->rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(nr->rows[i]->transform().childCount(), c.rows[i]);
        auto tiles = window->GetComponentsInChildren<NR_Tile>();
        EXPECT_EQ(tiles.front()->count->text, "20");
        EXPECT_EQ(tiles.back()->count->text, "2");
        engine::Object::DestroyImmediate(window);
    }
}

TEST_F(RewardWindow, TakeGrantsThenClosesAndTheOpenerHearsItClosed) {
    Boot();
    GameObject* window = engine::Instantiate(engine::TemplateRef{"UI/NotificationWindow"});
    auto* nr = window->GetComponent<NR_Panel>();
    int used = 0, closed = 0;
    // The first callback runs when the reward is taken and the second once the window has closed,
    // so used is checked right after the tap and closed half a second later.
    nr->OpenRewardWindow({{"SKIP", "art/ui/icon_skip.svg", 1}}, [&] { ++used; }, [&] { ++closed; });
    Run(0.5f);
    Tap(Child(window, "Take"));
    EXPECT_EQ(used, 1);
    Run(0.5f);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(closed, 1);
    window->SetActive(true);
    window->SetActive(false);
    EXPECT_EQ(closed, 1);  // the window's own handler went with the first close
}

TEST_F(RewardWindow, BadRowSettingsAreNamedAndTheWindowStillOpens) {
    Boot();
    GameObject* window = engine::Instantiate(engine::TemplateRef{"UI/NotificationWindow"});
    auto* nr = window->GetComponent<NR_Panel>();
    nr->quantityInTheRow = 0;
    nr->OpenRewardWindow({{"GOLD", "", 1}}, nullptr, nullptr);
    EXPECT_TRUE(Logged("NotificationWindow: quantityInTheRow is 0, below 1; no rows are made"));
    EXPECT_TRUE(nr->rows.empty());
    EXPECT_TRUE(window->activeSelf());
    // A valid row size is put back so that the missing template is the only thing wrong in the
    // second call.
    nr->quantityInTheRow = 3;
    nr->rowTemplate = engine::TemplateRef{};
    nr->OpenRewardWindow({{"GOLD", "", 1}}, nullptr, nullptr);
    EXPECT_TRUE(Logged("NotificationWindow: NR_Panel has no row template (rowTemplate); no rows are made"));
}

}  // namespace
