// The right button, the wheel and typed text in input scripts, and the keyboard focus of text fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/kernel/log.h"

namespace engine {
namespace {

// Runs input scripts given as text and checks what they make visible frame by frame: the right
// button, the summed wheel and the typed characters. It also checks that malformed lines are
// refused with a logged reason, and that a focus owner hides the keyboard from other readers.
// Frame() starts a frame before applying the script, since BeginFrame clears the one-frame states
// and would wipe out events applied earlier. Log output is captured so that messages can be
// searched.
class InputExtraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Input::Reset();
        Log::StopCapture();
        Log::SetEcho(true);
    }
    void Frame(int n) {
        Input::BeginFrame();
        Input::ApplyScript(n);
    }
};

TEST_F(InputExtraTest, RightButtonWheelAndTextApplyAtTheirFrames) {
    ASSERT_TRUE(Input::LoadScriptText(
        "1 rdown 10 20\n"
        "2 wheel -1.5\n"
        "2 wheel 0.5\n"
        "3 rup 30 40\n"
        "4 text My Cave  2\n"
        "5 text \xc3\xa9t\xc3\xa9\r\n"));
    Frame(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the right button is not the pointer";
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
    Frame(2);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // -1.5 and 0.5 both belong to frame 2 and sum to -1.0.
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, -1.0f) << "a frame's wheel lines add up";
    Frame(3);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    EXPECT_EQ(Input::MouseScrollDelta().y, 0.0f) << "the wheel reads 0 in the next frame";
    Frame(4);
    EXPECT_EQ(Input::InputString(), "My Cave  2") << "inner spaces are typed as they stand";
    Frame(5);
    // The line ended in a carriage return and a newline; neither is typed, and the multi-byte
    // characters arrive as the same bytes.
    EXPECT_EQ(Input::InputString(), "\xc3\xa9t\xc3\xa9");
    Frame(6);
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputExtraTest, BadLinesOfTheNewEventsAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 rdown 5\n", "'rdown' takes 2 argument(s), got 1"},
        {"1 rup a b\n", "bad coordinates"},
        {"1 wheel\n", "'wheel' takes 1 argument(s), got 0"},
        {"1 wheel up\n", "bad wheel movement 'up'"},
        {"1 text\n", "'text' takes the characters to type"},
        {"1 text \n", "'text' takes the characters to type"},
    };
    for (auto& [text, logged] : cases) {
        // Starting a new capture drops the previous row's messages, which could otherwise satisfy
        // the search below.
        Log::StartCapture();
        EXPECT_FALSE(Input::LoadScriptText(text, "bad.txt")) << text;
        EXPECT_TRUE(Log::Contains(logged)) << text;
    }
}

TEST_F(InputExtraTest, KeyboardFocusHidesKeysFromEveryoneButItsOwner) {
    // Their addresses serve as owner identities; the values are not used.
    int field = 0, other = 0;
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::L);
    Input::InjectKeyDown(KeyCode::LeftControl);
    Input::SetKeyboardFocus(&field);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::L));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKeyDownFor(&field, KeyCode::L));
    EXPECT_FALSE(Input::GetKeyDownFor(&other, KeyCode::L));
    Input::ReleaseKeyboardFocus(&other);  // only the owner lets go
    EXPECT_EQ(Input::KeyboardFocus(), &field);
    Input::ReleaseKeyboardFocus(&field);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    // The press is still current in this frame, but the owner's query answers false once the owner
    // has let go.
    EXPECT_FALSE(Input::GetKeyDownFor(&field, KeyCode::L));
}

}  // namespace
}  // namespace engine
