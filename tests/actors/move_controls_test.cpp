// The on-screen stick and buttons: the two-step Down and Release, shared names, keyboard keys and
// axes, the drag limit and the glide back, and the stale-input mends.
#include <gtest/gtest.h>

#include "actors/UI_MoveButton.h"
#include "actors/UI_MoveJoystick.h"
#include "duel_fixture.h"
#include "engine/input.h"
#include "engine/kernel/time.h"

namespace duel {
namespace {

using engine::Vec2;
using engine::Vec3;
using B = UI_MoveButton::EButtonState;

// Both the input state and the sticks' published directions are static, so this fixture clears
// them around each test. Its helpers let a test press a button or stick by calling the pointer
// handlers directly, without an event system.
class MoveControlsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        // Entries here outlive their sticks, as the destroyed-stick test shows, so a direction
        // left by an earlier test would otherwise still answer under "move".
        UI_MoveJoystick::joyDir.clear();
    }
    void TearDown() override {
        engine::Input::Reset();
        // One test stops game time. The scale is static and would stay at 0 for the tests after
        // it.
        engine::Time::timeScale = 1;
        EngineTest::TearDown();
    }
    // Input is advanced before the step, so a key injected before this call is already one input
    // frame old when the components update. A test that needs a fresh key press calls the two
    // parts itself and injects between them.
    void Frame() {
        engine::Input::BeginFrame();
        Step(kDt);
    }
    // The default key is one that no test injects, so such a button answers through its on-screen
    // state alone.
    static UI_MoveButton* Button(const std::string& key, engine::KeyCode code = engine::KeyCode::NumLock) {
        engine::GameObject* g = engine::GameObject::Create("Button " + key);
        auto* b = g->AddComponent<UI_MoveButton>();
        b->inputKey = key;
        b->keyCode = code;
        return b;
    }
    // A stick whose knob rests at (200, 200) under a parent at the origin.
    UI_MoveJoystick* Stick(const std::string& name = "move") {
        // The base stays at the origin, so the knob's local position and the pointer positions
        // share the same numbers: a pointer at (500, 200) is 300 to the right of rest.
        engine::GameObject* base = engine::GameObject::Create("Base");
        engine::GameObject* g = engine::GameObject::Create("Knob", &base->transform());
        g->transform().SetLocalPosition({200, 200, 0});
        auto* s = g->AddComponent<UI_MoveJoystick>();
        s->joyName = name;
        s->Awake();  // registered under the name just given
        Frame();     // start-up step: the rest position
        return s;
    }
    static engine::PointerEventData At(Vec2 p) {
        engine::PointerEventData d;
        d.position = p;
        return d;
    }
};

TEST_F(MoveControlsTest, DownAndReleaseLastTwoFrameSteps) {
    UI_MoveButton* b = Button("strike_a");
    engine::PointerEventData d;
    b->OnPointerDown(d);
    const B afterDown[] = {B::Down, B::Hold, B::Hold};
    for (B expected : afterDown) {
        EXPECT_EQ(b->state, expected);
        EXPECT_EQ(UI_MoveButton::GetButtonDown("strike_a"), expected == B::Down);
        Frame();
        // Down needs two steps to become Hold, hence the extra frame on the first round. The later
        // rounds take one frame each and must find Hold unchanged.
        if (expected == B::Down) {
            EXPECT_EQ(b->state, B::Down) << "the first step only clears the skip";
            Frame();
        }
    }
    EXPECT_TRUE(UI_MoveButton::GetButton("strike_a"));
    b->OnPointerUp(d);
    EXPECT_TRUE(UI_MoveButton::GetButtonUp("strike_a"));
    // Release outlives its first step just as Down does, and the second step brings Null.
    Frame();
    EXPECT_EQ(b->state, B::Release);
    Frame();
    EXPECT_EQ(b->state, B::Null);
    // The button is already Null here, so asking for Null again takes the logging path.
    b->SetButtonState(B::Null, false);
    EXPECT_TRUE(Logged("Button already this state"));
    EXPECT_FALSE(UI_MoveButton::GetButtonDown("Bow"));
}

