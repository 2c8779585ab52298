// The keyboard's named axes and their button-down.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"

namespace engine {
namespace {

// Checks the axes "Horizontal" and "Vertical" as computed from held keys, and the button-down that
// each axis offers. The tests inject key presses or pass in an SDL event, then query Input by axis
// name. Input keeps its state behind static calls, so the fixture resets it on both sides of a
// test to stop held keys from leaking into the next one.
class InputAxesTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputAxesTest, RawAxesFromTheirKeys) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::Left}, -1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::Right}, 1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::Left, KeyCode::D}, 0, 0},  // opposite keys cancel out
        {{KeyCode::Up}, 0, 1},
        {{KeyCode::Down, KeyCode::Right}, 1, -1},
        {{KeyCode::W}, 0, 0},  // not an axis key
    };
    for (const Case& c : cases) {
        // Without this reset the keys of earlier rows would stay held and add to this row's sum.
        Input::Reset();
        for (KeyCode k : c.held) Input::InjectKeyDown(k);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.held.size();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    }
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
}

TEST_F(InputAxesTest, ButtonDownOnlyInThePressFrame) {
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::Left);
    EXPECT_TRUE(Input::GetButtonDown("Horizontal"));
    EXPECT_FALSE(Input::GetButtonDown("Vertical"));
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    Input::BeginFrame();  // held on
    EXPECT_FALSE(Input::GetButtonDown("Horizontal"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Left is still held here, so a second key of the same axis counts as a new press even though
    // the two directions cancel out.
    Input::InjectKeyDown(KeyCode::D);
    EXPECT_TRUE(Input::GetButtonDown("Horizontal")) << "either direction counts";
}

TEST_F(InputAxesTest, NumLockKeyFromSdlAndByName) {
    // Zeroing the event leaves its repeat flag at 0, so it counts as a fresh press.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_NUMLOCKCLEAR;
    Input::BeginFrame();
    Input::HandleSdlEvent(e);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::NumLock));
    KeyCode k = KeyCode::None;
    ASSERT_TRUE(KeyCodeFromName("NumLock", k));
    EXPECT_EQ(k, KeyCode::NumLock);
}

}  // namespace
}  // namespace engine
