/*
 * Keeps the input state of the process in one State object and answers queries about keys,
 * buttons, touches and axes from it. Two sources feed it, SDL events and a text script with frame
 * numbers, and both go through the same switches, so a query cannot tell them apart. Down and up
 * flags last until the next BeginFrame, which therefore has to run before the frame's events and
 * ApplyScript, or the flags would be wiped before a query saw them. LoadScript checks and reads a
 * file, LoadScriptText parses it into events sorted by frame, and ApplyScript replays those
 * through the Inject calls.
 */
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/kernel/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
// Left, right and middle, in the order ButtonFromSdl numbers them.
constexpr int kButtonCount = 3;

const char* const kKeyNames[] = {
#define LORNFIELD_KEYCODE_NAME(name) #name,
    LORNFIELD_KEYCODES(LORNFIELD_KEYCODE_NAME)
#undef LORNFIELD_KEYCODE_NAME
};
// The table is indexed by the KeyCode value, so it needs exactly one name per code; a mismatch
// stops the build.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeyCount);

// Held, went down this frame, went up this frame.
struct Switches {
    bool held = false, down = false, up = false;
    // Acts on a change only, so a second press while held raises no new `down`. A press and
    // release within one frame leave `down` and `up` both true and `held` false, which is why the
    // touch queries look at all three flags.
    void Set(bool on) {
        if (on && !held) {
            held = true;
            down = true;
        } else if (!on && held) {
            held = false;
            up = true;
        }
    }
    // Ends the one-frame flags; `held` carries over into the next frame.
    void Roll() { down = up = false; }
};

// `position` has meaning for the pointer and second finger types, `key` for KeyDown and KeyUp;
// Quit uses neither.
struct ScriptEvent {
    enum class Type { Down, Move, Up, KeyDown, KeyUp, Quit, Down2, Move2, Up2 };
    int frame = 0;
    Type type = Type::Quit;
    Vec2 position;
    KeyCode key = KeyCode::None;
};

struct State {
    std::array<Switches, kKeyCount> keys{};
    std::array<Switches, kButtonCount> buttons{};
    // `frameStartPosition` is where the pointer stood at BeginFrame, the base that MouseDelta
    // measures from.
    Vec2 position, frameStartPosition, scroll;
    Switches second;  // a second finger (pinch), touch index 1 while the pointer is held
    Vec2 secondPosition, secondFrameStart;
    bool quit = false;
    bool hasScript = false;
    // Sorted by frame once loaded; ApplyScript and ScriptLastFrame depend on that order.
    std::vector<ScriptEvent> script;
    size_t next = 0;  // first script event not applied yet
};

// The state is built on the first call, so it does not depend on the order in which static objects
// of different files are set up.
State& S() {
    static State s;
    return s;
}

int Index(KeyCode k) { return static_cast<int>(k); }
// Refuses value 0 as well as Count and beyond, so a code that passes is a valid index into `keys`.
bool ValidKey(KeyCode k) { return Index(k) > 0 && Index(k) < kKeyCount; }

KeyCode FromSdl(SDL_Keycode sym) {
    // The offset within SDL's range is added to the first code of ours, so this needs the KeyCode
    // letters to be consecutive and in the same order: SDLK_c is 2 past SDLK_a and becomes A + 2.
    // The digit, function key and keypad ranges below work the same way.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(Index(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(Index(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(Index(KeyCode::F1) + (sym - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it is not part of this range and has its own case in
    // the switch.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(Index(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::NumLock;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            // HandleSdlEvent ignores a key that maps to None.
            return KeyCode::None;
    }
}

