// The developer console: its creation, its command table pressed label by label with the effect seen
// on the neighbour, the command line, the frame-rate counter, the lines and the field dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/Hero.h"
#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "debug_rig.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "liquids/FluidInteraction.h"
#include "liquids/Optimaizor.h"
#include "services/shop/ShopHandler.h"
#include "tools/debug/DebugScene.h"
#include "ui/hud/UI_GameCanvas.h"

namespace {

using Coin = ResourcesController::ResourceType;

// The order is the creation order, and the trailing spaces belong to the labels: "WIN " is looked
// up with its space. Positions matter too, because the highlight tests count steps to "ADD 1 LIFE
// " at index 7 of these 28 entries. Inserting a label before it means changing those counts.
const std::vector<std::string> kLabels = {
    "Prev", "Next", "LOSE EVENT ", "RELOAD ", "WIN ", "SKIP 10 ", "SKIP 25 ", "ADD 1 LIFE ", "SPEND 1 LIFE ",
    "GO TO CASTLE", "GO TO SHOP", "ADD 99999 COINS", "RESET GOLD AND TIPS ", "Open/Close UI", "SHOW BANNER",
    "TOGGLE SOFI EVENT", "Create New princess", "SHOW INTERSTITIONAL", "SHOW AD DEBUG", "Fluid Settings +1",
    "Fluid Settings -1", "Percent +3", "Percent -3", "Skip frames +1", "Skip frames -1", "Step up", "Step down",
    "Clear prefs and restart"};

class DebugConsole : public debug_rig::DebugRigTest {};

TEST_F(DebugConsole, BuildsEveryButtonInOrderWithTheRowsAndStartsShown) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->Labels(), kLabels);
    for (const std::string& label : kLabels) {
        engine::Button* b = ButtonOf(label);
        ASSERT_NE(b, nullptr) << label;
        ASSERT_GT(b->transform().childCount(), 0);
        // The text is on the button's first child, which is why the child count is asserted before
        // GetChild(0).
        EXPECT_EQ(b->transform().GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, label);
    }
    // the two rows: "Action_Layout" of 313 by 70, a horizontal layout, their two buttons in order
    std::vector<engine::GameObject*> rows;
    // The template button shares its parent with the buttons made from it, so walking that
    // parent's children finds the rows in creation order: Prev and Next first, the fluid settings
    // second.
    for (engine::Transform* t : console->actionButton->transform().parent()->children())
        if (t->gameObject()->name() == "Action_Layout") rows.push_back(t->gameObject());
    ASSERT_EQ(rows.size(), 2u);
    const char* rowLabels[2][2] = {{"Prev", "Next"}, {"Fluid Settings +1", "Fluid Settings -1"}};
    for (int i = 0; i < 2; ++i) {
        auto* rt = rows[static_cast<size_t>(i)]->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->sizeDelta, (engine::Vec2{313, 70}));
        EXPECT_NE(rows[static_cast<size_t>(i)]->GetComponent<engine::HorizontalLayoutGroup>(), nullptr);
        ASSERT_EQ(rows[static_cast<size_t>(i)]->transform().childCount(), 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(rows[static_cast<size_t>(i)]->transform().GetChild(k)->gameObject()->name(), rowLabels[i][k]);
    }
    // the template stays hidden; the console starts shown, TogglePanel slides it out and back
    EXPECT_FALSE(console->actionButton->gameObject()->activeSelf());
    EXPECT_TRUE(console->isVisible);
    EXPECT_EQ(console->hideablePanel->anchoredPosition.x, -157);
    EXPECT_TRUE(console->writeLinePanel->activeSelf());
    // No frame is stepped between the toggle and the checks, so the panel must reach its new
    // position within the call. The command line panel is hidden and shown along with it.
    console->TogglePanel();
    EXPECT_EQ(console->hideablePanel->anchoredPosition.x, 157);
    EXPECT_FALSE(console->writeLinePanel->activeSelf());
    console->TogglePanel();
    EXPECT_EQ(console->hideablePanel->anchoredPosition.x, -157);
    // the labels of the build and the scene
    EXPECT_EQ(console->devBuild->text, "debuild: [" + engine::Application::Version() + "]");
    // The trailing space is part of the expected text. With a build index of 5 the label would
    // read "[5]Level_001 ".
    EXPECT_EQ(console->devSceneInfo->text, "[" + std::to_string(IndexOf("Level_001")) + "]Level_001 ");
}

