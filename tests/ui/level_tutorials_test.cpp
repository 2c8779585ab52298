// Tutorials in the levels and on the result screen: the hint tutorial, the win-screen tutorial, the
// rats canvas's pause and the focus frames.
#include <gtest/gtest.h>

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/economy/HintController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "ui/TutorController.h"
#include "ui/controls/UI_MenuPanel.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"
#include "ui/tutorials/LevelTutorials.h"
#include "ui_rig.h"

using engine::GameObject;
using T = TutorController::TYPE;
using S = TutorController::STATE;

namespace {

// Fixture for tutorials built by hand inside a real level. Tests set the stored tutorial state
// first, then create the component with closed panels, raise the event it waits for and check both
// the panels and the state left in the controller.
class LevelTutorials : public ui_rig::UiRigTest {
protected:
    // This name hides the rig's scene-opening Open inside the fixture, so the tests here load
    // scenes with OpenLevel.
    static bool Open(const engine::Ref<UI_Panel>& p) { return PanelOpen(p); }
    static TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
    // The component starts with both panels closed. Callers set the Hint state before calling
    // this, so that the tutorial finds it in place when it is created.
    UI_HintTutor* HintTutor() {
        auto* t = GameObject::Create("HintTutor")->AddComponent<UI_HintTutor>();
        t->FrogPanel = ClosedPanel("FrogPanel");
        t->HintPanel = ClosedPanel("HintPanel");
        return t;
    }
};

TEST_F(LevelTutorials, HintTutorStartsOnlyWhenEverythingHolds) {
    struct Case {
        const char* name;
        const char* scene;
        int hints;
        S slot;
        bool shows;
    };
    // The first two rows show that both a due and an already running tutorial open. Each of the
    // others breaks one condition: no hints left, a rats level, or a tutorial that is done.
    const Case cases[] = {
        {"due", "Level_003", 2, S::NeedShow, true},
        {"running", "Level_003", 2, S::InProgress, true},
        {"no hints", "Level_003", 0, S::NeedShow, false},
        {"rats level", "Level_Rats_01", 2, S::NeedShow, false},
        {"done", "Level_003", 2, S::Done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLevel(c.scene);
        GlobalConfigs::Get()->hintSettings.isActive = true;
        HintController* hints = CoreSingleton<HintController>::Get();
        // The level is given a path of one entry, so that the hints count and the state decide the
        // rows and not a missing path.
        hints->bestPath = std::vector<int32_t>{1};
        hints->hintsCount = c.hints;
        Tutor()->SetSTATE(T::Hint, c.slot);
        UI_HintTutor* tutor = HintTutor();
        // Raised by hand, because the level's own start event has passed by the time the tutorial
        // object exists.
        EventsController::OnGameStart.Invoke();
        EXPECT_EQ(Open(tutor->FrogPanel), c.shows);
        // A tutorial that opens moves to InProgress, and one that is refused must leave the stored
        // state untouched, so it can still be shown later if it was due.
        EXPECT_EQ(Tutor()->GetSTATE(T::Hint), c.shows ? S::InProgress : c.slot);
    }
}

TEST_F(LevelTutorials, AHintRequestEndsTheHintTutorFromAnyStateAndRestartsMarkTheKeyOnce) {
    OpenLevel("Level_003");
    GlobalConfigs::Get()->hintSettings.isActive = true;
    // Starts from NotShown, so the request has to finish a tutorial that was never due or running.
    Tutor()->SetSTATE(T::Hint, S::NotShown);
    HintTutor();
    HintController::TryToGetHint.Invoke();
    EXPECT_EQ(Tutor()->GetSTATE(T::Hint), S::Done);
    // Two restarts must leave the same value, 1: the key is a mark and not a count of restarts.
    for (int i = 0; i < 2; ++i) {
        EventsController::OnLevelRestart.Invoke();
        EXPECT_EQ(engine::Prefs::GetInt("HintTutorState"), 1);
    }
}

TEST_F(LevelTutorials, WinScreenTutorBlocksThenSendsToTheCastle) {
    struct Case {
        const char* scene;
        T type;
        bool adsOff;
        bool runs;
    };
    // The first case runs. The second fails on the rats level, and the third because a
    // double-reward tutorial has no use without advertisements.
    for (const Case& c : {Case{"Level_003", T::Knight, false, true}, Case{"Level_Rats_01", T::Knight, false, false},
                          Case{"Level_003", T::DoubleReward, true, false}}) {
        SCOPED_TRACE(c.scene);
        OpenLevel(c.scene);
        if (c.adsOff) AdsOff();
        // The state is set before the component is added and its event raised, so that the
        // decision is made on this state.
        Tutor()->SetSTATE(c.type, S::NeedShow);
        GameObject* g = GameObject::Create("WinScreenTutor");
        auto* tutor = g->AddComponent<UI_WinScreenTutor>();
        tutor->type = c.type;
        tutor->BlockPress = GameObject::Create("BlockPress");
        tutor->BlockPress->SetActive(false);
        tutor->CharacterPanel = ClosedPanel("Character");
        tutor->CastleButtonFocusPanel = ClosedPanel("CastleFocus");
        tutor->fingerObject = GameObject::Create("Finger")->AddComponent<UI_FocusOnUIObject>();
        tutor->castleB = GameObject::Create("CastleButton")->AddComponent<engine::RectTransform>();
        // The tutorial waits for the result screen's exit buttons. Within this call it blocks
        // presses, marks the level as a tutorial level and aims the finger at the castle button.
        RewardTaker::GoOutButtonsAppear.Invoke();
        EXPECT_EQ(tutor->BlockPress->activeSelf(), c.runs);
        EXPECT_EQ(UI_WinScreenTutor::IsTutorLevel(), c.runs);
        EXPECT_EQ(tutor->fingerObject->FocusUIObject.get() == tutor->castleB.get(), c.runs);
        // Brackets a three-second wait: the character is still closed at 2.9 s and open at 3.1 s,
        // by which time the press block must be gone.
        Run(2.9f);
        EXPECT_FALSE(Open(tutor->CharacterPanel));
        Run(0.2f);
        EXPECT_EQ(Open(tutor->CharacterPanel), c.runs);
        EXPECT_FALSE(tutor->BlockPress->activeSelf());
        // IsTutorLevel is static, so destroying the object has to clear it; otherwise the next
        // case would begin as a tutorial level.
        engine::Object::DestroyImmediate(g);
        EXPECT_FALSE(UI_WinScreenTutor::IsTutorLevel());
    }
}

// The rats level's own canvas: the princess explains while play stands still, through the menu
// opening and closing; her "PLAY" starts it, and a canvas switched off returns its stop.
TEST_F(LevelTutorials, RatsCanvasStaysPausedAcrossTheMenu) {
    OpenLevel("Level_Rats_01");
    GameObject* root = GameObject::Find("RatsCanvas");
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<UI_RatsTutorialCanvas>();
    ASSERT_NE(canvas, nullptr);
    Step();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Open(canvas->PrincessPanel_1));
    EXPECT_FALSE(Open(canvas->PrincessPanel_2));
    EXPECT_FALSE(Child(root, "RatsLosePanel")->activeSelf());
    // Frames go on while the time scale is 0, which gives the panel time to appear before the
    // picture is saved.
    Run(0.5f);
    SaveShot("rats_tutorial.png");
    // The menu opens and closes: its token goes back, the canvas's stays.
    GameObject* menu = GameObject::Create("Menu");
    // The menu takes a stop of its own on top of the canvas's. If both shared one switch, closing
    // the menu would set the time scale back to 1 while the princess is still talking.
    menu->AddComponent<UI_MenuPanel>();
    Step();
    menu->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Moving to the second panel must not release the stop; that happens with "Play" on the second
    // panel.
    Tap(Child(canvas->PrincessPanel_1->gameObject(), "Next"));
    Run(0.5f);
    EXPECT_FALSE(Open(canvas->PrincessPanel_1));
    EXPECT_TRUE(Open(canvas->PrincessPanel_2));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Tap(Child(canvas->PrincessPanel_2->gameObject(), "Play"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Time was already running again, so a new stop is taken first. Without it, the check after
    // switching the canvas off would pass even if nothing were returned.
    canvas->PauseTime();
    root->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(LevelTutorials, FocusFramesFollowTheirTargetsAndStayWithoutOne) {
    OpenLevel("Level_003");
    GameObject* canvas = GameObject::Create("FocusCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* frame = GameObject::Create("Frame", &canvas->transform());
    frame->AddComponent<engine::RectTransform>();
    auto* onObject = frame->AddComponent<UI_FocusOnSceneObject>();
    Step();
    auto* frameRect = frame->GetComponent<engine::RectTransform>();
    // An arbitrary place away from the origin, so that a frame moved to a default position would
    // be noticed.
    frameRect->anchoredPosition = {33, 44};
    Step();
    EXPECT_EQ(frameRect->anchoredPosition.x, 33);  // no target: left where it was
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({1, 0, 0});
    onObject->FocusSceneObject = target;
    Step();
    Step();
    // One world unit right of the camera's centre.
    const engine::Vec2 centre{270, 480};
    const engine::Rect placed = frameRect->screenRect();
    // Only the direction is checked to the right, since the distance in pixels depends on the
    // camera's zoom. The target is level with the centre, so the height must match it.
    EXPECT_GT(placed.Center().x, centre.x + 10);
    EXPECT_NEAR(placed.Center().y, centre.y, 1);

    auto* other = GameObject::Create("Button", &canvas->transform())->AddComponent<engine::RectTransform>();
    other->anchoredPosition = {-100, 200};
    GameObject* finger = GameObject::Create("Finger", &canvas->transform());
    finger->AddComponent<engine::RectTransform>();
    auto* onUi = finger->AddComponent<UI_FocusOnUIObject>();
    onUi->FocusUIObject = other;
    // The offset is added after the target's place is found: the finger's centre ends up 5 to the
    // right of the button's and 5 below it.
    onUi->addVector = {5, -5, 0};
    Step();
    Step();
    const engine::Rect button = other->screenRect(), pointed = finger->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(pointed.Center().x, button.Center().x + 5, 0.5);
    EXPECT_NEAR(pointed.Center().y, button.Center().y - 5, 0.5);
}

// The frame on the knight sits where the level camera is heading, without the offset.
TEST_F(LevelTutorials, FocusOnHeroFollowsThePointTheCameraHeadsFor) {
    OpenLevel("Level_001");
    // The level runs for a second first, so that the hero and the level camera are in place before
    // the frame is created.
    Run(1);
    ASSERT_NE(Hero::instance(), nullptr);
    CameraController* level = CameraController::instance();
    ASSERT_NE(level, nullptr);
    GameObject* canvas = GameObject::Create("FocusCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* frame = GameObject::Create("HeroFrame", &canvas->transform());
    auto* rect = frame->AddComponent<engine::RectTransform>();
    // The offset is large on purpose. If this component applied it, the frame would miss the
    // expected point by far more than the tolerance of 1.
    frame->AddComponent<UI_FocusOnHero>()->addVector = {100, 100, 0};
    Step();
    Step();
    // Uses the point the camera is heading for and not its current position, as the two differ
    // while it is still moving.
    const engine::Vec3 expected = engine::Camera::main()->WorldToScreenPoint(level->desiredPosition);
    const engine::Vec2 placed = rect->screenRect().Center();
    EXPECT_NEAR(placed.x, expected.x, 1);
    EXPECT_NEAR(placed.y, expected.y, 1);
}

}  // namespace