// SDL counts left, middle, right, while the indices here run left, right, middle. Other buttons
// give -1, which the caller has to drop before indexing.
int ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The whole token must be used up: from_chars would read 12 out of "12x", but the end check
// refuses it. A number too large for int is refused through the error code.
bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", which are no use as coordinates.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The results are views into `line`, so they are valid only as long as its text is.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Whitespace at the end of the line leaves j equal to i, and no empty token is added. A
        // carriage return counts as whitespace, so lines ending in CR LF parse like the others.
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A piece of a script line as it is quoted in a message: at most kMaxQuote characters (a longer one
// is cut and ends in "..."), control characters shown as '?'.
constexpr size_t kMaxQuote = 200;
std::string Quote(std::string_view text) {
    // Three characters are held back for the dots: a text of 250 characters keeps its first 197
    // and comes out as 200 between the quotes.
    std::string out(text.substr(0, text.size() > kMaxQuote ? kMaxQuote - 3 : text.size()));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > kMaxQuote) out += "...";
    return "'" + out + "'";
}

// Frames count from 1 (the first frame of the run); the last one leaves room for a key's release.
constexpr int kLastScriptFrame = std::numeric_limits<int>::max() - 1;

// One line of a script into events; an empty string on success, else what is wrong with it.
std::string ParseLine(std::string_view line, std::vector<ScriptEvent>& out) {
    // Cut before splitting, so a line holding nothing but a remark has no tokens and passes as a
    // success without events.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto t = Tokens(line);
    if (t.empty()) return {};
    ScriptEvent e;
    if (!ParseInt(t[0], e.frame) || e.frame < 1 || e.frame > kLastScriptFrame)
        return "bad frame number " + Quote(t[0]) + " (frames count from 1 to " + std::to_string(kLastScriptFrame) + ")";
    if (t.size() < 2) return "missing event after the frame number";
    std::string_view verb = t[1];
    // `n` counts all tokens, including the frame number and the verb, so expect(4) asks for two
    // arguments; the message subtracts those two again.
    auto expect = [&](size_t n) -> std::string {
        if (t.size() != n)
            return Quote(verb) + " takes " + std::to_string(n - 2) + " argument(s), got " +
                   std::to_string(t.size() - 2);
        return {};
    };
    if (verb == "down" || verb == "move" || verb == "up" || verb == "down2" || verb == "move2" || verb == "up2") {
        if (auto err = expect(4); !err.empty()) return err;
        if (!ParseFloat(t[2], e.position.x) || !ParseFloat(t[3], e.position.y))
            return "bad coordinates " + Quote(std::string(t[2]) + " " + std::string(t[3]));
        e.type = verb == "down"    ? ScriptEvent::Type::Down
                 : verb == "move"  ? ScriptEvent::Type::Move
                 : verb == "up"    ? ScriptEvent::Type::Up
                 : verb == "down2" ? ScriptEvent::Type::Down2
                 : verb == "move2" ? ScriptEvent::Type::Move2
                                   : ScriptEvent::Type::Up2;
        out.push_back(e);
        return {};
    }
    if (verb == "keydown" || verb == "keyup" || verb == "key") {
        if (auto err = expect(3); !err.empty()) return err;
        // None is a name in the table too, so it would be found; it is refused here because SetKey
        // would ignore it during playback.
        if (!KeyCodeFromName(t[2], e.key) || e.key == KeyCode::None)
            return "unknown key " + Quote(t[2]);
        if (verb == "keyup") {
            e.type = ScriptEvent::Type::KeyUp;
            out.push_back(e);
        } else {
            e.type = ScriptEvent::Type::KeyDown;
            out.push_back(e);
            // A "key" line is a press plus a release one frame later: "10 key Space" gives KeyDown
            // at 10 and KeyUp at 11. The release may thus stand ahead of events with a lower frame
            // from later lines, which the sort in LoadScriptText puts right.
            if (verb == "key") {
                ScriptEvent up = e;
                up.type = ScriptEvent::Type::KeyUp;
                up.frame = e.frame + 1;
                out.push_back(up);
            }
        }
        return {};
    }
    if (verb == "quit") {
        if (auto err = expect(2); !err.empty()) return err;
        e.type = ScriptEvent::Type::Quit;
        out.push_back(e);
        return {};
    }
    return "unknown event " + Quote(verb);
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    int i = Index(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

// Compares exactly, including upper and lower case. `out` is left as it was when no name matches.
bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

// Starts a frame by clearing the one-frame flags and taking the current positions as the new base
// for deltas. What is held and where the pointers are stays as it was.
void Input::BeginFrame() {
    State& s = S();
    for (auto& k : s.keys) k.Roll();
    for (auto& b : s.buttons) b.Roll();
    s.second.Roll();
    s.frameStartPosition = s.position;
    s.secondFrameStart = s.secondPosition;
    // Wheel events add up during a frame, so the sum has to start from zero each time.
    s.scroll = {};
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_QUIT:
            // The request stays set across frames; BeginFrame does not clear it, Reset does.
            s.quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Set already ignores a repeat for a key it holds. This test also covers a switch that
            // was let go by Reset or an injected key up while the real key is still pressed: the
            // repeat must not count as a new press.
            if (e.key.repeat) break;
            if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None) SetKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Positions are stored in the renderer's screen coordinates, not window ones; injected
            // and scripted positions are stored unconverted and so must already be in them.
            s.position = Renderer::Get().WindowToScreen(
                {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Taken from the button event itself, so the press is read at the place it happened
            // even if no motion event came before it.
            s.position = Renderer::Get().WindowToScreen(
                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            int b = ButtonFromSdl(e.button.button);
            if (b >= 0) SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            Vec2 d{e.wheel.preciseX, e.wheel.preciseY};
            // SDL marks the event as flipped when the system reverses the scroll direction;
            // negating it gives the same sign on either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            s.scroll += d;
            break;
        }
        // Finger events arrive a second time as mouse events (SDL's touch-to-mouse), which is how a
        // touch becomes the pointer here; reading both would press twice.
        default:
            break;
    }
}

bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keys[Index(k)].down; }
bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().keys[Index(k)].held; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keys[Index(k)].up; }
// Mouse buttons count as well, but the second finger does not.
bool Input::AnyKeyDown() {
    for (auto& k : S().keys)
        if (k.down) return true;
    for (auto& b : S().buttons)
        if (b.down) return true;
    return false;
}