// The setting is changed after the level opens and before the template is instantiated, since it
// decides whether the new console object starts active. The label check then shows that an
// inactive console has built the same command table.
TEST_F(DebugConsole, OnlyAlwaysShowsTheConsoleButEveryValueBuildsIt) {
    struct Case {
        GlobalConfigs::EConsoleVisible visible;
        bool active;
    };
    for (Case c : {Case{GlobalConfigs::EConsoleVisible::Always, true}, Case{GlobalConfigs::EConsoleVisible::EditorOnly, false},
                   Case{GlobalConfigs::EConsoleVisible::Null, false}}) {
        SCOPED_TRACE(static_cast<int>(c.visible));
        Open("Level_001");
        GlobalConfigs::Get()->consoleVisible = c.visible;
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{DebugToolsOpener::kConsoleTemplate});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->activeSelf(), c.active);
        EXPECT_EQ(g->GetComponent<DebugTests>()->Labels(), kLabels);
        // Removes this pass's console at once, so the next case starts without it.
        engine::Object::DestroyImmediate(g);
    }
    // The loop leaves the shared settings object at Null, so it is set to a value that shows the
    // console.
    GlobalConfigs::Get()->consoleVisible = GlobalConfigs::EConsoleVisible::Always;
}

// Each label pressed once, in a level of its own, with its effect on the neighbour it calls.
struct Press {
    const char* label;
    // Optional preparation, skipped when null. It runs after the console is open and the event
    // lists are empty, just before the button is looked up.
    std::function<void()> before;
    // Runs straight after the press with no frame in between; a check whose effect needs frames
    // steps them itself.
    std::function<void()> check;
};

class DebugConsolePress : public DebugConsole {
protected:
    static int Coins() { return ResourcesController::Get()->GetResource(Coin::COIN); }
    static int Hints() { return HintController::Get()->HintsCount(); }
};

