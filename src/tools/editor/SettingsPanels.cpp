/*
 * Lets the settings panels act on whichever object is picked: a panel reaches it through the
 * activeObject of its LinkSettingsUI, while the step controls change nothing but the slider's
 * value.
 */
#include "tools/editor/SettingsPanels.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "tools/editor/BaseSettings.h"

namespace tools::editor {

LF_REGISTER_COMPONENT(BaseSettingsUI)
LF_REGISTER_COMPONENT(DoorSettingsUI)
LF_REGISTER_COMPONENT(EmitterSettingsUI)
LF_REGISTER_COMPONENT(LinkSettingsUI)
LF_REGISTER_METHOD(BaseSettingsUI, OffGameOject)
LF_REGISTER_METHOD(DoorSettingsUI, Plus)
LF_REGISTER_METHOD(DoorSettingsUI, Minus)
LF_REGISTER_METHOD(EmitterSettingsUI, Plus)
LF_REGISTER_METHOD(EmitterSettingsUI, Minus)

void BaseSettingsUI::Serialize(engine::Archive& ar) {
    ar("slider", slider);
    ar("links", links);
}

void BaseSettingsUI::OffGameOject() {
    LinkSettingsUI* l = links.get();
    BaseSettings* picked = l ? l->activeObject.get() : nullptr;
    // With nothing picked, the panel stays open and nothing is hidden.
    if (!picked) return;
    picked->TurnOffGO();
    gameObject()->SetActive(false);
}

namespace {
// Starts from the slider's current value instead of a count of its own, so steps go on from
// wherever the slider was dragged; a null slider is ignored.
void Step(engine::Slider* s, float by) {
    if (s) s->SetValue(s->value() + by);
}
}  // namespace

void DoorSettingsUI::Plus() { Step(slider.get(), 0.1f); }
void DoorSettingsUI::Minus() { Step(slider.get(), -0.1f); }
void EmitterSettingsUI::Plus() { Step(slider.get(), 1.0f); }
void EmitterSettingsUI::Minus() { Step(slider.get(), -1.0f); }

void LinkSettingsUI::Serialize(engine::Archive& ar) {
    ar("doorSettingsUI", doorSettingsUI);
    ar("emitterSettingsUI", emitterSettingsUI);
    ar("otherSettingsUI", otherSettingsUI);
}

}  // namespace tools::editor
