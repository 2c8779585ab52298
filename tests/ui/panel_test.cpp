// The panel framework: the broadcasts and the list of open blocking panels, showing and hiding with
// the shared panel animator, the delayed show and hide on scaled time, texts and actions, and the
// small companions (fade, delayed activation, time stop, highlights, named animation events).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/OfflineTimeController.h"
#include "engine/anim/animator.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "neighbours.h"
#include "ui/panels/AnimationEvents.h"
#include "ui/panels/CanvasGroupAppearer.h"
#include "ui/panels/TimeStopper.h"
#include "ui/panels/UI_ButtonHighlighter.h"
#include "ui/panels/UI_DelayActivation.h"
#include "ui/panels/UI_Panel.h"

using engine::GameObject;

namespace {

// Checks panels and their companions by building small objects in code, stepping frames and
// reading back state, events and log lines. Objects are mostly created inactive, so that fields
// can be set before the enabling step runs; activation then raises the broadcasts and updates the
// static lists shared by panels. Animated panels go through trigger, clip and closing, which takes
// several frames, while panels without an animator open and close at once. Step counts stand for
// time at 60 frames a second, so 30 steps are half a second.
class Panels : public neighbours::CoreRigTest {
protected:
    // A panel object, with the shared panel animator unless told otherwise; inactive unless told.
    UI_Panel* MakePanel(const std::string& name, bool withAnimator = true, bool active = false) {
        GameObject* g = GameObject::Create(name);
        // Activity is settled before the components are added. On an inactive object the enabling
        // step waits for the first activation, which gives a test time to set the message and the
        // blocking flag. The animator also goes on before the panel.
        g->SetActive(active);
        if (withAnimator) g->AddComponent<engine::Animator>()->controller.SetPath("UI/PanelAnimator");
        return g->AddComponent<UI_Panel>();
    }
    // True for exactly one entry; a panel listed twice counts as not listed, so duplicates fail
    // the checks too.
    static bool Listed(UI_Panel* p) {
        int n = 0;
        for (auto& r : UI_Panel::blockPanelsOpened()) n += r.get() == p;
        return n == 1;
    }
    // Gives the raw count, so that a failure tells a missing entry (0) from a duplicate (2 or
    // more).
    static int ListedTimes(UI_Panel* p) {
        int n = 0;
        for (auto& r : UI_Panel::blockPanelsOpened()) n += r.get() == p;
        return n;
    }
};

// A panel of its own kind whose enabling step replaces the base one.
class QuietPanel : public UI_Panel {
public:
    // The base step is not called, so whatever it does on enabling is left out for this kind.
    void OnEnable() override { ++enables; }
    int enables = 0;
};

TEST_F(Panels, BroadcastsCarryTheMessageAndTheBlockListFollowsActivation) {
    std::vector<std::string> seen;
    UI_Panel::Activate.Add([&](std::string m) { seen.push_back("+" + m); });
    UI_Panel::Deactivate.Add([&](std::string m) { seen.push_back("-" + m); });
    UI_Panel* a = MakePanel("A");
    UI_Panel* b = MakePanel("B");
    for (UI_Panel* p : {a, b}) {
        p->sendEvents = true;
        p->eventMessage = "GetPanel";
    }
    a->isBlockPanel = true;
    // Both flags start at the opposite of the expected value, so a listener that never ran would
    // fail the test.
    bool listedAtActivate = true, listedAtDeactivate = false;
    UI_Panel::Activate.Add([&](std::string) { listedAtActivate = Listed(a); });
    UI_Panel::Deactivate.Add([&](std::string) { listedAtDeactivate = Listed(a); });

    a->gameObject()->SetActive(true);
    // The panel joins the list only after its broadcast. This must be read before the other panel
    // is activated, since that broadcast runs the same listener and would overwrite the flag with
    // true.
    EXPECT_FALSE(listedAtActivate);
    b->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    // On the way out the broadcast comes first and the removal second, so listeners still find the
    // panel listed. Read before the other panel closes, for the same reason as above.
    EXPECT_TRUE(listedAtDeactivate);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"+GetPanel", "+GetPanel", "-GetPanel", "-GetPanel"}));

    a->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // Opening, closing and opening again leaves one entry, not two.
    EXPECT_EQ(ListedTimes(a), 1);
    EXPECT_TRUE(UI_Panel::EnyBlockPanelIsOpened());
    // The second panel is inactive by now and still counted: this list follows existence, while
    // the blocking list follows activation.
    EXPECT_EQ(UI_Panel::panels().size(), 2u);
    // The panel is destroyed while open, so both lists must drop it without a separate closing
    // call.
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(UI_Panel::EnyBlockPanelIsOpened());
    EXPECT_EQ(UI_Panel::panels().size(), 1u);
}