TEST_F(DebugConsolePress, EachLabelReachesItsNeighbour) {
    const int level = flow::FlowTest::IndexOf("Level_001");
    // The lambdas in the table hold references to these locals. The subscriptions made in the loop
    // fill the lists and the load counter, while the `before` steps store the starting values that
    // the checks compare against.
    std::vector<std::pair<WinLooseCondition::Condition, Core::EGameEvent>> overs;
    std::vector<WinLooseCondition::Condition> conditions;
    int loads = 0;
    int lives = 0, coins = 0, skips = 0;
    bool uiShown = false;
    // Prev and Next give the scene load two frames before reading the active index. The three
    // advertisement entries look only for the absence of the message that refuses a developer
    // operation, so they show that the call was let through, not what it displayed.
    const std::vector<Press> presses = {
        {"Prev", nullptr, [&] { Steps(2); EXPECT_EQ(ActiveIndex(), level - 1); }},
        {"Next", nullptr, [&] { Steps(2); EXPECT_EQ(ActiveIndex(), level + 1); }},
        {"LOSE EVENT ", nullptr, [&] {
             // The size is asserted first because the next lines read overs[0]. A failed ASSERT
             // inside a lambda leaves only that lambda; the loop goes on to its clean-up.
             ASSERT_EQ(overs.size(), 1u);
             EXPECT_EQ(overs[0].first, WinLooseCondition::Condition::PLAYER_DIE);
             EXPECT_EQ(overs[0].second, Core::EGameEvent::Loose);
         }},
        {"RELOAD ", [&] { loads = 0; }, [&] { Steps(2); EXPECT_EQ(loads, 1); EXPECT_EQ(ActiveIndex(), level); }},
        {"WIN ", nullptr, [&] { EXPECT_EQ(conditions, std::vector{WinLooseCondition::Condition::BY_SKIP}); }},
        {"SKIP 10 ", [&] { skips = Standard()->levelsComplete; }, [&] {
             // The count rises by one less than the label says: from 4 completed levels, SKIP 10
             // must give 13 at once, together with a single BY_SKIP condition. SKIP 25 follows the
             // same pattern and adds 24.
             EXPECT_EQ(Standard()->levelsComplete, skips + 9);
             EXPECT_EQ(conditions, std::vector{WinLooseCondition::Condition::BY_SKIP});
         }},
        {"SKIP 25 ", [&] { skips = Standard()->levelsComplete; }, [&] { EXPECT_EQ(Standard()->levelsComplete, skips + 24); }},
        {"ADD 1 LIFE ", [&] { lives = LifeController::LifeCount(); }, [&] { EXPECT_EQ(LifeController::LifeCount(), lives + 1); }},
        {"SPEND 1 LIFE ", [&] { lives = LifeController::LifeCount(); }, [&] { EXPECT_EQ(LifeController::LifeCount(), lives - 1); }},
        {"GO TO CASTLE", nullptr, [&] {
             // This switch gets up to 900 frames, which is 15 seconds at the default step of 1/60.
             // On failure the message names the scene that was active instead.
             EXPECT_TRUE(StepUntil([] { return ActiveName() == "Castle"; }, 900)) << ActiveName();
         }},
        {"GO TO SHOP", nullptr, [&] {
             Steps(2);
             EXPECT_NE(ShopHandler::Shop(), nullptr);
         }},
        {"ADD 99999 COINS", [&] { coins = Coins(); }, [&] { EXPECT_EQ(Coins(), coins + 99999); }},
        {"RESET GOLD AND TIPS ", [&] {
             // Adding the difference brings the balance to exactly 120 whatever it was: 50 coins
             // get 70, 200 coins get -80. The hints are brought to 3 in the same way. Starting
             // above zero keeps the later zero checks from passing without a reset.
             ResourcesController::Get()->AddResource(Coin::COIN, 120 - Coins());
             HintController::Get()->AddHintCount(3 - Hints(), true, "test", true);
             ASSERT_EQ(Coins(), 120);
             ASSERT_EQ(Hints(), 3);
         }, [&] {
             EXPECT_EQ(Coins(), 0);
             EXPECT_EQ(Hints(), 0);
         }},
        {"Open/Close UI", [&] {
             // Asserted before element 0 is read. Only the change of state is compared afterwards,
             // so the test does not depend on whether the interface starts shown.
             ASSERT_FALSE(engine::World::FindObjectOfType<UI_GameCanvas>()->hideableObject.empty());
             uiShown = engine::World::FindObjectOfType<UI_GameCanvas>()->hideableObject[0]->activeSelf();
         }, [&] {
             EXPECT_NE(engine::World::FindObjectOfType<UI_GameCanvas>()->hideableObject[0]->activeSelf(), uiShown);
         }},
        {"SHOW BANNER", nullptr, [&] { EXPECT_FALSE(Logged("ToggleBannerState is a developer operation")); }},
        {"TOGGLE SOFI EVENT", [&] { engine::Prefs::SetInt("sofiaEventActive", 0); }, [&] {
             // The preparation stores 0 in the preference, so one toggle has a single right
             // outcome: True in the log and 1 in the store.
             EXPECT_TRUE(Logged("<color=magenta> Sofi leave castle event active [True] </color>"));
             EXPECT_EQ(engine::Prefs::GetInt("sofiaEventActive"), 1);
         }},
        {"Create New princess", nullptr, [&] { EXPECT_TRUE(Logged("Princess unlocked, princess count: 1 ")); }},
        {"SHOW INTERSTITIONAL", nullptr, [&] { EXPECT_FALSE(Logged("DebugShowInterstitial is a developer operation")); }},
        {"SHOW AD DEBUG", nullptr, [&] { EXPECT_FALSE(Logged("ShowAdDebuger is a developer operation")); }},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.label);
        ASSERT_NE(OpenConsole(), nullptr);
        // The recorders are attached once the console is open, and the two lists are then emptied,
        // so they hold only what the preparation and the press cause. The load counter is not
        // reset here; the RELOAD entry sets it to 0 itself.
        const auto overToken = EventsController::OnGameOver.Add(
            [&](WinLooseCondition::Condition c, Core::EGameEvent e) { overs.emplace_back(c, e); });
        const auto conditionToken = EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) { conditions.push_back(c); });
        const auto loadToken = engine::SceneManager::sceneLoaded.Add([&](const engine::SceneInfo&) { ++loads; });
        overs.clear();
        conditions.clear();
        if (p.before) p.before();
        engine::Button* b = ButtonOf(p.label);
        ASSERT_NE(b, nullptr);
        b->Press();
        p.check();
        // The handlers refer to this function's locals and are added again on the next pass.
        // Removing them prevents double recording and calls into locals that are gone.
        EventsController::OnGameOver.Remove(overToken);
        EventsController::OnCondition.Remove(conditionToken);
        engine::SceneManager::sceneLoaded.Remove(loadToken);
        // Rebuilds the fixture between entries so that lives, coins or a changed scene do not
        // carry over. The order keeps the calls balanced: gtest made the first SetUp, and its own
        // final TearDown closes the one made here after the last entry.
        TearDown();
        SetUp();
    }
}

