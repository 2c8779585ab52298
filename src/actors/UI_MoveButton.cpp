/*
 * Turns pointer events into a four-state button and answers static queries by name. Awake enters
 * the button in `all`; pointer events set Down or Release, and Update moves these on to Hold and
 * Null. The queries walk `all` and combine the touch state with the button's key or, for axes,
 * fall back to the engine's input.
 */
#include "actors/UI_MoveButton.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UI_MoveButton)

std::vector<UI_MoveButton*> UI_MoveButton::all;

void UI_MoveButton::Serialize(engine::Archive& ar) {
    ar("inputKey", inputKey);
    ar("axis", axis);
    ar("axisDirrection", axisDirrection);
    // The key by its name ("Space", "NumLock").
    std::string key = engine::KeyCodeName(keyCode);
    // `key` already holds the current name here, so the same call serves writing and reading.
    ar("keyCode", key);
    if (!engine::KeyCodeFromName(key, keyCode)) {
        engine::Log::Error("Button " + inputKey + ": unknown key " + key + ", Num Lock kept");
        keyCode = engine::KeyCode::NumLock;
    }
}

void UI_MoveButton::Awake() { all.push_back(this); }

void UI_MoveButton::OnDestroy() {
    state = EButtonState::Null;
    // The queries dereference the entries of `all`, so a destroyed button must not stay in it.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void UI_MoveButton::OnDisable() {
    state = EButtonState::Null;
    // A leftover flag would swallow the first Update after the button is enabled again.
    ignoreThisFrame = false;
}

void UI_MoveButton::OnPointerDown(engine::PointerEventData&) { SetButtonState(EButtonState::Down, true); }
void UI_MoveButton::OnPointerUp(engine::PointerEventData&) { SetButtonState(EButtonState::Release, true); }

void UI_MoveButton::SetButtonState(EButtonState s, bool skipFrame) {
    // A repeat is refused before the flag is touched, so it does not prolong the current state.
    if (state == s) {
        engine::Log::Error("Button already this state");
        return;
    }
    state = s;
    if (skipFrame) ignoreThisFrame = true;
}

void UI_MoveButton::Update() {
    // After a press the first Update just clears the flag and the second turns Down into Hold.
    // Without the skipped step Down could be gone before a reader has run.
    if (ignoreThisFrame) {
        ignoreThisFrame = false;
        return;
    }
    if (state == EButtonState::Release)
        SetButtonState(EButtonState::Null, true);
    else if (state == EButtonState::Down)
        SetButtonState(EButtonState::Hold, true);
}

bool UI_MoveButton::GetButtonDown(const std::string& key) {
    for (UI_MoveButton* b : all)
        if (b->inputKey == key && (b->state == EButtonState::Down || engine::Input::GetKeyDown(b->keyCode)))
            return true;
    return false;
}

bool UI_MoveButton::GetButtonUp(const std::string& key) {
    for (UI_MoveButton* b : all)
        if (b->inputKey == key && (b->state == EButtonState::Release || engine::Input::GetKeyUp(b->keyCode)))
            return true;
    return false;
}

bool UI_MoveButton::GetButton(const std::string& key) {
    // A touch still in Down does not count here, whereas GetAxis takes Down and Hold alike.
    for (UI_MoveButton* b : all)
        if (b->inputKey == key && (b->state == EButtonState::Hold || engine::Input::GetKey(b->keyCode)))
            return true;
    return false;
}

float UI_MoveButton::GetAxis(const std::string& axisName) {
    // With two pressed buttons on one axis the earlier in `all` wins; their values are not added.
    for (UI_MoveButton* b : all)
        if (!b->axis.empty() && b->axis == axisName &&
            (b->state == EButtonState::Hold || b->state == EButtonState::Down))
            return b->axisDirrection;
    return engine::Input::GetAxis(axisName);
}

bool UI_MoveButton::GetAxisDown(const std::string& axisName) {
    for (UI_MoveButton* b : all)
        if (!b->axis.empty() && b->axis == axisName && b->state == EButtonState::Down) return true;
    return engine::Input::GetButtonDown(axisName);
}
