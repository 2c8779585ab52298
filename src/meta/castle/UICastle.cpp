/*
 * Settles the castle HUD whenever it is enabled, unless debug is set: the boost buttons follow the
 * next standard level and the tutorial states, and the play arrow follows a stored preference. Two
 * small components beside it switch single objects, one by level progress and one by a developer
 * key.
 */
#include "meta/castle/UICastle.h"

#include "core/flow/LevelsManager.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "ui/TutorController.h"

LF_REGISTER_COMPONENT(UICastle)
LF_REGISTER_METHOD(UICastle, OpenCloseUI)
LF_REGISTER_COMPONENT(HideBeforeCastleUnlock)
LF_REGISTER_COMPONENT(DeactivateBeforeGetFrog)

namespace {
int NextStandardLevel() { return LevelsManager::GetNextLevel(LevelData::LevelType::STANDART); }
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void UICastle::Serialize(engine::Archive& ar) {
    ar("DoubleRewardButton", DoubleRewardButton);
    ar("FasterRewardButton", FasterRewardButton);
    ar("WarpButton", WarpButton);
    ar("debug", debug);
    ar("playArrow", playArrow);
    ar("hideableObjects", hideableObjects);
    ar("show", show);
}

void UICastle::Awake() { get_ = this; }

void UICastle::OnEnable() {
    if (debug) return;
    ButtonRule();
    FirstArrowShow();
}

// Without configs the buttons keep the state they had. A tutorial state other than NotShown
// reveals its button even below the unlock level; the faster-reward button depends on the level
// alone.
void UICastle::ButtonRule() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (!configs) return;
    const int next = NextStandardLevel();
    const TutorController* tutor = CoreSingleton<TutorController>::Get();
    using TYPE = TutorController::TYPE;
    using STATE = TutorController::STATE;
    const bool doubleTutor = tutor && tutor->GetSTATE(TYPE::DoubleReward) != STATE::NotShown;
    const bool oliviaTutor = tutor && tutor->GetSTATE(TYPE::Olivia) != STATE::NotShown;
    Show(DoubleRewardButton, doubleTutor || next >= configs->lvlDoubleRewardUnlock);
    Show(FasterRewardButton, next >= configs->lvlFasterRewardUnlock);
    Show(WarpButton, oliviaTutor || next >= configs->lvlWarpUnlock);
}

// The first call only stores the key and leaves the arrow as it is. Later calls find the key and
// hide the arrow, so it goes at the second enable.
void UICastle::FirstArrowShow() {
    if (engine::Prefs::HasKey("PlayArrowFirstTime")) {
        Show(playArrow, false);
        return;
    }
    engine::Prefs::SetInt("PlayArrowFirstTime", 1);
}

void UICastle::OpenCloseUI() {
    show = !show;
    for (const auto& g : hideableObjects) Show(g, show);
}

void HideBeforeCastleUnlock::OnEnable() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // 15 stands in when there are no configs: next level 14 then hides the object, while 15 leaves
    // it alone. Nothing here switches it back on.
    const int offset = configs ? configs->castleAppearOffset : 15;
    if (NextStandardLevel() < offset) gameObject()->SetActive(false);
}

void DeactivateBeforeGetFrog::Serialize(engine::Archive& ar) { ar("DeactivateObj", DeactivateObj); }

void DeactivateBeforeGetFrog::Update() {
    // A player's keyboard must not reveal it: the key is a developer's.
    if (!engine::Application::DevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) Show(DeactivateObj, true);
}