TEST_F(DebugConsole, LiquidRowsActOnTheTunerAndTheLiquidHub) {
    // The test needs a level that provides both a FluidInteraction and the tuner, and the two
    // asserts below stop it if either is missing.
    DebugTests* console = OpenConsole("Level_016");
    ASSERT_NE(console, nullptr);
    FluidInteraction* hub = console->TimeSpend.get();
    ASSERT_NE(hub, nullptr);
    auto* tuner = Optimzation::Optimaizor::instance.get();
    ASSERT_NE(tuner, nullptr);

    // The starting setting is read instead of assumed, and going up and then down must return to
    // it. This needs a start value that has room for one step up.
    const int setting = tuner->CurrentSetting();
    ButtonOf("Fluid Settings +1")->Press();
    EXPECT_EQ(tuner->CurrentSetting(), setting + 1);
    ButtonOf("Fluid Settings -1")->Press();
    EXPECT_EQ(tuner->CurrentSetting(), setting);
    // the tuner writes its change into the console
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    // Comparing rfind(prefix, 0) with 0 is a starts-with test. The rest of the line varies, so
    // only the quality number and the order of the two lines are fixed: quality second to last,
    // resolution last.
    EXPECT_EQ(lines[lines.size() - 2].rfind("Quality:" + std::to_string(setting) + " -- ", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back().rfind("Resolution:", 0), 0u) << lines.back();

    hub->percentToInteract = 4.5f;
    ButtonOf("Percent +3")->Press();
    EXPECT_FLOAT_EQ(hub->percentToInteract, 7.5f);
    EXPECT_EQ(Lines().back(), "7.5");
    // Tests the limit at its edge: a value of exactly 3 stays at 3 instead of falling to 0, and
    // the unchanged value is still written to the console. From 4.5 the opposite button gave 7.5.
    hub->percentToInteract = 3;
    ButtonOf("Percent -3")->Press();
    EXPECT_FLOAT_EQ(hub->percentToInteract, 3);  // only while above 3
    EXPECT_EQ(Lines().back(), "3");

    // One is the lowest value the button leaves: pressing -1 there changes nothing but still
    // reports the value. The following +1 shows that the field can move from the limit to 2.
    hub->SkipFramesHelper = 1;
    ButtonOf("Skip frames -1")->Press();
    EXPECT_EQ(hub->SkipFramesHelper, 1);
    EXPECT_EQ(Lines().back(), "skipFrames now is 1");
    ButtonOf("Skip frames +1")->Press();
    EXPECT_EQ(hub->SkipFramesHelper, 2);
    EXPECT_EQ(Lines().back(), "skipFrames now is 2");

    ButtonOf("Step up")->Press();
    EXPECT_EQ(Lines().back().rfind("step now is ", 0), 0u);
}

TEST_F(DebugConsole, ClearPrefsAndRestartEmptiesTheStoreAndLoadsTheLogo) {
    ASSERT_NE(OpenConsole(), nullptr);
    engine::Prefs::SetInt("someKey", 4);
    ButtonOf("Clear prefs and restart")->Press();
    // The key must be gone as soon as the press returns, before any frame runs. The scene change
    // is checked separately, after two frames.
    EXPECT_FALSE(engine::Prefs::HasKey("someKey"));
    Steps(2);
    EXPECT_EQ(ActiveName(), "Logo");
}

TEST_F(DebugConsole, TypedLinesRunTheirButtonOrAnswer) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    std::vector<WinLooseCondition::Condition> conditions;
    const auto token = EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) { conditions.push_back(c); });
    // Both spellings must reach the label "WIN ", so matching ignores letter case and surrounding
    // spaces. Clearing the list on each pass lets the comparison prove one condition per command.
    for (const char* line : {"win", " Win "}) {
        conditions.clear();
        console->RunCommand(line);
        EXPECT_EQ(conditions, std::vector{WinLooseCondition::Condition::BY_SKIP}) << line;
    }
    const size_t before = Lines().size();
    console->RunCommand("help");
    const std::vector<std::string> lines = Lines();
    // The slice from the old line count to the end must equal the whole label list, so RunCommand
    // adds no echo or heading of its own for help.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), kLabels);
    console->RunCommand("wi");
    // "wi" is a prefix of "win", yet it is refused: a command has to match a whole label.
    EXPECT_EQ(Lines().back(), "Unknown command: wi");

    // Up and Down move the highlight; Return on an empty line presses it
    const int lives = LifeController::LifeCount();
    // The first step selects index 0, so eight steps end at index 7. The extra step down and back
    // up must leave the highlight where it was.
    for (int i = 0; i < 8; ++i) console->MoveHighlight(+1);  // "ADD 1 LIFE "
    console->MoveHighlight(+1);
    console->MoveHighlight(-1);
    EXPECT_EQ(console->Labels()[static_cast<size_t>(console->highlighted())], "ADD 1 LIFE ");
    console->RunCommand("");
    EXPECT_EQ(LifeController::LifeCount(), lives + 1);
    // the column scrolls the highlighted button into view, down to the last and back up
    auto inView = [&](const std::string& label) {
        // One frame lets the scroll and the layout take effect before the rectangles are read.
        Step();
        const engine::Rect b = ButtonOf(label)->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect v = ButtonOf(label)->GetComponentInParent<engine::ScrollRect>()->GetComponent<engine::RectTransform>()->screenRect();
        // Both rectangles are in screen units, with one unit of tolerance at either end. For a
        // view from 100 to 500, a button from 469 to 501 still counts as visible, but one ending
        // at 502 does not.
        return b.y >= v.y - 1 && b.y + b.height <= v.y + v.height + 1;
    };
    // The last button has to start out of view; otherwise finding it visible later would not prove
    // that the column scrolled.
    EXPECT_FALSE(inView("Clear prefs and restart"));
    // Forty steps exceed the 28 labels, so ending on the last one shows that the highlight stops
    // there. A wrapping walk from index 7 would reach 47 and land on 19. The way back up tests the
    // same at index 0.
    for (int i = 0; i < 40; ++i) console->MoveHighlight(+1);
    EXPECT_EQ(console->Labels()[static_cast<size_t>(console->highlighted())], "Clear prefs and restart");
    EXPECT_TRUE(inView("Clear prefs and restart"));
    for (int i = 0; i < 40; ++i) console->MoveHighlight(-1);
    EXPECT_EQ(console->highlighted(), 0);
    EXPECT_TRUE(inView("Prev"));
    EventsController::OnCondition.Remove(token);
}

