/*
 * Edits one line of UTF-8 text while the field holds the keyboard focus. A click or a call to
 * ActivateInputField starts the editing; Update then gathers the frame's keys and passes the new
 * value to Apply, which limits, stores, shows and announces it. Every normal end of editing goes
 * through DeactivateInputField, which raises onEndEdit.
 */
#include "engine/widgets/input_field.h"

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

LF_REGISTER_COMPONENT(InputField)
LF_REGISTER_METHOD(InputField, ActivateInputField)
LF_REGISTER_METHOD(InputField, DeactivateInputField)

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Keeps at most `limit` characters (all with 0), never splitting one.
std::string CutToLimit(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        // The cut falls on the first byte of the character beyond the limit: "aéb" with limit 2 is
        // cut at byte 3, leaving "aé".
        if (chars == static_cast<size_t>(limit)) {
            s.resize(i);
            break;
        }
        ++chars;
    }
    return s;
}

// Trailing continuation bytes go first, then the lead byte, so "é" disappears as a whole.
void PopCharacter(std::string& s) {
    while (!s.empty() && IsContinuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::Serialize(Archive& ar) {
    Selectable::Serialize(ar);
    ar("text", text);
    ar("characterLimit", characterLimit);
    ar("textComponent", textComponent);
    ar("placeholder", placeholder);
    ar("onValueChanged", onValueChanged);
    ar("onEndEdit", onEndEdit);
}

void InputField::Start() { Show(); }

void InputField::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    Input::SetKeyboardFocus(this);
    Show();
}

void InputField::DeactivateInputField() {
    // Together with clearing the flag before the event, this gives one onEndEdit per editing, even
    // when a listener calls back in here.
    if (!focused_) return;
    focused_ = false;
    Input::ReleaseKeyboardFocus(this);
    Show();
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnDestroy() {
    // No event at destruction: listeners may be going away with the scene.
    focused_ = false;
    Input::ReleaseKeyboardFocus(this);
}

void InputField::Update() {
    if (!focused_) return;
    if (Input::KeyboardFocus() != this) {  // another field took the keyboard
        DeactivateInputField();
        return;
    }
    // A press that lands on no part of this field ends the editing (the press on the field itself
    // keeps it: the click that follows would only give the focus back).
    if (Input::GetMouseButtonDown(0)) {
        bool onSelf = false;
        // Walking up the parents lets a hit on a child, such as the text, count as the field. With
        // no hit at all, onSelf stays false.
        for (const RaycastResult& hit : EventSystem::RaycastAll(Input::MousePosition())) {
            for (Transform* t = hit.gameObject ? &hit.gameObject->transform() : nullptr; t; t = t->parent())
                if (t->gameObject() == gameObject()) onSelf = true;
            break;  // only the topmost widget counts
        }
        if (!onSelf) {
            DeactivateInputField();
            return;
        }
    }
    // Working on a copy gives one change event per frame, however many characters arrived.
    std::string value = text;
    for (char c : Input::InputString()) value += c;
    if (Input::GetKeyDownFor(this, KeyCode::Backspace)) PopCharacter(value);
    if (value != text) Apply(std::move(value), true);
    // Checked after Apply, so onEndEdit receives characters typed in the same frame. Escape keeps
    // the text too.
    if (Input::GetKeyDownFor(this, KeyCode::Return) || Input::GetKeyDownFor(this, KeyCode::KeypadEnter) ||
        Input::GetKeyDownFor(this, KeyCode::Escape))
        DeactivateInputField();
}

void InputField::SetText(std::string value) { Apply(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Apply(std::move(value), false); }

void InputField::Apply(std::string value, bool notify) {
    value = CutToLimit(std::move(value), characterLimit);
    // Compared after the cut: typing "d" into a full "abc" with limit 3 changes nothing and raises
    // no event.
    const bool changed = value != text;
    text = std::move(value);
    Show();
    if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::Show() {
    // The caret is added only to what is shown, never to the stored text.
    if (Text* t = textComponent.get()) t->SetText(focused_ ? text + "|" : text);
    if (Graphic* p = placeholder.get()) p->SetCanvasAlpha(text.empty() && !focused_ ? 1.0f : 0.0f);
}

}  // namespace engine
