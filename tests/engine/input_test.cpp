/*
 * Tests Input from its three sources: injected events, SDL events and text scripts. The usual path
 * is BeginFrame, then events, then queries, because presses, releases, wheel movement and typed
 * text are visible for one frame, while held keys and positions carry on. Scripts are loaded first
 * and fed in by ApplyScript with a frame number; a script that does not load leaves none active.
 * Input and Log are shared static state, so the fixture resets them around each test.
 */
#include "engine/input.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/kernel/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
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
};

TEST_F(InputTest, KeyIsDownHeldThenUpAcrossFrames) {
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::Space);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::Space);  // still held: not a second press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    Input::BeginFrame();
    // A key pressed in an earlier frame reports its release in this frame and is no longer held
    // from the same moment.
    Input::InjectKeyUp(KeyCode::Space);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, PointerIsMouseAndOneTouch) {
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectPointerDown({100, 200});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));

    Input::BeginFrame();
    // A held pointer that has not moved in this frame is Stationary, and the delta starts again
    // from zero.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::MouseDelta(), (Vec2{}));
    Input::InjectPointerMove({110, 190});
    Input::InjectPointerMove({130, 180});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The delta runs from the position at the start of the frame: x goes 100, 110, 130 and y goes
    // 200, 190, 180, which gives 30 and -20.
    EXPECT_EQ(Input::MouseDelta(), (Vec2{30, -20}));  // all movement of the frame
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{30, -20}));
    EXPECT_EQ(Input::MousePosition(), (Vec2{130, 180}));

    Input::BeginFrame();
    Input::InjectPointerUp({135, 180});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The touch outlives the button by the rest of this frame, so that a reader can see the Ended
    // phase; it is gone after the next BeginFrame.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The result is dropped on purpose; the call is made for the error it logs about an index with
    // no touch.
    Input::GetTouch(0);
    EXPECT_TRUE(Log::Contains("no touch at index 0"));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // The loop needs the enumerators to run from 0 to Count without gaps, each with its own name.
    // If two shared a name, the lookup could return just one of them and the other would fail
    // here.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        KeyCode k = static_cast<KeyCode>(i), back = KeyCode::None;
        ASSERT_TRUE(KeyCodeFromName(KeyCodeName(k), back)) << KeyCodeName(k);
        EXPECT_EQ(back, k);
    }
    KeyCode k;
    ASSERT_TRUE(KeyCodeFromName("Alpha1", k));
    EXPECT_EQ(k, KeyCode::Alpha1);
    EXPECT_STREQ(KeyCodeName(KeyCode::KeypadPlus), "KeypadPlus");
    // Every letter has its own name, X included.
    for (char c = 'A'; c <= 'Z'; ++c) {
        ASSERT_TRUE(KeyCodeFromName(std::string(1, c), k)) << c;
        // Letters must stay consecutive in the enum: 'C' has to be A + 2.
        EXPECT_EQ(static_cast<int>(k), static_cast<int>(KeyCode::A) + (c - 'A'));
    }
    // Lookup is case-sensitive, as "Escape" is a known name. An unknown name returns false.
    EXPECT_FALSE(KeyCodeFromName("escape", k));
    EXPECT_FALSE(KeyCodeFromName("Hyper", k));
}