TEST_F(MoveControlsTest, TwoButtonsOfOneKeyBothAnswer) {
    UI_MoveButton* a = Button("strike_a");
    UI_MoveButton* b = Button("strike_a");
    // Each button is pressed while its twin is at Null. A lookup that stopped at the first button
    // of the name would fail on one of the two rounds.
    for (UI_MoveButton* pressed : {a, b}) {
        engine::PointerEventData d;
        pressed->OnPointerDown(d);
        EXPECT_TRUE(UI_MoveButton::GetButtonDown("strike_a"));
        // Written directly, so that the first button's Down cannot answer for the second one in
        // the next round.
        pressed->state = B::Null;
    }
    b->axis = "Horizontal";
    b->axisDirrection = -1;
    // A held button contributes its own direction, here -1. GetAxisDown is checked with the state
    // at Down.
    b->state = B::Hold;
    EXPECT_EQ(UI_MoveButton::GetAxis("Horizontal"), -1);
    b->state = B::Down;
    EXPECT_TRUE(UI_MoveButton::GetAxisDown("Horizontal"));
    b->state = B::Null;
    EXPECT_EQ(UI_MoveButton::GetAxis("Horizontal"), 0) << "the keyboard's axis then";
}

TEST_F(MoveControlsTest, TheKeyAnswersWhateverTheOnScreenState) {
    UI_MoveButton* b = Button("strike_a", engine::KeyCode::Space);
    // None of these states is Down, so a true GetButtonDown can come from the key alone.
    for (B s : {B::Null, B::Hold, B::Release}) {
        b->state = s;
        engine::Input::Reset();
        engine::Input::InjectKeyDown(engine::KeyCode::Space);
        EXPECT_TRUE(UI_MoveButton::GetButtonDown("strike_a")) << static_cast<int>(s);
        EXPECT_TRUE(UI_MoveButton::GetButton("strike_a"));
    }
    // The button is still at Release from the last round; with the key gone, that state must not
    // read as a press.
    engine::Input::Reset();
    EXPECT_FALSE(UI_MoveButton::GetButtonDown("strike_a"));
}

TEST_F(MoveControlsTest, ADragIsLimitedToJoyDistance) {
    UI_MoveJoystick* s = Stick();
    struct Case {
        Vec2 pointer;
        Vec2 dir;
        Vec3 knob;
    };
    // The limit is 150 from the rest point (200, 200). A pointer 300 to the right gives (1, 0)
    // with the knob stopped at 350, while one only 75 away gives 75 / 150 = 0.5 and the knob sits
    // right under it.
    for (Case c : {Case{{500, 200}, {1, 0}, {350, 200, 0}}, Case{{200, -100}, {0, -1}, {200, 50, 0}},
                   Case{{275, 200}, {0.5f, 0}, {275, 200, 0}}}) {
        engine::PointerEventData d = At(c.pointer);
        s->OnPointerDown(d);
        EXPECT_EQ(s->joystickState, UI_MoveJoystick::EJoystickState::Drag);
        EXPECT_NEAR(s->joyDirrection.x, c.dir.x, 1e-4f);
        EXPECT_NEAR(s->joyDirrection.y, c.dir.y, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(s->transform().localPosition(), c.knob), 0, 1e-3f);
        Frame();
        // The stick's own direction is correct straight after the press; the value published under
        // its name is compared after a frame.
        EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), s->joyDirrection);
        // The next press follows with no frame between, while the knob is still displaced. Its
        // expected direction holds only if the drag is measured from the rest point and not from
        // where the knob was left.
        s->OnPointerUp(d);
    }
    // An unknown name reads as a zero direction and not down, so callers need no check that a
    // stick exists.
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("nothing"), Vec2{});
    EXPECT_FALSE(UI_MoveJoystick::IsDown("nothing"));
}

TEST_F(MoveControlsTest, ReleasedTheDirectionIsZeroWhileTheKnobGlidesBack) {
    UI_MoveJoystick* s = Stick();
    engine::PointerEventData d = At({500, 200});
    s->OnPointerDown(d);
    Frame();
    s->OnPointerUp(d);
    EXPECT_EQ(s->joyDirrection, Vec2{});
    Frame();
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), Vec2{});
    // The glide counts as finished within 2 units of rest, so the test checks distances and not
    // exact equality.
    EXPECT_GT(Vec3::Distance(s->transform().localPosition(), s->startPos), 2.0f) << "still gliding";
    EXPECT_EQ(s->joystickState, UI_MoveJoystick::EJoystickState::Return);
    engine::Input::InjectKeyDown(engine::KeyCode::Right);
    Frame();
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), Vec2{}) << "no keyboard while gliding";
    engine::Input::InjectKeyUp(engine::KeyCode::Right);
    // The cap ends the loop if the knob fails to settle, so the test cannot hang.
    int frames = 0;
    while (s->joystickState != UI_MoveJoystick::EJoystickState::Normal && frames++ < 200) Frame();
    EXPECT_LE(Vec3::Distance(s->transform().localPosition(), s->startPos), 2.0f);
    // A new press during the glide restarts the drag at the pointer.
    s->OnPointerDown(d);
    Frame();
    s->OnPointerUp(d);
    Frame();
    engine::PointerEventData again = At({200, 350});
    s->OnPointerDown(again);
    EXPECT_EQ(s->joystickState, UI_MoveJoystick::EJoystickState::Drag);
    EXPECT_NEAR(s->joyDirrection.y, 1, 1e-4f);
}