TEST_F(DebugConsole, FrameRateShowsPauseUntilTheTimeScaleIsOneAgain) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    Steps(60);
    EXPECT_EQ(console->fpsCounter->text, "FPS :60 P: 1");
    engine::Time::timeScale = 0.5f;
    // Ninety frames are 1.5 s unscaled, or 0.75 s of game time at half speed. That is longer than
    // the counter's wait of 0.5 s, so it gets to notice the changed scale.
    Steps(90);
    EXPECT_EQ(console->fpsCounter->text, "Pause");
    engine::Time::timeScale = 0;
    // The marker text reveals any write by the counter: 120 frames pass two real seconds but no
    // game time, so it must survive.
    console->fpsCounter->text = "held";
    Steps(120);
    EXPECT_EQ(console->fpsCounter->text, "held");  // waiting 0.5 s of game time that does not pass
    engine::Time::timeScale = 1;
    Steps(60);
    EXPECT_EQ(console->fpsCounter->text, "FPS :60 P: 1");
}

TEST_F(DebugConsole, LinesAreWrittenToTheLogAndClearedAfterAShortDelay) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    console->WriteLine("first");
    console->WriteLine("second");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Logged("second"));
    // The references are copied before the clear, because the console empties its own list at once
    // while the line objects live on for a moment. A reference tests false once its object is
    // destroyed.
    std::vector<engine::Ref<engine::GameObject>> objects = console->text_instances;
    console->ClearWriteLine();
    EXPECT_TRUE(console->text_instances.empty());
    // Eight frames of 1/60 s make about 0.133 s, a little more than the longest delay of 0.1 s.
    Steps(8);  // each goes within 0.1 s
    for (const auto& o : objects) EXPECT_FALSE(o) << "a line outlived its delay";
}