TEST_F(InputTest, SdlEventsMapToKeysPointerAndQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    Input::BeginFrame();
    Input::HandleSdlEvent(e);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));

    Input::BeginFrame();
    // The event still carries SDLK_a and SDL_KEYDOWN from above; the repeat flag alone makes the
    // difference.
    e.key.repeat = 1;  // auto-repeat is not a new press
    Input::HandleSdlEvent(e);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_a;
    Input::HandleSdlEvent(e);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));

    SDL_Event f{};
    f.type = SDL_KEYDOWN;
    f.key.keysym.sym = SDLK_F5;
    Input::HandleSdlEvent(f);
    EXPECT_TRUE(Input::GetKey(KeyCode::F5));
    f.key.keysym.sym = SDLK_KP_PLUS;
    Input::HandleSdlEvent(f);
    EXPECT_TRUE(Input::GetKey(KeyCode::KeypadPlus));

    // No window: window pixels are the logical frame with y flipped.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 40;
    m.button.y = 60;
    Input::HandleSdlEvent(m);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top, the logical frame counts up from the bottom. So y = 60
    // becomes Height() - 60, while x stays 40.
    EXPECT_EQ(Input::MousePosition(), (Vec2{40, static_cast<float>(Renderer::Get().Height() - 60)}));

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // preciseY holds the fraction of a wheel step, which SDL's whole-number y field could not
    // carry.
    w.wheel.preciseY = 1.5f;
    Input::HandleSdlEvent(w);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1.5f);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 0);

    EXPECT_FALSE(Input::QuitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    Input::HandleSdlEvent(q);
    EXPECT_TRUE(Input::QuitRequested());
}

TEST_F(InputTest, ScriptEventsApplyAtTheirFrames) {
    // A hash starts a comment on its own line or after an event, and blank lines are skipped.
    // Lines need not be in frame order: the Escape line for frame 2 stands after the line for
    // frame 3 and still applies in frame 2.
    const char* script =
        "# a tap and a drag\n"
        "\n"
        "1 down 100 200\n"
        "2 move 120 210   # dragging\n"
        "3 up 130 220\n"
        "2 key Escape\n"
        "4 keydown LeftShift\n"
        "6 keyup LeftShift\n"
        "7 quit\n";
    ASSERT_TRUE(Input::LoadScriptText(script, "tap.txt"));
    EXPECT_TRUE(Input::HasScript());
    // The highest frame number in the script, whatever the order of its lines.
    EXPECT_EQ(Input::ScriptLastFrame(), 7);

    // A snapshot of the queries in one frame, taken because the next BeginFrame clears the
    // one-frame states.
    struct Seen {
        bool down, held, up, escDown, escUp, shift, quit;
        Vec2 pos;
    };
    std::vector<Seen> seen;
    // Frame 0 has no events, as script frames count from 1; starting there makes the index into
    // seen equal to the frame number.
    for (int frame = 0; frame <= 7; ++frame) {
        Input::BeginFrame();
        Input::ApplyScript(frame);
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                        Input::GetKeyDown(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape),
                        Input::GetKey(KeyCode::LeftShift), Input::QuitRequested(), Input::MousePosition()});
    }
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].down);
    EXPECT_EQ(seen[1].pos, (Vec2{100, 200}));
    EXPECT_TRUE(seen[2].held);
    EXPECT_FALSE(seen[2].down);
    EXPECT_EQ(seen[2].pos, (Vec2{120, 210}));
    EXPECT_TRUE(seen[3].up);
    EXPECT_EQ(seen[3].pos, (Vec2{130, 220}));
    EXPECT_TRUE(seen[2].escDown);
    // A "key" line is a whole tap: pressed in its own frame 2 and released by itself in frame 3.
    EXPECT_TRUE(seen[3].escUp);
    EXPECT_FALSE(seen[3].escDown);
    EXPECT_FALSE(seen[3].shift);
    EXPECT_TRUE(seen[4].shift);
    // "keydown" holds the key until its "keyup": down in frame 4, still held in frame 5, up in
    // frame 6.
    EXPECT_TRUE(seen[5].shift);
    EXPECT_FALSE(seen[6].shift);
    EXPECT_FALSE(seen[6].quit);
    EXPECT_TRUE(seen[7].quit);
    EXPECT_TRUE(Input::ScriptFinished());
}

TEST_F(InputTest, SkippedFramesStillApplyTheirEvents) {
    ASSERT_TRUE(Input::LoadScriptText("2 down 5 5\n3 up 6 6\n9 key A\n"));
    Input::BeginFrame();
    Input::ApplyScript(4);  // frames 2 and 3 happen at once
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // ApplyScript catches up on frames it was not called for, so the press from frame 2 and the
    // release from frame 3 have both happened. The key line of frame 9 is still waiting, so the
    // script is not finished.
    EXPECT_FALSE(Input::ScriptFinished());
}