TEST_F(Panels, DisablingRaisesDeactivateThenTheOwnEventThenAnyPanel) {
    UI_Panel* p = MakePanel("P", false, true);
    p->sendEvents = true;
    std::vector<std::string> order;
    UI_Panel::Deactivate.Add([&](std::string) { order.push_back("Deactivate"); });
    p->OnDeactivatePanel.Add([&] { order.push_back("OnDeactivatePanel"); });
    UI_Panel::DeactivateAnyPanel.Add([&] { order.push_back("DeactivateAnyPanel"); });
    p->gameObject()->SetActive(false);
    EXPECT_EQ(order, (std::vector<std::string>{"Deactivate", "OnDeactivatePanel", "DeactivateAnyPanel"}));
    p->sendDeactivateAnyPanel = false;
    p->gameObject()->SetActive(true);
    p->gameObject()->SetActive(false);
    // The first closing recorded three entries. With the last broadcast switched off the second
    // one adds two, which makes 5.
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(Panels, ADerivedPanelsOwnEnablingStepReplacesTheBroadcast) {
    int activates = 0, deactivates = 0;
    UI_Panel::Activate.Add([&](std::string) { ++activates; });
    UI_Panel::Deactivate.Add([&](std::string) { ++deactivates; });
    // Built by hand because MakePanel adds the base panel type.
    GameObject* g = GameObject::Create("Chest panel");
    g->SetActive(false);
    auto* p = g->AddComponent<QuietPanel>();
    p->sendEvents = true;
    p->isBlockPanel = true;
    g->SetActive(true);
    EXPECT_EQ(p->enables, 1);
    EXPECT_EQ(activates, 0);
    // Joining the blocking list is part of the replaced step, so even a panel marked as blocking
    // stays out of it.
    EXPECT_FALSE(UI_Panel::EnyBlockPanelIsOpened());
    g->SetActive(false);
    // Only enabling was overridden; the base disabling step still broadcasts.
    EXPECT_EQ(deactivates, 1);
}

TEST_F(Panels, ShowPlaysTheShowClipAndHideClosesAtTheEndOfTheHideClip) {
    UI_Panel* p = MakePanel("Result");
    int shown = 0, hideStarted = 0, hidden = 0;
    p->ShowEvent.AddListener([&] { ++shown; });
    p->StartHideEvent.AddListener([&] { ++hideStarted; });
    p->HideEvent.AddListener([&] { ++hidden; });
    p->Show();
    EXPECT_TRUE(Logged("Result - Show"));
    EXPECT_TRUE(p->gameObject()->activeSelf());
    Steps(20);
    EXPECT_EQ(p->thisAnimator()->currentState(), "Shown");
    EXPECT_EQ(shown, 1);
    p->Hide();
    // Hide only sets a trigger; the animator needs a frame to enter the clip, and by then the
    // start event has been raised.
    Step();
    EXPECT_EQ(hideStarted, 1);
    EXPECT_TRUE(p->gameObject()->activeSelf());  // open until the clip ends
    Steps(15);
    EXPECT_EQ(hidden, 1);
    // The object is switched off by the end of the clip, not by Hide itself, so code that needs
    // the panel gone has to wait for HideEvent.
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("Resultdeactive self"));
}