TEST_F(DebugConsole, FieldDumpAndRefSetInt) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    engine::GameObject* target = engine::GameObject::Create("Target");
    auto* hub = target->AddComponent<engine::HorizontalLayoutGroup>();
    hub->spacing = 4;
    auto* rect = target->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {10, 20};

    console->ReflectObjectFeilds(hub);
    std::vector<std::string> lines = Lines();
    const auto header = std::find(lines.begin(), lines.end(), "------ Read fields of: Target ------");
    // The field searches begin at the header, so lines written earlier cannot satisfy them. The
    // iterator must be valid for that, hence the assert.
    ASSERT_NE(header, lines.end());
    // Values have a fixed text form in the dump: the float 4 is written with a decimal, as 4.0,
    // and a boolean as a word.
    EXPECT_NE(std::find(header, lines.end(), "spacing = 4.0"), lines.end());
    EXPECT_NE(std::find(header, lines.end(), "childControlWidth = false"), lines.end());
    console->ReflectObjectPrpertys(rect);
    lines = Lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("sizeDelta = [10", 0) == 0; }),
              lines.end());

    // an int field: read, added to, written back and reported
    auto* text = target->AddComponent<engine::Text>();
    text->text = "label";
    console->RefSetInt("HorizontalLayoutGroup", "childAlignment", target, 3);
    // The field needs a cast before it can be compared with a number, yet RefSetInt accepts it as
    // an int field.
    EXPECT_EQ(static_cast<int>(hub->childAlignment), 3);
    EXPECT_EQ(Lines().back(), "[REF] childAlignment now 3");
    // a missing field, a field of another type, a missing component: an error naming it, nothing changed
    struct Bad {
        const char* type;
        const char* field;
        const char* error;
    };
    for (Bad b : {Bad{"HorizontalLayoutGroup", "noSuchField", "no field noSuchField"},
                  Bad{"Text", "text", "the field text is not an int"},
                  Bad{"HorizontalLayoutGroup", "spacing", "the field spacing is not an int"},
                  Bad{"Image", "color", "no component Image on Target"}}) {
        SCOPED_TRACE(b.field);
        // The error has to appear in the log while the number of console lines stays the same, so
        // a refused change never looks like a successful one to someone reading the console.
        const size_t count = Lines().size();
        console->RefSetInt(b.type, b.field, target, 5);
        EXPECT_TRUE(Logged(b.error));
        EXPECT_EQ(Lines().size(), count);
    }
    // These fields were the targets of the two calls with a wrong type, and they must still hold
    // the values given above.
    EXPECT_EQ(text->text, "label");
    EXPECT_FLOAT_EQ(hub->spacing, 4);
}

}  // namespace

namespace {

class DebugConsoleKeys : public debug_rig::DebugRigTest {
protected:
    // Plays a script frame by frame, as the main loop does.
    void Play(const std::string& script) {
        ASSERT_TRUE(engine::Input::LoadScriptText(script));
        // Script frames count from 1 in each call, and one more frame runs after the last entry. A
        // script ending with "3 key Return" therefore runs four frames.
        for (int f = 1; f <= engine::Input::ScriptLastFrame() + 1; ++f) {
            // The order matters: the new input frame begins first, the script then adds its keys
            // and text, and only then does Step run the objects that read them.
            engine::Input::BeginFrame();
            engine::Input::ApplyScript(f);
            Step();
        }
    }
};

TEST_F(DebugConsoleKeys, TheLineHoldsTheKeyboardSoTypingFiresNoDeveloperKey) {
    DebugTests* console = OpenConsole();
    ASSERT_NE(console, nullptr);
    Step();
    EXPECT_EQ(engine::Input::KeyboardFocus(), console->commandLine.get());
    std::vector<WinLooseCondition::Condition> conditions;
    const auto token = EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) { conditions.push_back(c); });
    const int lives = LifeController::LifeCount();
    // "S" of "SKIP 10" also comes as a key press in a window: the developer key S spends no life
    Play("1 text SKIP 10\n2 key S\n3 key Return\n");
    // Key S would spend a life if it reached the game, so an unchanged count shows that the
    // command line kept it.
    EXPECT_EQ(LifeController::LifeCount(), lives);
    EXPECT_EQ(conditions, std::vector{WinLooseCondition::Condition::BY_SKIP});
    EXPECT_TRUE(HasLine("> SKIP 10"));
    // The line is emptied and keeps the focus after Return. The next part relies on both, since
    // its Return must arrive on an empty line.
    EXPECT_EQ(console->commandLine->text, "");
    EXPECT_EQ(engine::Input::KeyboardFocus(), console->commandLine.get());

    // Down eight times reaches "ADD 1 LIFE "; Return on the empty line presses it
    std::string downs;
    // The presses fall on frames 2, 4 and so on up to 16, with a free frame between them so that
    // each is a separate key press. Return follows on frame 20.
    for (int f = 1; f <= 8; ++f) downs += std::to_string(2 * f) + " key Down\n";
    Play(downs + "20 key Return\n");
    EXPECT_EQ(console->Labels()[static_cast<size_t>(console->highlighted())], "ADD 1 LIFE ");
    EXPECT_EQ(LifeController::LifeCount(), lives + 1);

    // BackQuote hides the console and gives the keys back to the game
    Play("1 key BackQuote\n");
    EXPECT_FALSE(console->isVisible);
    EXPECT_EQ(engine::Input::KeyboardFocus(), nullptr);
    Play("1 key S\n");
    // The count is back at its first value: the highlighted button added one life, and S has now
    // spent one because the hidden console no longer holds the keyboard.
    EXPECT_EQ(LifeController::LifeCount(), lives);
    Play("1 key BackQuote\n");
    EXPECT_TRUE(console->isVisible);
    EXPECT_EQ(engine::Input::KeyboardFocus(), console->commandLine.get());
    EventsController::OnCondition.Remove(token);
}

}  // namespace