TEST_F(InputTest, BadScriptIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"1 down 1 2\n2 jump 3 4\n", "line 2: unknown event 'jump'"},
        {"1 key Escape\n\n# fine\n3 keydown Esc\n", "line 4: unknown key 'Esc'"},
        {"1 down 10\n", "line 1: 'down' takes 2 argument(s), got 1"},
        {"1 up 10 20 30\n", "line 1: 'up' takes 2 argument(s), got 3"},
        {"1 move ten 20\n", "line 1: bad coordinates"},
        {"x down 1 2\n", "line 1: bad frame number 'x'"},
        {"-3 quit\n", "line 1: bad frame number '-3'"},
        {"0 down 1 1\n", "line 1: bad frame number '0' (frames count from 1"},
        {"2147483647 key A\n", "line 1: bad frame number '2147483647'"},
        {"99999999999 quit\n", "line 1: bad frame number '99999999999'"},
        {"1 quit now\n", "line 1: 'quit' takes 0 argument(s)"},
        {"1 keyup\n", "line 1: 'keyup' takes 1 argument(s), got 0"},
        {"5\n", "line 1: missing event"},
    };
    for (const Case& c : cases) {
        // With a good script already loaded, the HasScript check below shows that a failed load
        // also discards the old one.
        ASSERT_TRUE(Input::LoadScriptText("1 down 1 1\n"));  // a script loaded before is dropped too
        Log::StartCapture();
        EXPECT_FALSE(Input::LoadScriptText(c.text, "bad.txt")) << c.text;
        EXPECT_TRUE(Log::Contains(std::string("Input script bad.txt ") + c.logged)) << c.text;
        EXPECT_FALSE(Input::HasScript());
        Input::BeginFrame();
        // Frame 10 lies past the press in frame 1 of the earlier script, so any event left over
        // from it would show up here.
        Input::ApplyScript(10);
        EXPECT_FALSE(Input::GetMouseButton(0)) << "a refused script applies nothing";
    }
}

TEST_F(InputTest, ABadLineIsQuotedAtMost200CharactersLong) {
    const std::string huge(100000, 'x');
    // The long word takes the place of an event name, a frame number, a key name, a coordinate and
    // an event without arguments, as each of these is quoted in its message.
    for (const std::string& text : {"1 " + huge + " 1 2\n", huge + " quit\n", "1 key " + huge + "\n",
                                    "1 down " + huge + " 2\n", "1 " + huge + "\n"}) {
        Log::StartCapture();
        EXPECT_FALSE(Input::LoadScriptText(text, "long.txt"));
        ASSERT_EQ(Log::Captured().size(), 1u);
        const std::string& message = Log::Captured()[0].message;
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        EXPECT_EQ(message.find(std::string(198, 'x')), std::string::npos);
        // A long word is cut to 197 characters plus three dots, 200 in all. Hence a run of 198
        // must not appear, while 197 followed by the dots and the closing quote must.
        EXPECT_NE(message.find(std::string(197, 'x') + "...'"), std::string::npos) << message.substr(0, 300);
    }
    // Control characters are not sent to the terminal as they are.
    Log::StartCapture();
    // The escape character is shown as a question mark and the printable characters after it stay.
    EXPECT_FALSE(Input::LoadScriptText("1 \x1b[2Jboom\n"));
    EXPECT_TRUE(Log::Contains("unknown event '?[2Jboom'"));
}

