/*
 * Keeps one text in step with HintController's count through a subscription held while the panel
 * is enabled.
 */
#include "ui/controls/UITipsPanel.h"

#include <string>

#include "core/economy/HintController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UITipsPanel)

void UITipsPanel::Serialize(engine::Archive& ar) {
    ar("tipsCount", tipsCount);
    ar("adObjects", adObjects);
}

void UITipsPanel::Awake() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // Without configs the offers stay as the scene has them.
    if (configs && !configs->storeInfo.AdsIsOn())
        for (auto& o : adObjects)
            if (o) o->SetActive(false);
}

void UITipsPanel::OnEnable() {
    HintController::HintsCountChange.Add(this, &UITipsPanel::Redraw);
    // Changes made while the panel was disabled were not heard, so the count is read afresh here.
    Redraw();
}

void UITipsPanel::OnDisable() { HintController::HintsCountChange.Remove(this, &UITipsPanel::Redraw); }

void UITipsPanel::Redraw() {
    const HintController* hints = CoreSingleton<HintController>::Get();
    if (!hints) return;
    if (engine::Text* t = tipsCount.get()) t->text = std::to_string(hints->HintsCount());
}