// An index outside 0 to 2 answers false instead of reading past the array.
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtonCount && S().buttons[b].down; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtonCount && S().buttons[b].held; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtonCount && S().buttons[b].up; }
Vec2 Input::MousePosition() { return S().position; }
// Net movement since BeginFrame: from x 100 to 130 and back to 110 within one frame gives 10.
Vec2 Input::MouseDelta() { return S().position - S().frameStartPosition; }
Vec2 Input::MouseScrollDelta() { return S().scroll; }

int Input::TouchCount() {
    const Switches& p = S().buttons[0];
    const Switches& q = S().second;
    // A finger still counts in the frame it lifts, so that callers looping up to the count get to
    // see its Ended phase.
    return (p.held || p.down || p.up ? 1 : 0) + (q.held || q.down || q.up ? 1 : 0);
}

// Valid for indices below TouchCount. The pointer is the left mouse button seen as a finger; the
// second finger moves from index 1 to 0 once the pointer's release frame is over, so an index does
// not identify a finger across frames.
Touch Input::GetTouch(int index) {
    const Switches& q = S().second;
    const bool first = S().buttons[0].held || S().buttons[0].down || S().buttons[0].up;
    // The second finger is index 1 beside the pointer, index 0 when it is down alone.
    if ((index == 1 && first) || (index == 0 && !first)) {
        if (q.held || q.down || q.up) {
            Touch t;
            t.position = S().secondPosition;
            // On the first frame the stored start position may still be where an earlier touch
            // ended, so the difference would be a jump and not a movement.
            t.deltaPosition = q.down ? Vec2{} : S().secondPosition - S().secondFrameStart;
            // `up` is tested first: a tap that starts and ends within one frame is reported as
            // Ended, and Began is not seen for it.
            t.phase = q.up     ? TouchPhase::Ended
                      : q.down ? TouchPhase::Began
                               : (t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved);
            return t;
        }
    }
    // What gets past this is index 0 with an active pointer. Other requests log an error and
    // return a default Touch.
    if (index != 0 || !first) {
        Log::Error("Input.GetTouch: no touch at index " + std::to_string(index));
        return Touch{};
    }
    const Switches& p = S().buttons[0];
    Touch t;
    t.position = MousePosition();
    t.deltaPosition = MouseDelta();
    if (p.up) {
        t.phase = TouchPhase::Ended;
    } else if (p.down) {
        t.phase = TouchPhase::Began;
        // Drops the way the pointer travelled to the place of the press, as for the second finger
        // above.
        t.deltaPosition = {};
    } else {
        t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    return t;
}

namespace {
// The keys of a named axis: negative pair, positive pair. False for an unknown name.
bool AxisKeys(std::string_view name, std::array<KeyCode, 2>& minus, std::array<KeyCode, 2>& plus) {
    if (name == "Horizontal") {
        minus = {KeyCode::Left, KeyCode::A};
        plus = {KeyCode::Right, KeyCode::D};
        return true;
    }
    if (name == "Vertical") {
        // This axis has one key per direction; it is entered twice because the callers test two. W
        // and S do not act on it.
        minus = {KeyCode::Down, KeyCode::Down};
        plus = {KeyCode::Up, KeyCode::Up};
        return true;
    }
    return false;
}
}  // namespace

// Gives -1, 0 or 1, without smoothing. Opposite directions cancel, so Left held with D gives 1 - 1
// = 0, while both keys of one side still count once. An unknown axis gives 0.
float Input::GetAxisRaw(std::string_view axisName) {
    std::array<KeyCode, 2> minus{}, plus{};
    if (!AxisKeys(axisName, minus, plus)) return 0;
    const bool neg = GetKey(minus[0]) || GetKey(minus[1]);
    const bool pos = GetKey(plus[0]) || GetKey(plus[1]);
    return static_cast<float>(pos) - static_cast<float>(neg);
}

// True in the frame a key of either direction goes down; it does not tell which direction.
bool Input::GetButtonDown(std::string_view axisName) {
    std::array<KeyCode, 2> minus{}, plus{};
    if (!AxisKeys(axisName, minus, plus)) return false;
    for (KeyCode k : {minus[0], minus[1], plus[0], plus[1]})
        if (GetKeyDown(k)) return true;
    return false;
}

bool Input::QuitRequested() { return S().quit; }
void Input::RequestQuit() { S().quit = true; }

// The index is not checked here, so callers must pass 0 to 2: HandleSdlEvent filters out -1 and
// the Inject calls use 0.
void Input::SetButton(int button, bool down) { S().buttons[button].Set(down); }
void Input::SetKey(KeyCode key, bool down) {
    if (ValidKey(key)) S().keys[Index(key)].Set(down);
}

// While the pointer is already held this acts as a plain move, because Set ignores the second
// press.
void Input::InjectPointerDown(Vec2 p) {
    S().position = p;
    SetButton(0, true);
}
void Input::InjectPointerMove(Vec2 p) { S().position = p; }
void Input::InjectPointerUp(Vec2 p) {
    S().position = p;
    SetButton(0, false);
}
void Input::InjectSecondTouchDown(Vec2 p) {
    S().secondPosition = p;
    S().second.Set(true);
}
// Without a preceding down this changes just the stored position; TouchCount does not report the
// finger.
void Input::InjectSecondTouchMove(Vec2 p) { S().secondPosition = p; }
void Input::InjectSecondTouchUp(Vec2 p) {
    S().secondPosition = p;
    S().second.Set(false);
}
void Input::InjectKeyDown(KeyCode k) { SetKey(k, true); }
void Input::InjectKeyUp(KeyCode k) { SetKey(k, false); }

// Held keys are dropped without an `up` flag, and a loaded script and a quit request go too.
void Input::Reset() { S() = State{}; }

namespace {
// The largest input script file read (a replay of many hours stays far below it).
constexpr size_t kMaxScriptFileBytes = size_t{64} << 20;
}  // namespace

bool Input::LoadScript(const std::string& path) {
    // Any script loaded earlier is dropped as well, so a failed load cannot leave the old one
    // playing. It returns false so that callers can return its result directly.
    auto refuse = [&](const std::string& why) {
        S().script.clear();
        S().hasScript = false;
        S().next = 0;
        Log::Error("Cannot read input script " + path + ": " + why);
        return false;
    };
    // Opened without blocking (a FIFO with no writer would hang the open) and read only when it is a
    // regular file of bounded size (a device such as /dev/zero never ends).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("it cannot be opened (") + std::strerror(errno) + ")");
    struct stat st {};
    // The check is made on the open descriptor and not on the path, so it applies to the very file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    // Turns away a large file before reading any of it. The limit is 64 shifted left by 20 bits,
    // 67108864 bytes, and shifting back gives the 64 in the message.
    if (st.st_size > static_cast<off_t>(kMaxScriptFileBytes)) {
        ::close(fd);
        return refuse("it is larger than " + std::to_string(kMaxScriptFileBytes >> 20) + " MiB");
    }
    std::string text;
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before it delivered data; this is no failure, so try
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is fetched before the close, which may itself change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return refuse("reading failed (" + why + ")");
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxScriptFileBytes) {  // it grew while being read
            ::close(fd);
            return refuse("it is larger than " + std::to_string(kMaxScriptFileBytes >> 20) + " MiB");
        }
    }
    ::close(fd);
    return LoadScriptText(text, path);
}

