// The level HUD's controls: the restart confirmation, the skip counter and its reminder, the hint
// button and its reminder, the got-item popup, the level menu with its time stop, switches, badge and partner text,
// and the lose bubble that hides while the camera looks elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "actors/CameraController.h"
#include "core/device/SettingsController.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/OfflineTimeController.h"
#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/localization/localize.h"
#include "engine/prefs.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentSlider.h"
#include "services/PartnerSdk.h"
#include "services/shop/PurchaseManager.h"
#include "ui/UI_GetPanelContainer.h"
#include "ui/UI_Hints.h"
#include "ui/controls/LevelNavigation.h"
#include "ui/controls/UI_MenuPanel.h"
#include "ui/controls/UI_Restart.h"
#include "ui/controls/UI_SkipButton.h"
#include "ui/panels/UI_Panel.h"
#include "ui_rig.h"

using engine::GameObject;

namespace {

// Tests the controls in two ways: as single components wired by hand in an opened level, and as
// the shipped HUD found through HudChild. Hand-built ones are mostly created inactive, given their
// references and then activated, so that their start-up code finds everything in place. Many
// checks read animator triggers or entered states, because a bare animator still records those.
// Controllers and static settings such as lives, skips, hints and store type are set explicitly by
// the tests that depend on them.
class Controls : public ui_rig::UiRigTest {
protected:
    // Passing false gives a bubble that starts hidden, so a test can see the component itself
    // switch it on.
    static engine::Animator* NewAnimator(const char* name, bool active = true) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(active);
        return g->AddComponent<engine::Animator>();
    }
    // Press and release go into separate frames, each begun with BeginFrame and followed by a
    // Step, so components get to see the press before the release arrives. One touch therefore
    // advances the game by two steps.
    void Touch() {
        engine::Input::BeginFrame();
        engine::Input::InjectPointerDown({10, 10});
        Step();
        engine::Input::BeginFrame();
        engine::Input::InjectPointerUp({10, 10});
        Step();
    }
};