TEST_F(Panels, HideRunsTheOneShotActionOnceAndAlwaysAsksForTheClip) {
    UI_Panel* p = MakePanel("P", true, true);
    Step();
    int ran = 0;
    p->onHideAction = [&] { ++ran; };
    p->Hide();
    EXPECT_TRUE(p->thisAnimator()->IsTriggerSet("Hide"));
    // Cleared by hand so that a trigger found after the second Hide can only come from that call.
    // The action has been used up by the first call, so its count stays at 1.
    p->thisAnimator()->ResetTrigger("Hide");
    p->Hide();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(p->thisAnimator()->IsTriggerSet("Hide"));

    // Inactive with an animator: the action runs, the panel stays shut and gets no trigger.
    UI_Panel* shut = MakePanel("Shut");
    int shutRan = 0;
    shut->onHideAction = [&] { ++shutRan; };
    shut->Hide();
    EXPECT_EQ(shutRan, 1);
    // The action is dropped after running even though the panel was never open, so it can't fire
    // on a later Hide.
    EXPECT_FALSE(shut->onHideAction);
    EXPECT_FALSE(shut->gameObject()->activeSelf());
    EXPECT_FALSE(shut->thisAnimator()->IsTriggerSet("Hide"));

    // Without an animator: shown by activation, closed at once.
    UI_Panel* plain = MakePanel("Plain", false);
    plain->Show();
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    plain->Hide();
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("Plaindeactive self"));
}

TEST_F(Panels, DelayedShowFreezesThenShowsOnScaledTimeAndADelayedHideReplacesIt) {
    UI_Panel* p = MakePanel("Delayed");
    p->ShowDelay(1.0f);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(p->thisAnimator()->enabled());  // frozen in its first pose
    // With time stopped, 120 frames pass without using up any of the delay.
    engine::Time::timeScale = 0;
    Steps(120);
    EXPECT_FALSE(p->thisAnimator()->IsTriggerSet("Show"));
    EXPECT_NE(p->thisAnimator()->currentState(), "Show");
    engine::Time::timeScale = 1;
    // 62 steps are about 1.03 s, just past the delay of 1 s.
    Steps(62);
    EXPECT_EQ(p->thisAnimator()->currentState(), "Show");

    UI_Panel* q = MakePanel("ShowThenHide");
    bool everShown = false;
    // Records the state as it is entered, because a look at the current state later would miss a
    // Show that came and went.
    q->thisAnimator()->StateEntered.Add([&](engine::Animator*, const std::string& s) { everShown = everShown || s == "Show"; });
    q->ShowDelay(1.0f);
    Steps(30);
    q->HideDelay(0.5f);
    // The hide was asked for after 30 steps with a delay of 0.5 s. 25 more steps are about 0.42 s,
    // so the panel is still frozen; the 10 after that bring it to about 0.58 s and into the Hide
    // clip.
    Steps(25);
    EXPECT_TRUE(q->gameObject()->activeSelf());
    EXPECT_FALSE(q->thisAnimator()->enabled());
    Steps(10);
    EXPECT_EQ(q->thisAnimator()->currentState(), "Hide");
    // Runs well past the moment the first request would have fired, 60 steps after it was made, to
    // prove that it was cancelled and not just late.
    Steps(60);
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(q->gameObject()->activeSelf());
}

TEST_F(Panels, DrawDataFillsFieldsInOrderAndActionsRunFromTheButtons) {
    UI_Panel* p = MakePanel("Data", false, true);
    auto field = [](const char* name) { return GameObject::Create(name)->AddComponent<engine::Text>(); };
    engine::Text *first = field("First"), *second = field("Second");
    p->textDatas = {first, second};
    // Values are matched to fields by position. The third has no field and is ignored; in the
    // shorter call below, the second field keeps its old text.
    p->DrawData({"a", "b", "c"});
    EXPECT_EQ(first->text, "a");
    EXPECT_EQ(second->text, "b");
    p->DrawData({"x"});
    EXPECT_EQ(first->text, "x");
    EXPECT_EQ(second->text, "b");
    p->PositiveAction();  // the defaults do nothing
    int yes = 0, no = 0;
    p->CreateAction([&] { ++yes; }, [&] { ++no; });
    p->PositiveAction();
    p->NegativeActio();
    p->NegativeActio();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 2);
}

