/*
 * Joins the hint button to HintController, which holds the count, the solution path and the steps,
 * so this component keeps just the last drawn count. A press goes through UseHint to the
 * controller, and the counter is redrawn when HintsCountChange is raised, not by the press itself.
 * That subscription lasts while the component is enabled.
 */
#include "ui/UI_Hints.h"

#include "core/audio/RandomPlaySound.h"
#include "core/economy/HintController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/text.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_Hints)
LF_REGISTER_METHOD(UI_Hints, UseHint)

void UI_Hints::Serialize(engine::Archive& ar) {
    ar("hintPanel", hintPanel);
    ar("hintsCount", hintsCount);
    ar("statePanel", statePanel);
    ar("panelAnim", panelAnim);
    ar("counterAnim", counterAnim);
    ar("playSound", playSound);
    ar("addObject", addObject);
}

void UI_Hints::OnEnable() { HintController::HintsCountChange.Add(this, &UI_Hints::Redraw); }
void UI_Hints::OnDisable() { HintController::HintsCountChange.Remove(this, &UI_Hints::Redraw); }

void UI_Hints::Activate(bool activate) {
    HintController* hints = CoreSingleton<HintController>::Get();
    // The pointer is null without a controller. The tests below run in order, so the path is read
    // only once it is known to exist; a missing path and an empty one both hide the button.
    const std::optional<std::vector<int32_t>>* best = hints ? &hints->BestPath() : nullptr;
    if (!activate || LevelsManager::GetCurLevelType() != LevelData::LevelType::STANDART || !best || !best->has_value() ||
        (*best)->empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (isActive) return;
    gameObject()->SetActive(true);
    // OnEnable subscribes without drawing, so the present count has to be written here.
    Redraw();
    isActive = true;
}

void UI_Hints::Hide() {
    if (UI_Panel* p = hintPanel.get()) p->Hide();
}

void UI_Hints::Redraw() {
    HintController* hints = CoreSingleton<HintController>::Get();
    if (!hints) return;
    const int count = hints->HintsCount();
    if (engine::Text* t = hintsCount.get()) t->text = std::to_string(count);
    // Compared with the last drawn count: 3 to 2 sets "sub", 2 to 5 sets "add", and a redraw with
    // an unchanged count also sets "add".
    if (currentCount != -1)
        if (engine::Animator* a = counterAnim.get()) a->SetTrigger(count < currentCount ? "sub" : "add");
    currentCount = count;
    if (engine::GameObject* more = addObject.get()) more->SetActive(count <= 0);
}

void UI_Hints::UseHint() {
    HintController* hints = CoreSingleton<HintController>::Get();
    if (!hints) return;
    // Tested before the next step, so a player short of hints is sent to the store even when no
    // step is left.
    if (!hints->HintsIsEnought()) {
        const GlobalConfigs* configs = GlobalConfigs::Get();
        if (configs && configs->storeInfo.IAPsIsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::HINT);
        return;
    }
    if (!hints->HaveNextStep()) {
        if (engine::Animator* a = panelAnim.get()) a->SetTrigger("CantUse");
        return;
    }
    hints->UseHint();
    if (engine::Animator* a = panelAnim.get()) a->SetTrigger("Use");
    if (RandomPlaySound* s = playSound.get()) s->RandomPlay();
}
