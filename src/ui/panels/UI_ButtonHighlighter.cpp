/*
 * Spreads a highlight request to buttons through two static events, which instances listen to
 * between OnEnable and OnDisable and filter by their own buttonType.
 */
#include "ui/panels/UI_ButtonHighlighter.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(UI_ButtonHighlighter)

namespace {
// The events are static and outlive the instances, so the run reset clears their subscribers.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    UI_ButtonHighlighter::HighlightEvent.Clear();
    UI_ButtonHighlighter::LightOffEvent.Clear();
});
}  // namespace

void UI_ButtonHighlighter::Serialize(engine::Archive& ar) {
    ar("buttonType", buttonType);
    ar("HighlightObj", HighlightObj);
}

// A call made while the component is disabled is missed and not made up for here: HighlightObj
// keeps the active state it had.
void UI_ButtonHighlighter::OnEnable() {
    HighlightEvent.Add(this, &UI_ButtonHighlighter::OnHighlight);
    LightOffEvent.Add(this, &UI_ButtonHighlighter::OnLightOff);
}

void UI_ButtonHighlighter::OnDisable() {
    HighlightEvent.Remove(this, &UI_ButtonHighlighter::OnHighlight);
    LightOffEvent.Remove(this, &UI_ButtonHighlighter::OnLightOff);
}

void UI_ButtonHighlighter::OnHighlight(ButtonType type) {
    if (type == buttonType)
        if (engine::GameObject* h = HighlightObj.get()) h->SetActive(true);
}

void UI_ButtonHighlighter::OnLightOff(ButtonType type) {
    if (type == buttonType)
        if (engine::GameObject* h = HighlightObj.get()) h->SetActive(false);
}