namespace {

TEST_F(DebugConsole, SceneAndRenderOperations) {
    DebugTests* console = OpenConsole("Level_016");
    ASSERT_NE(console, nullptr);
    // the object "Decorations" moves half a unit in depth either way; every sprite by the motion
    engine::GameObject* decorations = engine::GameObject::Create("Decorations");
    console->MoveDecorations(true);
    EXPECT_FLOAT_EQ(decorations->transform().position().z, 0.5f);
    console->MoveDecorations(false);
    // Two moves back from 0.5 end at -0.5, so the call moves the object by a fixed amount and does
    // not switch between two positions.
    console->MoveDecorations(false);
    EXPECT_FLOAT_EQ(decorations->transform().position().z, -0.5f);
    auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    console->MoveAllSpritesByZ(2);
    EXPECT_FLOAT_EQ(sprite->transform().position().z, 2);
    // an object's visibility
    console->ToggleSceneObject(decorations);
    EXPECT_FALSE(decorations->activeSelf());

    // the liquid renderer's scale and its switch
    auto* fluid = engine::World::FindObjectOfType<engine::FluidRenderer>();
    ASSERT_NE(fluid, nullptr);
    // FluidSetScale adds its argument to the current scale, so the starting value is kept for the
    // comparison.
    const float scale = fluid->renderScale;
    console->FluidSetScale(0.25f);
    EXPECT_FLOAT_EQ(fluid->renderScale, scale + 0.25f);
    EXPECT_EQ(Lines().back().rfind("New particles render scale: ", 0), 0u);
    console->FluidRenderActive();
    EXPECT_FALSE(fluid->enabled());
    console->FluidRenderActive();
    EXPECT_TRUE(fluid->enabled());

    // a pipeline preset becomes the active one as a copy; the six toggles act on the active one
    engine::RenderPipelineAsset preset;
    preset.SetName("Low");
    preset.settings.renderScale = 0.5f;
    console->ChangeRenderPipelineAssets(&preset);
    auto& p = engine::GraphicsSettings::renderPipeline();
    EXPECT_EQ(p.name, "Low");
    // Changing the preset after the switch must not reach the active pipeline. The copy also
    // matters for lifetime, as this preset is a local that ends with the test.
    preset.settings.renderScale = 2;
    EXPECT_FLOAT_EQ(p.renderScale, 0.5f);
    // Through the reference `p` the toggles are seen directly. The starting flags are read first,
    // so the checks ask only for a change and not for particular defaults.
    const bool hdr = p.supportsHDR, dynamic = p.supportsDynamicBatching, batcher = p.useSRPBatcher;
    console->ToggleHDR();
    console->ToggleDynamicBatching();
    console->ToggleBatcher();
    EXPECT_NE(p.supportsHDR, hdr);
    EXPECT_NE(p.supportsDynamicBatching, dynamic);
    EXPECT_NE(p.useSRPBatcher, batcher);
    // The distance is set to 5 to give the toggle a known start; two calls must go to 25 and back.
    p.shadowDistance = 5;
    console->ToggleShadowDistance();
    EXPECT_FLOAT_EQ(p.shadowDistance, 25);
    console->ToggleShadowDistance();
    EXPECT_FLOAT_EQ(p.shadowDistance, 5);
    // Each call moves the scale by 0.1: 0.5 to 0.6, then 0.5, then 0.4. The float comparison
    // allows for the rounding of such steps.
    console->RenderScaleUp();
    EXPECT_FLOAT_EQ(p.renderScale, 0.6f);
    console->RenderScaleDown();
    console->RenderScaleDown();
    EXPECT_FLOAT_EQ(p.renderScale, 0.4f);
}

TEST_F(DebugConsole, DebugSceneLetsTheHeroWalkByHand) {
    Open("Level_001");
    Step();
    Hero* hero = Hero::instance();
    ASSERT_NE(hero, nullptr);
    // No frame follows, so the component must find the hero and change it while it is being added.
    // That is why the level is opened and stepped first.
    engine::GameObject::Create("DebugScene")->AddComponent<DebugScene>();
    EXPECT_TRUE(Logged("Set hero debug input allowed"));
    EXPECT_TRUE(hero->manualMovement);
    EXPECT_FLOAT_EQ(hero->motionSpeed, 10);
}

}  // namespace