TEST_F(InputTest, ScriptFileLoadsAndMissingFileIsLogged) {
    // The process id keeps test processes that run at the same time from sharing one file.
    auto path =
        std::filesystem::temp_directory_path() / ("lornfield_input_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the text has reached the file before LoadScript
        // reads it.
        std::ofstream out(path);
        // The carriage return before each newline must be dropped, or it would become part of the
        // key name and the lookup would fail.
        out << "1 keydown Return\r\n2 keyup Return\r\n";  // written on another system
    }
    EXPECT_TRUE(Input::LoadScript(path.string()));
    Input::BeginFrame();
    Input::ApplyScript(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // Deleting the file makes the same path serve as the missing one below.
    std::filesystem::remove(path);

    EXPECT_FALSE(Input::LoadScript(path.string()));
    EXPECT_TRUE(Log::Contains("Cannot read input script"));

    // A folder opens like a file on this system and reads as nothing: it is refused, not taken as an
    // empty script.
    ASSERT_TRUE(Input::LoadScriptText("1 down 1 1\n"));
    // The failed load must also drop the script loaded just above, as with a line that does not
    // parse.
    EXPECT_FALSE(Input::LoadScript(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(Input::HasScript());
    EXPECT_TRUE(Log::Contains("it is a folder"));
}

TEST_F(InputTest, RightButtonWheelAndTextApplyAtTheirFrames) {
    // BeginFrame has to come first: it ends the previous frame's presses, wheel movement and text,
    // and would erase events applied before it.
    auto Frame = [](int n) {
        Input::BeginFrame();
        Input::ApplyScript(n);
    };
    // The text event takes the rest of its line, double space included, whereas the other events
    // split theirs into arguments.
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
    // A right press moves the mouse position but creates no touch; touches follow the left button.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
    Frame(2);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, -1.0f) << "a frame's wheel lines add up";
    Frame(3);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    EXPECT_EQ(Input::MouseScrollDelta().y, 0.0f) << "the wheel reads 0 in the next frame";
    Frame(4);
    EXPECT_EQ(Input::InputString(), "My Cave  2") << "inner spaces are typed as they stand";
    Frame(5);
    EXPECT_EQ(Input::InputString(), "\xc3\xa9t\xc3\xa9");
    Frame(6);
    // Typed text lasts for one frame and then reads as an empty string.
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, BadLinesOfTheNewEventsAreRefused) {
    // The two last rows differ by a trailing space: the space after "text" is just a separator, so
    // in both there is nothing to type.
    const std::pair<const char*, const char*> cases[] = {
        {"1 rdown 5\n", "'rdown' takes 2 argument(s), got 1"},
        {"1 rup a b\n", "bad coordinates"},
        {"1 wheel\n", "'wheel' takes 1 argument(s), got 0"},
        {"1 wheel up\n", "bad wheel movement 'up'"},
        {"1 text\n", "'text' takes the characters to type"},
        {"1 text \n", "'text' takes the characters to type"},
    };
    for (auto& [text, logged] : cases) {
        Log::StartCapture();
        EXPECT_FALSE(Input::LoadScriptText(text, "bad.txt")) << text;
        EXPECT_TRUE(Log::Contains(logged)) << text;
    }
}

TEST_F(InputTest, KeyboardFocusHidesKeysFromEveryoneButItsOwner) {
    int field = 0, other = 0;
    Input::BeginFrame();
    Input::InjectKeyDown(KeyCode::L);
    Input::InjectKeyDown(KeyCode::LeftControl);
    // Focus is taken after the presses, so it also hides keys that are already down, not just
    // later ones.
    Input::SetKeyboardFocus(&field);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::L));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKeyDownFor(&field, KeyCode::L));
    // Asking under another identity does not get round the focus.
    EXPECT_FALSE(Input::GetKeyDownFor(&other, KeyCode::L));
    Input::ReleaseKeyboardFocus(&other);  // only the owner lets go
    EXPECT_EQ(Input::KeyboardFocus(), &field);
    Input::ReleaseKeyboardFocus(&field);
    // Focus hides key state without consuming it: after the release both keys read as before,
    // within the same frame.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetKeyDownFor(&field, KeyCode::L));
}

}  // namespace
}  // namespace engine
