// The animator state machine and animation curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Receives the animator's timed events, which find their method by the name given in the state
// data. Both methods only record the call, so a test can check how often an event came and with
// which argument.
class PanelProbe : public Component {
public:
    int shownEnds = 0;
    std::string lastArg;
    void EndShowAnimation() { ++shownEnds; }
    void InvokeEvent(std::string name) { lastArg = name; }
};
// The registered names must match the "function" strings in MakePanel's data, since the events
// carry only text.
LF_REGISTER_COMPONENT(PanelProbe)
LF_REGISTER_METHOD(PanelProbe, EndShowAnimation)
LF_REGISTER_METHOD(PanelProbe, InvokeEvent)

class AnimatorTest : public testing_support::EngineTest {
protected:
    // Builds a panel with its probe beside the animator on the same object. Show and Hide end by
    // themselves after 0.25 s through "next", Hidden and Shown wait, and Pressed loops. No
    // transition in the data leads to Show: the tests get there with a trigger that bears the
    // state's own name.
    Animator* MakePanel() {
        GameObject* go = GameObject::Create("Panel");
        probe = go->AddComponent<PanelProbe>();
        auto* a = go->AddComponent<Animator>();
        nlohmann::json j = nlohmann::json::parse(R"({
          "defaultState": "Hidden",
          "states": [{"name": "Hidden"},
                     {"name": "Show", "duration": 0.25, "next": "Shown",
                      "events": [{"time": 0.25, "function": "EndShowAnimation"},
                                 {"time": 0.1, "function": "InvokeEvent", "arg": "half"}]},
                     {"name": "Shown"},
                     {"name": "Hide", "duration": 0.25, "next": "Hidden"},
                     {"name": "Pressed", "duration": 0.5, "loop": true}],
          "transitions": [{"from": "Any", "to": "Pressed", "trigger": "Press"},
                          {"from": "Shown", "to": "Hide", "bool": "On", "value": false}]})");
        Archive ar(true, j, nullptr);
        a->Serialize(ar);
        return a;
    }
    PanelProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerShowPlaysTheShowStateAndRaisesItsEnterNotice) {
    Animator* a = MakePanel();
    std::vector<std::string> entered;
    // Added before the first step, so that entering the default state is heard too and "Hidden"
    // heads the list.
    a->StateEntered.Add([&](Animator*, const std::string& s) { entered.push_back(s); });
    Step(1.0f / 64);
    EXPECT_TRUE(a->IsInState("Hidden"));
    a->SetBool("On", true);
    a->SetTrigger("Show");
    Step(1.0f / 64);
    EXPECT_TRUE(a->IsInState("Show"));
    EXPECT_FALSE(a->IsTriggerSet("Show"));  // consumed
    EXPECT_EQ(entered, (std::vector<std::string>{"Hidden", "Show"}));
    // After its duration the show state moves on and its timed events have called the panel.
    Steps(16, 1.0f / 64);
    EXPECT_TRUE(a->IsInState("Shown"));
    // 16 steps of 1/64 make exactly 0.25 s, with no rounding as 1/64 is a power of two. The event
    // sits right at the end of the state, so it has to fire once and not be lost as Show gives way
    // to Shown.
    EXPECT_EQ(probe->shownEnds, 1);
    EXPECT_EQ(probe->lastArg, "half");
    EXPECT_EQ(entered.back(), "Shown");
}

TEST_F(AnimatorTest, BoolTransitionsAndNamedTriggerTransitions) {
    Animator* a = MakePanel();
    a->Play("Shown");
    // The transition from Shown to Hide asks for On to be false, so On goes true before the first
    // step to hold the panel in Shown.
    a->SetBool("On", true);
    Step();
    EXPECT_TRUE(a->IsInState("Shown"));
    a->SetBool("On", false);
    Step();
    EXPECT_TRUE(a->IsInState("Hide"));
    // The Press transition starts from "Any", so it is taken out of Hide although Hide names
    // Hidden as its next state.
    a->SetTrigger("Press");
    Step();
    EXPECT_TRUE(a->IsInState("Pressed"));
    Steps(60);  // a looping state stays
    EXPECT_TRUE(a->IsInState("Pressed"));
    EXPECT_GT(a->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndKeepsItsTrigger) {
    Animator* a = MakePanel();
    Step();
    a->SetEnabled(false);
    // Set while the animator is off: five steps must neither act on the trigger nor drop it, and
    // the first step after enabling takes it.
    a->SetTrigger("Show");
    Steps(5);
    EXPECT_TRUE(a->IsInState("Hidden"));
    a->SetEnabled(true);
    Step();
    EXPECT_TRUE(a->IsInState("Show"));
}

TEST_F(AnimatorTest, PlayingAnUnknownStateIsLoggedAndChangesNothing) {
    Animator* a = MakePanel();
    Step();
    EXPECT_FALSE(a->Play("Dance"));
    EXPECT_TRUE(a->IsInState("Hidden"));
    EXPECT_TRUE(Logged("has no state Dance"));
}

TEST(AnimationCurveTest, EvaluatesWithEachWrapMode) {
    // A line from (0, 0) to (1, 2), so inside the keys the value is 2t. Looping takes 1.25 to
    // 0.25, giving 0.5, and -0.25 to 0.75, giving 1.5. Ping-pong runs back from 1, so 1.25 also
    // reads at 0.75, and 2.25 reads at 0.25 on the way up again.
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 2);
    struct Case { CurveWrapMode mode; float t; float expected; };
    const Case cases[] = {
        {CurveWrapMode::Clamp, 0.5f, 1.0f},   {CurveWrapMode::Clamp, 1.5f, 2.0f},
        {CurveWrapMode::Clamp, -1.0f, 0.0f},  {CurveWrapMode::Loop, 1.25f, 0.5f},
        {CurveWrapMode::Loop, -0.25f, 1.5f},  {CurveWrapMode::PingPong, 1.25f, 1.5f},
        {CurveWrapMode::PingPong, 2.25f, 0.5f},
    };
    for (const Case& k : cases) {
        // Some times lie before the first key and others after the last, so both sides get the
        // mode.
        c.preWrapMode = c.postWrapMode = k.mode;
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "mode " << static_cast<int>(k.mode) << " t " << k.t;
    }
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtTheEndsAndReadsFromData) {
    AnimationCurve e = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(e.Evaluate(0.5f), 0.5f, 1e-5f);
    // A straight line would give 0.1 here; less than that shows the slow start.
    EXPECT_LT(e.Evaluate(0.1f), 0.1f);
    nlohmann::json j = nlohmann::json::parse(R"({"keys": [[0, 1], [0.5, 3], [1, 1]], "postWrapMode": 1})");
    AnimationCurve d;
    Archive ar(true, j, nullptr);
    d.Serialize(ar);
    // Halfway between the keys (0, 1) and (0.5, 3).
    EXPECT_NEAR(d.Evaluate(0.25f), 2.0f, 1e-5f);
    // 1.5 wraps to 0.5, the middle key; clamping would have given the last key's 1.
    EXPECT_NEAR(d.Evaluate(1.5f), 3.0f, 1e-5f);  // looped
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
}

}  // namespace