namespace {

// A console whose template lists a pipeline preset and an object to toggle: their buttons take
// their places in the creation order (presets first, visibility buttons before the last row).
TEST_F(DebugConsole, PresetAndVisibilityButtonsTakeTheirPlaces) {
    std::ifstream in(std::string(LORNFIELD_CONTENT_DIR) + "/resources/Debug/DebugConsole.json");
    nlohmann::json console = nlohmann::json::parse(in);
    nlohmann::json& root = console["root"];
    // The new child gets id 900, and the toggle list below refers to it by that number, so the id
    // must not occur elsewhere in the template.
    root["children"].push_back({{"name", "Lanterns"}, {"id", 900}, {"components", nlohmann::json::array()}});
    for (auto& c : root["components"])
        if (c["type"] == "DebugTests") {
            c["renderPipelineAssets"] = {"Pipelines/Low"};
            c["objectsToToggle"] = {{{"ref", 900}}};
        }
    // The build is written first because it supplies the rig and settings in the temporary folder.
    // Its only scene has no objects, so the console is instantiated by hand from the changed
    // template.
    WriteBuild({{"Fixture", "[]"}});
    WriteContent("resources/Debug/DebugConsole.json", console.dump());
    WriteContent("resources/Pipelines/Low.json", R"({"type": "RenderPipelineAsset", "renderScale": 0.5, "supportsHDR": false})");
    Open("Fixture");
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{DebugToolsOpener::kConsoleTemplate});
    ASSERT_NE(g, nullptr);
    auto* tests = g->GetComponent<DebugTests>();
    std::vector<std::string> expected = kLabels;
    expected.insert(expected.begin(), "SRP_Low");
    // The position is searched for again after the first insertion, which moved the entries and
    // invalidated older iterators. "Fluid Settings +1" is now at index 20, and the visibility
    // button takes that place.
    expected.insert(std::find(expected.begin(), expected.end(), "Fluid Settings +1"), "vis_Lanterns");
    EXPECT_EQ(tests->Labels(), expected);

    ButtonOf("SRP_Low")->Press();
    // The asset text holds no name, so "Low" comes from its path "Pipelines/Low"; the button label
    // is the same name after "SRP_".
    EXPECT_EQ(engine::GraphicsSettings::renderPipeline().name, "Low");
    EXPECT_FLOAT_EQ(engine::GraphicsSettings::renderPipeline().renderScale, 0.5f);
    EXPECT_FALSE(engine::GraphicsSettings::renderPipeline().supportsHDR);
    // The lookup goes through the instance `g`, because the button acts on the instantiated child.
    // Two presses must hide it and show it again.
    engine::GameObject* lanterns = g->transform().Find("Lanterns")->gameObject();
    ButtonOf("vis_Lanterns")->Press();
    EXPECT_FALSE(lanterns->activeSelf());
    ButtonOf("vis_Lanterns")->Press();
    EXPECT_TRUE(lanterns->activeSelf());
}

}  // namespace
