#pragma once
// A one-line text field. A click on it gives it the keyboard (Input::SetKeyboardFocus): from then on
// the typed text goes into `text` and no other code sees keys, until Return, Escape or a press
// anywhere else ends the editing. Backspace removes the last character. `textComponent` shows the
// text (with a caret while editing), `placeholder` is shown while the text is empty.
#include <string>

#include "engine/kernel/persistent_event.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    std::string text;
    int characterLimit = 0;  // characters (not bytes); 0 for no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    PersistentEvent<std::string> onValueChanged;  // every change of `text`, by typing or SetText
    PersistentEvent<std::string> onEndEdit;       // editing ended (Return, Escape, a press elsewhere)

    void Serialize(Archive& ar) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& data) override;

    void SetText(std::string value);  // cut to the limit; notifies when it changed
    void SetTextWithoutNotify(std::string value);
    void ActivateInputField();
    void DeactivateInputField();
    bool isFocused() const { return focused_; }

private:
    void Show();
    void Apply(std::string value, bool notify);
    bool focused_ = false;
};

// The number of UTF-8 characters in a text (continuation bytes not counted).
size_t Utf8Length(const std::string& s);

}  // namespace engine
