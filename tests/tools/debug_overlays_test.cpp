// The developer overlays and screen tools: the frame counter, the win/loss overlay, the scene and
// resolution switcher, the sprite check, the screenshot keys and the message panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <SDL2/SDL_image.h>

#include "core/rig/Core.h"
#include "debug_rig.h"
#include "engine/clock.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/screen.h"
#include "engine/widgets/text.h"
#include "tools/debug/DebugOverlays.h"
#include "tools/debug/DebugPanel.h"
#include "tools/debug/HiResScreenShots.h"
#include "tools/debug/ScreenChanger.h"

namespace {
namespace fs = std::filesystem;

class DebugOverlays : public debug_rig::DebugRigTest {};

TEST_F(DebugOverlays, FrameCounterWaitsHalfASecondThenShowsFramesOverSeconds) {
    Open("Level_001");
    engine::GameObject* g = engine::GameObject::Create("Fps");
    auto* text = g->AddComponent<engine::Text>();
    auto* fps = g->AddComponent<FPSometr>();
    fps->FPS = text;
    Steps(30);  // 0.5 s exactly: not more than the interval yet
    EXPECT_EQ(text->text, "");
    // This one long frame crosses the interval: 31 frames over 0.6 - 0.0167 = 0.5833 s give 53.14,
    // the figure expected in the text.
    Step(0.1f);
    // counted from its first frame: 31 frames over 0.6 s less that frame's step
    EXPECT_NEAR(fps->fps, 31 / (0.6f - 1 / 60.0f), 0.01f);
    // Only the start of the text is compared, so more digits or words may follow.
    EXPECT_EQ(text->text.rfind("FPS: 53.14", 0), 0u) << text->text;
    // The count returns to zero once a value is shown, so the next value covers its own interval
    // only.
    EXPECT_EQ(fps->frames, 0);
}

TEST_F(DebugOverlays, WinLossOverlayShowsOnlyForItsStates) {
    struct Case {
        Core::State state;
        const char* text;  // null: stays hidden
    };
    // Visibility does not follow from the state's name: Lose stays hidden, and of the knight's
    // deaths listed here water and lava show the text but gas does not. The spelling "Loose" must
    // match what the component writes.
    const Case cases[] = {{Core::State::Win, "Winner"},         {Core::State::DieKnightWater, "Loose"},
                          {Core::State::DieKnightLava, "Loose"}, {Core::State::Lose, nullptr},
                          {Core::State::DieKnightGas, nullptr},  {Core::State::DieOrk, nullptr}};
    Open("Level_001");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        engine::GameObject* root = engine::GameObject::Create("Overlay");
        engine::GameObject* panel = engine::GameObject::Create("WinLoose", &root->transform());
        engine::GameObject* label = engine::GameObject::Create("Label", &panel->transform());
        auto* text = label->AddComponent<engine::Text>();
        auto* gui = root->AddComponent<GUIDevSimple>();
        gui->WinLooseGO = panel;
        gui->Awake();  // the reference is set after creation here
        EXPECT_FALSE(panel->activeSelf());
        // The test never assigns WinLooseText. Awake finds the text on the panel's child and hides
        // the panel, so the label has to exist before Awake is called.
        EXPECT_EQ(gui->WinLooseText.get(), text);
        Core::Get()->SetCurrentState(c.state);
        Step();
        EXPECT_EQ(panel->activeSelf(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(text->text, c.text);
        }
        // Returning to Play also keeps this case's state from reaching the overlay that the next
        // case creates.
        Core::Get()->SetCurrentState(Core::State::Play);
        Step();
        EXPECT_EQ(panel->activeSelf(), c.text != nullptr);  // never hidden again
        // Immediate destruction matters because no frame runs before the next case, whose state
        // change would otherwise meet two overlays.
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(DebugOverlays, ScreenChangerStepsSizesAndSwitchesScenesAtTheEdges) {
    // Three empty scenes are enough to tell a wrap at either end from a step to the neighbour,
    // which would land on Middle.
    WriteBuild({{"First", "[]"}, {"Middle", "[]"}, {"Last", "[]"}});
    Open("First");
    engine::GameObject* holder = engine::GameObject::Create("Overlay");
    // The changer starts under a holder so that its detachment shows. After one frame it must be a
    // root object kept across loads, or the first scene switch would destroy it.
    engine::GameObject* g = engine::GameObject::Create("Changer", &holder->transform());
    auto* changer = g->AddComponent<ScreenChanger>();
    Step();
    ASSERT_EQ(ScreenChanger::instance.get(), changer);
    EXPECT_TRUE(g->dontDestroyOnLoad());
    EXPECT_EQ(g->transform().parent(), nullptr);
    // a second copy removes itself
    engine::Ref<engine::GameObject> other(engine::GameObject::Create("Changer2"));
    other->AddComponent<ScreenChanger>();
    Steps(2);
    EXPECT_FALSE(other);

    struct Click {
        float x;         // share of the screen width
        float sceneTime;  // before the click
        const char* expected;
    };
    // ignored during the first 2 s; from the first scene to the last and back; the middle does nothing
    const Click clicks[] = {{0.02f, 1.9f, "First"}, {0.02f, 2.1f, "Last"}, {0.5f, 2.1f, "Last"}, {0.97f, 2.1f, "First"}};
    // Click positions are shares of the current width: at 540 pixels, 0.02 is x = 10.8 near the
    // left edge and 0.97 is x = 523.8 near the right.
    const float w = static_cast<float>(engine::Screen::width());
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.x);
        // The time is written directly instead of being waited for. A click takes three frames of
        // about 1/60 s, so a start at 1.9 is still under 2 s at its end.
        changer->SceneTime = c.sceneTime;
        const std::string x = std::to_string(c.x * w);
        // Each script line holds a frame number, an action and a position. The press belongs to
        // frame 1 and the release to frame 2, which is why the loop counts from 1.
        ASSERT_TRUE(engine::Input::LoadScriptText("1 rdown " + x + " 400\n2 rup " + x + " 400\n"));
        for (int f = 1; f <= 2; ++f) {
            // BeginFrame has to precede ApplyScript, because it ends the previous frame's press
            // and release; in the other order it would drop the ones just applied.
            engine::Input::BeginFrame();
            engine::Input::ApplyScript(f);
            Step();
        }
        engine::Input::BeginFrame();  // the release holds for its own frame only
        Step();
        EXPECT_EQ(ActiveName(), c.expected);
    }
    // the first change of a run selects 720 x 1280, the fourth 1080 x 1920; each holds the switch 2 s
    const engine::Vec2 sizes[] = {{720, 1280}, {360, 640}, {180, 320}, {1080, 1920}};
    for (engine::Vec2 size : sizes) {
        // Any value other than zero would do here; it makes the reset to 0 visible after each
        // change.
        changer->SceneTime = 5;
        changer->ChangeResolution();
        EXPECT_EQ(engine::Screen::width(), size.x);
        EXPECT_EQ(engine::Screen::height(), size.y);
        EXPECT_EQ(changer->SceneTime, 0);
    }
    // The resolution is global and outlasts the test, and the screenshot and size label tests
    // expect to start from 540 x 960.
    engine::Screen::SetResolution(540, 960, false);
}

TEST_F(DebugOverlays, HoldingRReloadsTheSceneEveryFrame) {
    Open("Level_001");
    // The changer has to outlive the reload it causes, or the count would stop after the first
    // one.
    engine::GameObject::Create("Changer")->AddComponent<ScreenChanger>();
    Step();
    int loads = 0;
    // The handler captures a local counter by reference, so the token is kept and the handler
    // removed before the test returns.
    const auto token = engine::SceneManager::sceneLoaded.Add([&](const engine::SceneInfo&) { ++loads; });
    engine::Input::InjectKeyDown(engine::KeyCode::R);
    Steps(3);
    engine::Input::InjectKeyUp(engine::KeyCode::R);
    Steps(2);
    // The key is down for three frames, each good for one load. A lower bound leaves room for a
    // further load around the release.
    EXPECT_GE(loads, 3);
    EXPECT_EQ(ActiveName(), "Level_001");
    engine::SceneManager::sceneLoaded.Remove(token);
}

TEST_F(DebugOverlays, SpriteCheckListsEachObjectOnceAndDropsTheGroundsRenderer) {
    Open("Boot");
    auto addRenderer = [](const char* name, const char* sprite) {
        auto* r = engine::GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
        r->shape = engine::SpriteShape::Image;
        r->sprite = sprite;
        return r;
    };
    engine::GameObject* empty = addRenderer("Empty", "")->gameObject();
    addRenderer("Drawn", "art/ui/coin.svg");
    // Ground has no sprite either, yet it is not listed: its renderer is removed instead. The
    // reference shows the removal, which is checked only after a frame has run.
    engine::Ref<engine::SpriteRenderer> ground(addRenderer("Ground", ""));
    auto* check = engine::GameObject::Create("Check")->AddComponent<SpriteNullCheck>();
    EXPECT_TRUE(check->Check());
    // The second run finds Empty again and still returns true, but neither list may grow beyond
    // one entry.
    EXPECT_TRUE(check->Check());
    ASSERT_EQ(check->spriteObjects.size(), 1u);
    ASSERT_EQ(check->nullSpritesRenderer.size(), 1u);
    EXPECT_EQ(check->spriteObjects[0].get(), empty);
    // The message ends with the name of the object at fault, here Empty.
    EXPECT_TRUE(Logged("ЭТО БЫЛ ДУПЛИКАТ ИЛИ ПРОСТО НУЛЕВОЙ СПРАЙТ, ЗАМЕНИ ЕГО Empty"));
    EXPECT_TRUE(Logged(" ДУПЛИКАТ ПОИСК"));
    Step();
    EXPECT_FALSE(ground);
}

class ScreenShots : public DebugOverlays {
protected:
    void SetUp() override {
        DebugOverlays::SetUp();
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/lornfield-debug-shots-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        // The screenshots land in the working directory, so the test moves into its own empty one
        // after saving the old path for TearDown.
        fs::current_path(dir_);
        // minute 7, second 5 of the local time (an hour east of UTC)
        engine::Clock::SetUtcOverride(engine::DateTime::FromYMDHMS(2026, 5, 1, 6, 7, 5, engine::DateTime::Kind::Utc));
        // A whole hour turns 06:07:05 into 07:07:05 and leaves minute and second alone, hence the
        // name 7_5_.png, without leading zeros.
        engine::Clock::SetLocalOffsetOverride(3600);
    }
    void TearDown() override {
        // The process leaves the directory before it is deleted; otherwise later tests would run
        // with a working directory that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
        engine::Clock::ClearOverride();
        DebugOverlays::TearDown();
    }
    HiResScreenShots* Shots(float koef, bool withCamera) {
        Open("Level_001");
        Step();
        auto* shots = engine::GameObject::Create("Shots")->AddComponent<HiResScreenShots>();
        shots->Koef = koef;
        if (withCamera) shots->Cams.push_back({engine::Camera::main()});
        // This frame runs after the factor and camera are set and before any key is pressed, so
        // the component is already running when the key arrives.
        Step();
        return shots;
    }
    static engine::Vec2 PngSize(const std::string& path) {
        SDL_Surface* s = IMG_Load(path.c_str());
        // A missing or unreadable file gives 0 x 0, which no case expects, so the size comparison
        // fails instead of reading through a null surface.
        if (!s) return {0, 0};
        engine::Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
        return size;
    }
    void Press(engine::KeyCode key) {
        engine::Input::InjectKeyDown(key);
        Step();
        // The release gets a frame of its own, so the next press of the same key counts as a new
        // one.
        engine::Input::InjectKeyUp(key);
        Step();
    }
    fs::path dir_, old_;
};

TEST_F(ScreenShots, KAndLWriteTheMinuteAndSecondNamedFile) {
    struct Case {
        engine::KeyCode key;
        float koef;
        engine::Vec2 size;
    };
    // The expected image is the 540 x 960 screen times the factor, so 2 gives 1080 x 1920, with K
    // and L alike.
    for (Case c : {Case{engine::KeyCode::K, 1, {540, 960}}, Case{engine::KeyCode::K, 2, {1080, 1920}},
                   Case{engine::KeyCode::L, 1, {540, 960}}, Case{engine::KeyCode::L, 2, {1080, 1920}}}) {
        SCOPED_TRACE(std::string(engine::KeyCodeName(c.key)) + " " + std::to_string(c.koef));
        Shots(c.koef, true);
        Press(c.key);
        ASSERT_TRUE(fs::exists(dir_ / "7_5_.png"));
        EXPECT_EQ(PngSize((dir_ / "7_5_.png").string()), c.size);
        // The clock is frozen, so every case writes the same name. Unless the file is removed, the
        // next case could pass on the old image.
        fs::remove(dir_ / "7_5_.png");
    }
}

TEST_F(ScreenShots, BadFactorsAndNoCamerasWriteNothing) {
    struct Case {
        engine::KeyCode key;
        float koef;
        bool camera;
        const char* error;  // null: nothing written, nothing logged
    };
    // Without a camera a valid factor fails silently, while a bad factor is logged. The cases do
    // not pin the exact limits: K accepts 2 and refuses 16, L accepts 2 and refuses 9.
    for (Case c : {Case{engine::KeyCode::K, 1, false, nullptr}, Case{engine::KeyCode::K, 0, true, "HiResScreenShots: Koef 0"},
                   Case{engine::KeyCode::K, -1, true, "HiResScreenShots: Koef -1"},
                   Case{engine::KeyCode::K, 16, true, "HiResScreenShots: Koef 16"},
                   Case{engine::KeyCode::L, 0, true, "HiResScreenShots: Koef 0"},
                   Case{engine::KeyCode::L, 9, true, "HiResScreenShots: Koef 9"}}) {
        SCOPED_TRACE(std::string(engine::KeyCodeName(c.key)) + " " + std::to_string(c.koef));
        Shots(c.koef, c.camera);
        Press(c.key);
        // The whole directory must be empty, so a file under an unexpected name fails the test
        // too.
        EXPECT_TRUE(fs::is_empty(dir_));
        if (c.error) {
            EXPECT_TRUE(Logged(c.error));
        }
    }
}

TEST_F(DebugOverlays, MessagePanelBreaksLongWordsAndSurvivesLoads) {
    Open("Level_001");
    DebugPanel* panel = DebugPanel::Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(DebugPanel::Get(), panel);
    const std::string word(100, 'a');
    panel->SendMessage(word);
    // The first line breaks one character earlier than the next: 39 + 40 + 21 = 100 letters, with
    // a line break after the last piece as well.
    EXPECT_EQ(panel->debugText->text, word.substr(0, 39) + "\n" + word.substr(39, 40) + "\n" + word.substr(79) + "\n");
    // a space starts a new run
    panel->Clear();
    // The text is 61 characters long but stays on one line, because neither run of 30 reaches the
    // break. The panel is cleared first since the whole text is compared.
    panel->SendMessage(std::string(30, 'b') + " " + std::string(30, 'c'));
    EXPECT_EQ(panel->debugText->text, std::string(30, 'b') + " " + std::string(30, 'c') + "\n");
    engine::GameObject* scroll = panel->scrollObject.get();
    ASSERT_NE(scroll, nullptr);
    panel->SwitchState();
    EXPECT_FALSE(scroll->activeSelf());
    Open("Level_002");
    Step();
    // The same pointer after the load shows that the hidden panel was kept and not built anew.
    EXPECT_EQ(DebugPanel::Get(), panel);
}

TEST_F(DebugOverlays, SmallHelpers) {
    Open("Level_001");
    engine::GameObject* g = engine::GameObject::Create("Helpers");
    g->AddComponent<InfoHelper>();
    EXPECT_EQ(InfoHelper::LevelName(), "Level_001");
    engine::Time::timeScale = 0.5f;
    // Sixty frames make one second, which counts as 0.5 s at half scale, so the timer follows
    // scaled time. The tolerance of 0.02 is a little over one frame.
    Steps(60);
    engine::Time::timeScale = 1;
    EXPECT_NEAR(InfoHelper::MyTimer(), 0.5f, 0.02f);

    engine::GameObject* placeholder = engine::GameObject::Create("Banner");
    auto* rect = placeholder->AddComponent<engine::RectTransform>();
    engine::GameObject* bannerHolder = engine::GameObject::Create("BannerImitator");
    // The object is inactive while the component is added, so its start-up waits until rt is set;
    // activating it then hides the placeholder at once.
    bannerHolder->SetActive(false);
    bannerHolder->AddComponent<BannerImitator>()->rt = rect;
    bannerHolder->SetActive(true);
    EXPECT_FALSE(placeholder->activeSelf());

    engine::GameObject* sizeButton = engine::GameObject::Create("Size");
    // The same order applies here: button and label must both be assigned before activation, which
    // fills in the current size.
    sizeButton->SetActive(false);
    auto* label = sizeButton->AddComponent<engine::Text>();
    auto* button = sizeButton->AddComponent<engine::Button>();
    auto* size = sizeButton->AddComponent<ButtonChangeSize>();
    size->Btn = button;
    size->T = label;
    sizeButton->SetActive(true);
    EXPECT_EQ(label->text, "Size: 540x960");
    auto* changer = engine::GameObject::Create("Changer")->AddComponent<ScreenChanger>();
    // The changer gets a frame to set itself up before the click, whose size change goes through
    // it.
    Step();
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(label->text, "Size: 720x1280");
    // One change moves the index to 1, the entry for 720 x 1280 that the label shows after its
    // next frame.
    EXPECT_EQ(ScreenChanger::current, 1);
    (void)changer;
    engine::Screen::SetResolution(540, 960, false);
}

}  // namespace
