#pragma once
// Keys, mouse and touch, read by game code once per frame. The main loop calls BeginFrame at the
// start of each frame, then feeds the platform's events (HandleSdlEvent) and the scripted input
// (ApplyScript); "down" and "up" answers hold for the rest of that frame.
//
// The pointer is the mouse's left button, also reported as a single touch. Positions are logical
// screen pixels, origin bottom-left, y up (see Renderer::WindowToScreen).
//
// Scripted input (tests, replays): a text file, one event per line,
//   <frame> down|move|up <x> <y>     pointer, in logical screen pixels
//   <frame> keydown|keyup|key <Key>  key: down this frame, up the next
//   <frame> quit
// with '#' comments and blank lines ignored. Any bad line refuses the whole script.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

union SDL_Event;

namespace engine {

// The list the names below are made from; KeyCodeName gives the enumerator's name.
// clang-format off
#define LORNFIELD_KEYCODES(KEY)                                                                          \
    KEY(None) KEY(Escape) KEY(Space) KEY(Return) KEY(Backspace) KEY(Tab) KEY(Delete) KEY(Insert) KEY(Home) KEY(End)         \
    KEY(PageUp) KEY(PageDown) KEY(Left) KEY(Right) KEY(Up) KEY(Down)                                                \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S)      \
    KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)                                                                  \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8)  \
    KEY(Keypad9) KEY(KeypadPlus) KEY(KeypadMinus) KEY(KeypadMultiply) KEY(KeypadDivide) KEY(KeypadPeriod)            \
    KEY(KeypadEnter)                                                                                      \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)                          \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)                    \
    KEY(BackQuote) KEY(Minus) KEY(Equals) KEY(LeftBracket) KEY(RightBracket) KEY(Backslash) KEY(Semicolon) KEY(Quote)   \
    KEY(Comma) KEY(Period) KEY(Slash) KEY(NumLock)

enum class KeyCode {
#define LORNFIELD_KEYCODE_ENUM(name) name,
    LORNFIELD_KEYCODES(LORNFIELD_KEYCODE_ENUM)
#undef LORNFIELD_KEYCODE_ENUM
    Count
};
// clang-format on

// "Escape", "A", "Alpha1", ... for a key; KeyCodeFromName is case-sensitive and false on an unknown name.
const char* KeyCodeName(KeyCode key);
bool KeyCodeFromName(std::string_view name, KeyCode& out);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static void BeginFrame();  // start of a frame, before its events
    static void HandleSdlEvent(const SDL_Event& event);

    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool AnyKeyDown();

    // Buttons: 0 left (the pointer), 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    static Vec2 MouseDelta();        // movement during this frame
    static Vec2 MouseScrollDelta();  // wheel movement during this frame (y: away from the user is positive)

    // The left button as one touch: present while held and in the frame it is released.
    static int TouchCount();
    static Touch GetTouch(int index);  // index 0; another index is logged and gives a default touch

    // Named axes of the keyboard, raw (-1, 0 or 1; opposite keys held together cancel out):
    // "Horizontal" Left/Right and A/D, "Vertical" Down/Up. An unknown name gives 0.
    static float GetAxisRaw(std::string_view axisName);
    static float GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }
    // An axis's button went down this frame: one of its keys (either direction) was pressed. False
    // for an unknown name.
    static bool GetButtonDown(std::string_view axisName);

    static bool QuitRequested();
    static void RequestQuit();

    // Injection for tests and replays; positions in logical screen pixels.
    static void InjectPointerDown(Vec2 screen);
    static void InjectPointerMove(Vec2 screen);
    static void InjectPointerUp(Vec2 screen);
    // A second finger beside the pointer (touch index 1; index 0 when it is down alone), for pinches.
    static void InjectSecondTouchDown(Vec2 screen);
    static void InjectSecondTouchMove(Vec2 screen);
    static void InjectSecondTouchUp(Vec2 screen);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void Reset();  // everything released, no quit request, no script

    // Scripted input. A script replaces the one loaded before; a refused script leaves none.
    static bool LoadScript(const std::string& path);
    static bool LoadScriptText(std::string_view text, std::string_view sourceName = "script");
    // Applies the events of every frame up to and including this one not applied yet.
    static void ApplyScript(int frame);
    static bool HasScript();
    static bool ScriptFinished();  // every event applied (true when there is no script)
    static int ScriptLastFrame();  // the frame of the last event, -1 without a script

private:
    static void SetButton(int button, bool down);
    static void SetKey(KeyCode key, bool down);
};

}  // namespace engine
