#pragma once
// A scrolling text panel for messages, created on demand from the template "Debug" and kept across
// scene loads.
#include <string>

#include "engine/kernel/object.h"

namespace engine {
class Text;
}

class DebugPanel : public engine::Component {
public:
    engine::Ref<engine::Text> debugText;
    engine::Ref<engine::GameObject> scrollObject;
    static inline engine::Ref<DebugPanel> instance;

    // The panel, made from "Debug" when there is none; null when that cannot be made (logged).
    static DebugPanel* Get();
    // Appends the text and a newline, breaking runs of 40 characters other than space and newline.
    void SendMessage(const std::string& text);
    void Clear();
    void SwitchState();
    // The line breaking of SendMessage.
    static std::string Wrapped(const std::string& text);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
