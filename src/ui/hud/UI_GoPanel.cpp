/*
 * Ties one countdown coroutine to the enabled state: disabling mid-count stops it, and enabling
 * again starts over from "3".
 */
#include "ui/hud/UI_GoPanel.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_GoPanel)

void UI_GoPanel::Serialize(engine::Archive& ar) {
    ar("localizeScript", localizeScript);
    ar("text", text);
    ar("textAnimator", textAnimator);
    ar("ui_Panel", ui_Panel);
    ar("playSound", playSound);
}

void UI_GoPanel::OnEnable() { GoPanelTicker_Routine = StartCoroutine(Ticker()); }
void UI_GoPanel::OnDisable() { GoPanelTicker_Routine.Stop(); }

void UI_GoPanel::Tick(int sound) {
    if (engine::Animator* a = textAnimator.get()) a->SetTrigger("Tap");
    if (PlaySound* p = playSound.get()) p->PlaySoundNimber(sound);
}

engine::Sequence UI_GoPanel::Ticker() {
    // Off while digits are written straight to the label, so localization does not overwrite them;
    // it returns for the final term.
    if (engine::Localize* l = localizeScript.get()) l->SetEnabled(false);
    for (const char* number : {"3", "2", "1"}) {
        if (engine::Text* t = text.get()) t->text = number;
        Tick(0);
        co_await engine::WaitForSeconds(1.0f);
    }
    if (engine::Localize* l = localizeScript.get()) l->SetEnabled(true);
    Tick(1);
    co_await engine::WaitForSeconds(1.0f);
    // Reached four scaled seconds after enabling: three one-second digits plus one for the term.
    if (UI_Panel* p = ui_Panel.get()) p->Hide();
}
