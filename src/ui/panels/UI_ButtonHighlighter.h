#pragma once
// A highlight (glow, arrow) on a button, switched on and off by a static call that names the kind of
// button: every enabled highlighter of that kind follows.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class UI_ButtonHighlighter : public engine::Component {
public:
    enum class ButtonType { RESTART = 0 };

    static inline engine::Event<ButtonType> HighlightEvent;
    static inline engine::Event<ButtonType> LightOffEvent;
    static void Highlight(ButtonType type) { HighlightEvent.Invoke(type); }
    static void LightOff(ButtonType type) { LightOffEvent.Invoke(type); }

    ButtonType buttonType = ButtonType::RESTART;
    engine::Ref<engine::GameObject> HighlightObj;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHighlight(ButtonType type);
    void OnLightOff(ButtonType type);
};