TEST_F(Panels, FadeDoesNotRestartTowardsItsOwnSideAndReversesFromTheAlphaReached) {
    GameObject* host = GameObject::Create("Appearer");
    auto* appearer = host->AddComponent<CanvasGroupAppearer>();
    GameObject* g = GameObject::Create("Group");
    auto* group = g->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    g->SetActive(false);
    appearer->canvasGroup = group;
    appearer->appearSpeed = 2;
    appearer->disappearSpeed = 1;
    appearer->Appear();
    EXPECT_TRUE(g->activeSelf());
    // At speed 2, 14 steps raise the alpha to about 14 * 2 / 60 = 0.47.
    Steps(14);
    const float mid = group->alpha;
    EXPECT_GT(mid, 0.4f);
    appearer->Appear();  // no restart from 0
    Step();
    EXPECT_GT(group->alpha, mid);
    appearer->Disappear();
    // Input is cut as soon as the fade out starts, while the group is still visible.
    EXPECT_FALSE(group->blocksRaycasts);
    const float from = group->alpha;
    Steps(6);
    // The fall is a share of the alpha it started from. From 0.5 this expects about 0.44, while a
    // fall at a constant rate from there would give about 0.38, outside the tolerance.
    EXPECT_NEAR(group->alpha, from * (1 - 7.0f / 60), 0.02f);
    Steps(120);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(appearer->GetState());
}

TEST_F(Panels, TimeStopperHoldsPlayOnlyWhenAskedAndDelayedActivationFollowsItsHolder) {
    Boot();
    GameObject* menu = GameObject::Create("Menu");
    menu->SetActive(false);
    auto* stopper = menu->AddComponent<TimeStopper>();
    menu->SetActive(true);
    // The default behaviour leaves time alone; stopping it has to be chosen.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    menu->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    stopper->behaviour = TimeStopper::Behaviour::ENABLE_DISABLE;
    menu->SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0);
    // A stop is held under an id of 0 or more, and -1 means that none is held.
    EXPECT_GE(stopper->stopId, 0);
    menu->SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(stopper->stopId, -1);

    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* child = GameObject::Create("Later", &holder->transform());
    auto* delayed = holder->AddComponent<UI_DelayActivation>();
    delayed->activationObject = child;
    delayed->delay = 0.5f;
    holder->SetActive(true);
    // Enabling the holder first switches the child off, then starts the delay; 32 steps are about
    // 0.53 s, just past it.
    EXPECT_FALSE(child->activeSelf());
    Steps(32);
    EXPECT_TRUE(child->activeSelf());
    holder->SetActive(false);
    // This is the child's own flag, so the component has switched it off; the inactive holder
    // alone would leave it set.
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(Panels, HighlightersOfTheNamedKindAndNamedAnimationEvents) {
    GameObject* button = GameObject::Create("Restart");
    GameObject* glow = GameObject::Create("Glow", &button->transform());
    glow->SetActive(false);
    auto* h = button->AddComponent<UI_ButtonHighlighter>();
    h->HighlightObj = glow;
    UI_ButtonHighlighter::Highlight(UI_ButtonHighlighter::ButtonType::RESTART);
    EXPECT_TRUE(glow->activeSelf());
    UI_ButtonHighlighter::LightOff(UI_ButtonHighlighter::ButtonType::RESTART);
    EXPECT_FALSE(glow->activeSelf());

    auto* events = button->AddComponent<AnimationEvents>();
    auto hook = std::make_shared<engine::PersistentEvent<>>();
    int called = 0;
    hook->AddListener([&] { ++called; });
    // A name may appear twice and a hook may be null; invoking such names must neither fail nor
    // call the listener more than once.
    events->events = {{"Pop", hook}, {"Pop", nullptr}, {"Quiet", nullptr}};
    events->InvokeEvent("Pop");
    events->InvokeEvent("Quiet");
    EXPECT_EQ(called, 1);
    // An unknown name is only logged, so a misspelt event in a clip shows up in the log and
    // nowhere else.
    events->InvokeEvent("Missing");
    EXPECT_TRUE(Logged("Event \"Missing\" not found"));
    events->SelfDisable();
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
