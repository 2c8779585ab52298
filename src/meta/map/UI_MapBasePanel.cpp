/*
 * Switches a map panel between its run buttons and its enter button, and logs each switch. Derived
 * panels call this Serialize first, which in turn runs the one of UI_Panel, so the shared fields
 * come before their own.
 */
#include "meta/map/UI_MapBasePanel.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UI_MapBasePanel)

const char* ToString(UI_MapBasePanel::EButtonType t) {
    switch (t) {
        case UI_MapBasePanel::EButtonType::Run: return "Run";
        case UI_MapBasePanel::EButtonType::Enter: return "Enter";
        case UI_MapBasePanel::EButtonType::Completed: return "Completed";
    }
    return "Run";
}

void UI_MapBasePanel::Serialize(engine::Archive& ar) {
    UI_Panel::Serialize(ar);
    ar("runButtons", runButtons);
    ar("playButton", playButton);
    ar("playButtonText", playButtonText);
    ar("playButtonTxt", playButtonTxt);
    ar("runButtonText", runButtonText);
}

// At most one of the two is shown. Completed matches neither test, so it hides both.
void UI_MapBasePanel::SetRunButton(EButtonType type) {
    engine::Log::Info(gameObject()->name() + " set button: " + ToString(type));
    if (engine::GameObject* r = runButtons.get()) r->SetActive(type == EButtonType::Run);
    if (engine::GameObject* p = playButton.get()) p->SetActive(type == EButtonType::Enter);
}
