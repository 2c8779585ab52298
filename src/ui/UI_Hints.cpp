#include "ui/UI_Hints.h"

#include "core/flow/LevelsManager.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_Hints)

void UI_Hints::Serialize(engine::Archive& ar) { ar("hintPanel", hintPanel); }

void UI_Hints::Activate(bool activate) {
    if (!activate || LevelsManager::GetCurLevelType() != LevelData::LevelType::STANDART) {
        gameObject()->SetActive(false);
        return;
    }
    if (isActive) return;
    gameObject()->SetActive(true);
    isActive = true;
}

void UI_Hints::Hide() {
    if (UI_Panel* p = hintPanel.get()) p->Hide();
}