// Replaces the current script. The old one is dropped first and the new one is installed after the
// last line has parsed, so a single bad line leaves no script at all and none of its events.
bool Input::LoadScriptText(std::string_view text, std::string_view sourceName) {
    State& s = S();
    s.script.clear();
    s.hasScript = false;
    s.next = 0;
    // Collected apart from the state, so that a refused script is not partly installed.
    std::vector<ScriptEvent> events;
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline. If the text does end in one, `start` lands on the
        // size and the loop stops without an extra empty line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Blank lines and remarks count too, so the number in the message matches the line in the
        // source.
        ++lineNo;
        if (std::string err = ParseLine(line, events); !err.empty()) {
            Log::Error("Input script " + std::string(sourceName) + " line " + std::to_string(lineNo) + ": " +
                       err + "; script refused");
            return false;
        }
        start = end + 1;
    }
    // By frame; lines of one frame keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    s.script = std::move(events);
    // An empty text is a valid script without events: HasScript is true, ScriptFinished is true at
    // once and ScriptLastFrame gives -1.
    s.hasScript = true;
    return true;
}

// Applies what is due up to and including `frame`, each event once. With events at 3 and 5, a
// first call with 5 applies both, so skipped frames are caught up; a press and its release then
// fall into the same frame. `next` does not go back, so a lower frame number afterwards replays
// nothing.
void Input::ApplyScript(int frame) {
    State& s = S();
    while (s.next < s.script.size() && s.script[s.next].frame <= frame) {
        // The reference stays valid because the calls below do not change the script list.
        const ScriptEvent& e = s.script[s.next++];
        switch (e.type) {
            case ScriptEvent::Type::Down:
                InjectPointerDown(e.position);
                break;
            case ScriptEvent::Type::Move:
                InjectPointerMove(e.position);
                break;
            case ScriptEvent::Type::Up:
                InjectPointerUp(e.position);
                break;
            case ScriptEvent::Type::Down2:
                InjectSecondTouchDown(e.position);
                break;
            case ScriptEvent::Type::Move2:
                InjectSecondTouchMove(e.position);
                break;
            case ScriptEvent::Type::Up2:
                InjectSecondTouchUp(e.position);
                break;
            case ScriptEvent::Type::KeyDown:
                InjectKeyDown(e.key);
                break;
            case ScriptEvent::Type::KeyUp:
                InjectKeyUp(e.key);
                break;
            case ScriptEvent::Type::Quit:
                // Sets the flag and carries on, so later events of the same frame are still
                // applied.
                RequestQuit();
                break;
        }
    }
}

bool Input::HasScript() { return S().hasScript; }
// Also true when no script is loaded; HasScript tells the two cases apart.
bool Input::ScriptFinished() { return S().next >= S().script.size(); }
// The list is sorted, so its last entry has the highest frame, including the release that a "key"
// line adds.
int Input::ScriptLastFrame() { return S().script.empty() ? -1 : S().script.back().frame; }

}  // namespace engine