TEST_F(MoveControlsTest, KeyboardAxesSteerOnlyAtRest) {
    UI_MoveJoystick* s = Stick();
    // The frame is opened by hand so that both keys go down inside it. Going through Frame() would
    // age the presses before the stick looks at them.
    engine::Input::BeginFrame();
    engine::Input::InjectKeyDown(engine::KeyCode::Left);
    engine::Input::InjectKeyDown(engine::KeyCode::Up);
    Step(kDt);
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), (Vec2{-1, 1}));
    EXPECT_TRUE(UI_MoveJoystick::IsDown("move")) << "the Horizontal button went down this frame";
    Frame();
    EXPECT_FALSE(UI_MoveJoystick::IsDown("move"));
    // Left is still held and would give -1. The drag of 60 out of 150 gives 0.4 instead, which
    // shows which source wins.
    engine::PointerEventData d = At({260, 200});
    s->OnPointerDown(d);
    Frame();
    EXPECT_NEAR(UI_MoveJoystick::GetDirrection("move").x, 0.4f, 1e-4f) << "the drag, not the keys";
}

TEST_F(MoveControlsTest, AStickDestroyedMidDragPublishesZero) {
    UI_MoveJoystick* s = Stick();
    engine::PointerEventData d = At({500, 200});
    s->OnPointerDown(d);
    Frame();
    ASSERT_EQ(UI_MoveJoystick::GetDirrection("move"), (Vec2{1, 0}));
    // Destroying the base takes the knob with it. Without a zero published on the way out, readers
    // of "move" would go on getting (1, 0).
    engine::GameObject::Destroy(s->transform().parent()->gameObject());
    Frame();
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), Vec2{});
    EXPECT_EQ(UI_MoveJoystick::joyDir.count("move"), 1u) << "the entry stays";
    EXPECT_EQ(UI_MoveJoystick::all.count("move"), 0u);
}

TEST_F(MoveControlsTest, TheSecondSticksDestructionKeepsTheFirst) {
    UI_MoveJoystick* first = Stick();
    // Both sticks use the name "move", and the registry keeps the first one.
    UI_MoveJoystick* second = Stick();
    EXPECT_EQ(UI_MoveJoystick::all.at("move"), first);
    engine::PointerEventData d = At({200, 400});
    first->OnPointerDown(d);
    // The second stick's clean-up must neither remove the first one's registration nor overwrite
    // the direction it is publishing.
    engine::GameObject::Destroy(second->gameObject());
    Frame();
    EXPECT_EQ(UI_MoveJoystick::all.at("move"), first);
    EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), (Vec2{0, 1}));
}

TEST_F(MoveControlsTest, APressedButtonDisabledOrDestroyedReadsNull) {
    UI_MoveButton* b = Button("strike_a");
    engine::PointerEventData d;
    b->OnPointerDown(d);
    // No pointer-up is sent here, so disabling has to clear the state itself, and at once: the
    // check follows without a frame.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(b->state, B::Null);
    EXPECT_FALSE(UI_MoveButton::GetButtonDown("strike_a"));
    b->gameObject()->SetActive(true);
    // Pressed again so that destruction, too, meets a button in the Down state.
    b->OnPointerDown(d);
    engine::GameObject::Destroy(b->gameObject());
    Frame();
    EXPECT_TRUE(UI_MoveButton::all.empty());
    EXPECT_FALSE(UI_MoveButton::GetButtonDown("strike_a"));
}

TEST_F(MoveControlsTest, APressAtTimeScaleZeroIsDownForOneFrame) {
    UI_MoveJoystick* s = Stick();
    // With game time stopped, a press dated by game time would look new on every later frame. The
    // loop below shows that the age is counted in frames.
    engine::Time::timeScale = 0;
    engine::PointerEventData d = At({260, 200});
    s->OnPointerDown(d);
    EXPECT_FALSE(UI_MoveJoystick::IsDown("move")) << "delivered after the frame's updates: a press of the next frame";
    Frame();
    EXPECT_TRUE(UI_MoveJoystick::IsDown("move"));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(UI_MoveJoystick::IsDown("move")) << "game time stands still, the frame does not";
    }
}

}  // namespace
}  // namespace duel