TEST_F(Controls, RestartNeedsMoreThanOneLifeOrGodMode) {
    OpenLevel("Level_003");
    struct Case {
        int lives;
        bool god;
        bool restarts;
    };
    // One life is not enough, since restarting costs one: 2 lives restart and leave 1, while 1
    // life is refused and stays 1. God mode lifts the rule and the price, so 1 life restarts and
    // is still 1.
    for (const Case& c : {Case{1, false, false}, Case{2, false, true}, Case{1, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.lives);
        // Opened anew for each case, as a restart in the previous one has already switched the
        // scene.
        OpenLevel("Level_003");
        SetLives(c.lives);
        CoreSingleton<LifeController>::Get()->godModeData = LifeController::GodModeData{c.god, "", ""};
        int refused = 0;
        // The listener holds a reference to this round's counter, so it has to be removed before
        // the round ends; otherwise a later refusal would write to a dead variable.
        auto token = UI_Restart::NotEnoughtHealthToRestart.Add([&] { ++refused; });
        GameObject* confirm = GameObject::Create("RestartConfirm");
        auto* restart = confirm->AddComponent<UI_Restart>();
        restart->panel = confirm->AddComponent<UI_Panel>();
        restart->Yes();
        EXPECT_FALSE(confirm->activeSelf());
        EXPECT_EQ(refused, c.restarts ? 0 : 1);
        if (c.restarts) {
            // An accepted restart is a scene switch, so the life count is compared after the
            // switch has finished.
            ASSERT_TRUE(FinishSwitch());
            EXPECT_EQ(ActiveName(), "Level_003");
            EXPECT_EQ(LifeController::currentLifeCount, c.god ? c.lives : c.lives - 1);
        } else {
            EXPECT_EQ(LifeController::currentLifeCount, c.lives);
        }
        UI_Restart::NotEnoughtHealthToRestart.Remove(token);
    }
}

TEST_F(Controls, SkipCounterTriggersAndTheButtonBlocksAfterASkip) {
    OpenLevel("Level_003");
    SkipController* skips = CoreSingleton<SkipController>::Get();
    skips->quantity = 2;
    GameObject* g = GameObject::Create("Skip");
    // Inactive until the animator, text and extra object are assigned, because activation already
    // draws the counter and sets its trigger.
    g->SetActive(false);
    auto* press = g->AddComponent<engine::Button>();
    auto* button = g->AddComponent<UI_SkipButton>();
    button->counterAnim = NewAnimator("SkipCounter");
    button->T_Quantity = GameObject::Create("SkipText")->AddComponent<engine::Text>();
    button->addObject = GameObject::Create("GetMore");
    g->SetActive(true);
    EXPECT_TRUE(button->counterAnim->IsTriggerSet("add"));  // first drawing: from 0
    EXPECT_EQ(button->T_Quantity->text, "2");
    EXPECT_FALSE(button->addObject->activeSelf());
    // Clears the trigger left by the first drawing, so what is set from here on comes from the
    // skip.
    button->counterAnim->ResetTrigger("add");
    button->TryToSkip();
    EXPECT_TRUE(button->block);
    EXPECT_TRUE(button->counterAnim->IsTriggerSet("sub"));
    EXPECT_EQ(skips->quantity, 1);
    button->TryToSkip();  // blocked
    EXPECT_EQ(skips->quantity, 1);

    // The skip decided the level: the button is no longer offered.
    EXPECT_FALSE(press->interactable);

    // In the next level, without skips, the shop opens at every press and the button stays usable.
    OpenLevel("Level_003");
    skips = CoreSingleton<SkipController>::Get();
    skips->quantity = 0;
    auto* next = GameObject::Create("Skip")->AddComponent<UI_SkipButton>();
    int shops = 0;
    // Counts shop openings in place of showing one. Two presses give two, because with no skip to
    // spend the button never enters its blocked state.
    SkipController::ShowSkipShop = [&] { ++shops; };
    next->TryToSkip();
    next->TryToSkip();
    EXPECT_EQ(shops, 2);
    EXPECT_FALSE(next->block);
}

TEST_F(Controls, SkipReminderShowsOnceAfterAReloadFromTheRefillWindow) {
    OpenLevel("Level_003");
    // Set before the bubble exists. The bubble's first frame reads the flag, shows itself and
    // clears it, which is what limits the reminder to one showing.
    CoreSingleton<SkipController>::Get()->SetNeedShowSkipReminder(true);
    auto* reminder = GameObject::Create("SkipReminder")->AddComponent<UI_SkipReminderBubble>();
    reminder->reminderBubble = NewAnimator("Bubble", false);
    Step();
    EXPECT_TRUE(reminder->reminderBubble->gameObject()->activeSelf());
    EXPECT_FALSE(CoreSingleton<SkipController>::Get()->NeedShowSkipReminder());
    Touch();
    // Checks the trigger, not whether the object is gone: this animator is a bare one made by the
    // test. The HUD test at the end covers the bubble disappearing.
    EXPECT_TRUE(reminder->reminderBubble->IsTriggerSet("Hide"));
}

// The shipped HUD's hint button, pressed on the screen: it marks the next step's pin and pays once
// per step, tells when no step is left, asks for the store without hints (purchases on only), and
// on a slider step shows and spends nothing.
TEST_F(Controls, HintButtonMarksTheNextStepPaidOncePerStep) {
    // Switched on before the level opens, so that the HUD's hint button is already active when it
    // is looked up.
    GlobalConfigs::Get()->hintSettings.isActive = true;
    OpenLevel("Level_002");
    HintController* hints = CoreSingleton<HintController>::Get();
    GameObject* button = HudChild("HintButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    auto* ui = button->GetComponent<UI_Hints>();
    ASSERT_NE(ui, nullptr);
    // The states the button's animators play, in order.
    std::vector<std::string> played;
    // Idle is left out, as it is where the animators rest and would mix with the reactions to a
    // tap. The list is captured by reference, so the listeners on this HUD are removed once its
    // part is over.
    auto record = [&](engine::Animator*, const std::string& state) {
        if (state != "Idle") played.push_back(state);
    };
    auto panelToken = ui->panelAnim->StateEntered.Add(record);
    auto counterToken = ui->counterAnim->StateEntered.Add(record);
    hints->hintSpend = false;
    // AddHintCount takes a difference, not a total. Subtracting the present count gives exactly 2
    // from any start: with 5 hints it adds -3.
    hints->AddHintCount(2 - hints->HintsCount(), true, "test");
    EXPECT_EQ(ui->hintsCount->text, "2");
    // Lets the animation caused by the added hints begin before the list is cleared, so that the
    // list holds nothing but the answers to the taps.
    Step();
    played.clear();

    // The cast doubles as a check that the level's first step is a door; for any other kind of
    // step it gives null and the test stops here.
    auto* pin = dynamic_cast<EnvironmentDoor*>(hints->NextStepObject());
    ASSERT_NE(pin, nullptr);
    Tap(button);
    EXPECT_TRUE(pin->tip->activeSelf());
    EXPECT_EQ(hints->HintsCount(), 1);
    EXPECT_EQ(ui->hintsCount->text, "1");
    Tap(button);  // the same step again: free
    EXPECT_EQ(hints->HintsCount(), 1);
    std::sort(played.begin(), played.end());  // the two animators play in either order
    // Both taps play "Use", but the counter plays "sub" for the paid one alone, which makes three
    // entries. Capital letters sort before small ones, so "Use" comes first.
    EXPECT_EQ(played, (std::vector<std::string>{"Use", "Use", "sub"}));

    for (const auto& ref : hints->AllObjects) hints->ObjectUsed(ref.get());  // both pins used: no step left
    played.clear();
    Tap(button);
    EXPECT_EQ(played, std::vector<std::string>{"CantUse"});

    // No hint left: the store, with purchases on only; the "+" shows.
    hints->AddHintCount(-hints->HintsCount(), true, "test");
    hints->hintSpend = false;
    EXPECT_TRUE(ui->addObject->activeSelf());
    std::vector<EventsController::GoToStoreReason> stores;
    auto token = EventsController::GoToStore.Add([&](EventsController::GoToStoreReason r) { stores.push_back(r); });
    Tap(button);
    AdsOff();  // store type 3: no purchases
    Tap(button);
    EventsController::GoToStore.Remove(token);
    // Two taps but one entry: the first was made with purchases on, the second after AdsOff, when
    // the store must not be asked for.
    EXPECT_EQ(stores, std::vector<EventsController::GoToStoreReason>{EventsController::GoToStoreReason::HINT});
    ui->panelAnim->StateEntered.Remove(panelToken);
    ui->counterAnim->StateEntered.Remove(counterToken);

    // The bridge level's first step is its slider: its way is marked with an arrow, for one hint.
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::APPSTORE;
    OpenLevel("Level_003");
    hints->hintSpend = false;
    hints->AddHintCount(1, true, "test");
    GameObject* bridgeButton = HudChild("HintButton");
    ASSERT_NE(bridgeButton, nullptr);
    auto* bridgeUi = bridgeButton->GetComponent<UI_Hints>();
    auto* slider = dynamic_cast<EnvironmentSlider*>(hints->NextStepObject());
    ASSERT_NE(slider, nullptr);
    Step();
    played.clear();
    // The reopened level has a new HUD with its own animators, so the recorder is attached again.
    // It follows the panel animator and not the counter, which is why one "Use" is expected below
    // with no "sub", although a hint is paid.
    bridgeUi->panelAnim->StateEntered.Add(record);
    Tap(bridgeButton);
    EXPECT_EQ(hints->HintsCount(), 0);
    EXPECT_EQ(played, std::vector<std::string>{"Use"});
    ASSERT_NE(slider->HintArrow(), nullptr);
    EXPECT_TRUE(slider->HintArrow()->activeInHierarchy());

    // Hints switched off, or a level that is not a standard one: the button stays hidden.
    bridgeUi->Activate(false);
    EXPECT_FALSE(bridgeButton->activeSelf());
    OpenLevel("Level_Rats_01");
    auto* rats = GameObject::Create("RatsHint")->AddComponent<UI_Hints>();
    // Asking for the button is not enough: the kind of level overrides the argument, so
    // Activate(true) still leaves it hidden.
    rats->Activate(true);
    EXPECT_FALSE(rats->gameObject()->activeSelf());
}

TEST_F(Controls, HintReminderShowsOnlyAfterItsTimeWithoutATouch) {
    OpenLevel("Level_003");
    GameObject* g = GameObject::Create("HintReminder");
    g->SetActive(false);
    auto* reminder = g->AddComponent<UI_HintsReminderBubble>();
    // Shortened while the object is inactive, so the countdown starts from 2 s when it is
    // activated.
    reminder->timer = 2;
    reminder->reminderBubble = NewAnimator("Bubble", false);
    g->SetActive(true);
    // Eight seconds pass in total, four times the timer, but never more than about one without a
    // touch. A reminder that counted total time instead of idle time would show here.
    for (int i = 0; i < 8; ++i) {
        Run(1.0f);
        Touch();
    }
    EXPECT_FALSE(reminder->reminderBubble->gameObject()->activeSelf());
    // Counted from the last touch of the loop, so 2.2 s is just past the 2 s timer.
    Run(2.2f);
    EXPECT_TRUE(reminder->reminderBubble->gameObject()->activeSelf());
}

TEST_F(Controls, GotItemPopupShowsTheLaterItemAndItsFlagEndsAtASceneSwitch) {
    OpenLevel("Level_003");
    GameObject* g = GameObject::Create("GetPanelContainer");
    g->SetActive(false);
    auto* popup = g->AddComponent<UI_GetPanelContainer>();
    popup->UI_GetPanel = GameObject::Create("GetPanel");
    popup->UI_GetPanel->SetActive(false);
    GameObject* frog = GameObject::Create("FrogPicture");
    GameObject* princess = GameObject::Create("PrincessPicture");
    // Ties each item to its picture, and is filled in before the container is activated.
    popup->itemsSettings = {{"Items/frog", frog, UI_GetPanelContainer::Item::frog, {0, 1, 0, 1}},
                            {"Items/princess", princess, UI_GetPanelContainer::Item::princess, {1, 0, 1, 1}}};
    g->SetActive(true);
    UI_GetPanelContainer::GetItem(UI_GetPanelContainer::Item::frog, 0.5f);
    Run(0.5f);
    // Made while the frog's request is still pending. The flag is up from the request on, before
    // any popup can be seen.
    UI_GetPanelContainer::GetItem(UI_GetPanelContainer::Item::princess, 0);
    EXPECT_TRUE(UI_GetPanelContainer::GetItemShow());
    // At 1.6 s after the second request the popup is open with the frog; at 2.2 s the princess has
    // taken its place. The later request replaces the earlier picture instead of being dropped.
    Run(1.6f);
    EXPECT_TRUE(popup->UI_GetPanel->activeSelf());
    EXPECT_TRUE(frog->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(frog->activeSelf());
    EXPECT_TRUE(princess->activeSelf());
    // Called directly, as the popup's closing would do; this is the step that lowers the flag.
    popup->GetPanel_Closed();
    EXPECT_FALSE(UI_GetPanelContainer::GetItemShow());

    // A request whose popup never closes: the next scene starts without the flag.
    UI_GetPanelContainer::GetItem(UI_GetPanelContainer::Item::frog, 0);
    EXPECT_TRUE(UI_GetPanelContainer::GetItemShow());
    Loader()->LoadLevel("Level_004");
    ASSERT_TRUE(FinishSwitch());
    EXPECT_FALSE(UI_GetPanelContainer::GetItemShow());
}

// Answers inside the request itself, so the text is there as soon as the menu has been activated.
// The answer holds an unclosed colour tag, which rich text would swallow instead of showing.
class LiteralPartner : public PartnerSdk {
public:
    void RequestCustomerContact(std::function<void(bool, const std::string&)> done) override { done(true, "<color=red>x"); }
};

TEST_F(Controls, MenuHoldsOneTimeStopSwitchesLabelsAndShowsThePartnerTextLiterally) {
    OpenLevel("Level_003");
    // Installed before the menu is activated, because the menu asks for the contact text when it
    // opens. Ownership passes to PartnerSdk.
    PartnerSdk::Install(std::make_unique<LiteralPartner>());
    GameObject* g = GameObject::Create("Menu");
    g->SetActive(false);
    auto* menu = g->AddComponent<UI_MenuPanel>();
    GameObject* soundLabel = GameObject::Create("SoundLabel");
    soundLabel->AddComponent<engine::Text>();
    menu->soundState = soundLabel->AddComponent<engine::LocalizationParams>();
    menu->customerData = GameObject::Create("Contact")->AddComponent<engine::Text>();
    menu->taptickButton = GameObject::Create("Vibration");
    menu->dataDeletionButton = GameObject::Create("DataDeletion");
    menu->packsPanelAnimator = NewAnimator("PacksBadge");
    g->SetActive(true);
    OfflineTimeController* clock = CoreSingleton<OfflineTimeController>::Get();
    // -1 stands for holding no token, so any other value means that opening the menu has stopped
    // the clock.
    EXPECT_NE(menu->timeStopId, -1);
    EXPECT_EQ(menu->customerData->text, "<color=red>x");
    // Equal text alone would not prove the point: the string stays the same either way, and it is
    // rich text being off that makes the tag appear as typed.
    EXPECT_FALSE(menu->customerData->supportRichText);
    EXPECT_FALSE(menu->taptickButton->activeSelf());
    EXPECT_FALSE(menu->dataDeletionButton->activeSelf());

    // The starting value may be either one, so the checks are relative to it. The second
    // SwitchSound below puts the setting back.
    const bool wasOn = SettingsController::soundsOn;
    menu->SwitchSound();
    EXPECT_NE(SettingsController::soundsOn, wasOn);
    EXPECT_EQ(menu->soundState->GetParameterValue("state"), wasOn ? "Menu/off" : "Menu/on");
    menu->SwitchSound();

    // Closing returns the one token; opening and closing again leaves no token behind.
    g->SetActive(false);
    EXPECT_EQ(menu->timeStopId, -1);
    // Used as a baseline in place of zero, since other objects may be holding the clock as well.
    // Opening must add exactly one entry and closing must take it away.
    const size_t closed = clock->stopTimeObjects.size();
    g->SetActive(true);
    EXPECT_EQ(clock->stopTimeObjects.size(), closed + 1);
    g->SetActive(false);
    EXPECT_EQ(clock->stopTimeObjects.size(), closed);
}

TEST_F(Controls, PacksBadgeWaitsForTheStarterPackOfferAndHidesForNoAds) {
    OpenLevel("Level_003");
    GameObject* g = GameObject::Create("Menu");
    g->SetActive(false);
    auto* menu = g->AddComponent<UI_MenuPanel>();
    menu->packsPanelAnimator = NewAnimator("PacksBadge");
    PurchaseManager* purchases = CoreSingleton<PurchaseManager>::Get();
    Standard()->levelsComplete = 0;  // a fresh player: no badge whatever else holds
    // The offer is already made, so the level count of 0 is what keeps the badge hidden here.
    engine::Prefs::SetInt("FirstTimeCounterStarter", 1);
    g->SetActive(true);
    Step();
    EXPECT_FALSE(menu->packsPanelAnimator->gameObject()->activeSelf());
    g->SetActive(false);
    Standard()->levelsComplete = 3;
    struct Case {
        bool offered, noAds;
        bool shown;
    };
    // The badge needs the offer and no bought ad removal: without the offer it is hidden, with
    // both it is hidden, and with the offer alone it shows.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.offered * 2 + c.noAds);
        // The missing key is what stands for "not offered yet", so it is deleted and not set to 0.
        if (c.offered) engine::Prefs::SetInt("FirstTimeCounterStarter", 1);
        else engine::Prefs::DeleteKey("FirstTimeCounterStarter");
        purchases->noADS = c.noAds;
        // The badge is decided when the menu opens, so each case closes and reopens it to have the
        // new values read.
        g->SetActive(true);
        Step();
        EXPECT_EQ(menu->packsPanelAnimator->gameObject()->activeSelf(), c.shown);
        g->SetActive(false);
    }
    // On store type 3 the language choice is hidden.
    GlobalConfigs::Get()->storeInfo.storeType = GlobalConfigs::StoreInfo::StoreType::CHINA;
    GameObject* h = GameObject::Create("Menu2");
    h->SetActive(false);
    auto* menu2 = h->AddComponent<UI_MenuPanel>();
    menu2->languageOption = GameObject::Create("Language");
    h->SetActive(true);
    EXPECT_FALSE(menu2->languageOption->activeSelf());
}

TEST_F(Controls, LoseBubbleHidesWhileTheCameraLooksAtATemporaryTarget) {
    OpenLevel("Level_001");
    CameraController* camera = CameraController::instance();
    ASSERT_NE(camera, nullptr);
    engine::Animator* bubble = NewAnimator("LoseBubble");
    // Set to the opposite of what is expected, so a false after the first frame proves that the
    // component wrote it.
    bubble->SetBool("Hide", true);
    bubble->gameObject()->AddComponent<UI_LoseBuble>()->animator = bubble;
    Step();
    EXPECT_FALSE(bubble->GetBool("Hide"));  // no temporary target on its first frame

    // Started before the camera is moved, because the HIDE line is logged at once; it also has to
    // be running for the SHOW line later.
    engine::Log::StartCapture();
    camera->SetTemporaryTarget({1, 1, 0}, 0.5f);
    // No Step comes between, so the bubble must react to the camera's change directly and not on
    // its next frame.
    EXPECT_TRUE(bubble->GetBool("Hide"));
    EXPECT_TRUE(Logged("UI_LoseBuble_HIDE"));
    // A bubble that starts while the camera looks away starts hidden; a disabled one is left alone.
    engine::Animator* late = NewAnimator("LateBubble");
    // Created after the camera has already turned, so it missed the change and has to ask for the
    // camera's state on its first frame.
    late->gameObject()->AddComponent<UI_LoseBuble>()->animator = late;
    engine::Animator* off = NewAnimator("OffBubble");
    off->gameObject()->AddComponent<UI_LoseBuble>()->animator = off;
    // Disabled before its first frame, so neither the look away nor the return reaches it and
    // "Hide" keeps its unset value to the end.
    off->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(late->GetBool("Hide"));
    // Well past the 0.5 s of the temporary target, so the camera is back and both active bubbles
    // have to show again.
    Run(2);
    EXPECT_FALSE(bubble->GetBool("Hide"));
    EXPECT_FALSE(late->GetBool("Hide"));
    EXPECT_TRUE(Logged("UI_LoseBuble_SHOW"));
    EXPECT_FALSE(off->GetBool("Hide"));
}

// The HUD's skip button: its counter with the "+" while no skips are left, and its reminder on a
// level reloaded from the refill window, gone at the next touch.
TEST_F(Controls, HudSkipButtonShowsItsCountAndItsReminderAfterARefillReload) {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    skips->quantity = 0;
    // Count and flag are set before the level opens, because the HUD's own button and bubble read
    // them while it starts; by the time OpenLevel returns, the flag is used up.
    skips->SetNeedShowSkipReminder(true);
    OpenLevel("Level_002");
    auto* button = HudChild("SkipButton")->GetComponent<UI_SkipButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->T_Quantity.get(), nullptr);
    EXPECT_EQ(button->T_Quantity->text, "0");
    ASSERT_NE(button->addObject.get(), nullptr);
    EXPECT_TRUE(button->addObject->activeSelf());
    GameObject* bubble = HudChild("SkipReminder");
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_FALSE(skips->NeedShowSkipReminder());
    Touch();
    // Unlike the hand-made bubble, this one has to switch itself off, and it needs a moment after
    // the touch to do so.
    Run(0.5f);
    EXPECT_FALSE(bubble->activeSelf());

    int shops = 0;
    SkipController::ShowSkipShop = [&] { ++shops; };
    button->TryToSkip();
    EXPECT_EQ(shops, 1);
}

}  // namespace
