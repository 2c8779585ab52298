/*
 * Dresses the play button for the current look and level, and celebrates a newly available level.
 * While enabled it listens for the unlocker purchase, for the dungeon look going on or off and for
 * panels closing. The first three refresh the button and set needEffect; a closing unlocker panel
 * then plays the effect if that flag is set. The purchase must thus be reported before the panel
 * closes for the effect to appear.
 */
#include "meta/map/UI_PlayFrame_PlayButton.h"

#include "core/audio/RandomPlaySound.h"
#include "core/device/SettingsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "services/shop/PurchaseManager.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_PlayFrame_PlayButton)
LF_REGISTER_METHOD(UI_PlayFrame_PlayButton, StartGame)
LF_REGISTER_METHOD(UI_PlayFrame_PlayButton, UpdateButtonState)

namespace {
constexpr LevelData::LevelType kStandard = LevelData::LevelType::STANDART;
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void UI_PlayFrame_PlayButton::Serialize(engine::Archive& ar) {
    ar("playButtonImage", playButtonImage);
    ar("greenPlayButton", greenPlayButton);
    ar("redPlayButton", redPlayButton);
    ar("dungeonPlayButton", dungeonPlayButton);
    ar("blickImage", blickImage);
    ar("greenBlickColor", greenBlickColor);
    ar("redBlickColor", redBlickColor);
    ar("dungeonBlickColor", dungeonBlickColor);
    ar("DungeonIcon1", DungeonIcon1);
    ar("DungeonIcon2", DungeonIcon2);
    ar("playText", playText);
    ar("levelNum", levelNum);
    ar("UnlockEffect", UnlockEffect);
    ar("randomPlaySound", randomPlaySound);
    ar("needEffect", needEffect);
}

void UI_PlayFrame_PlayButton::OnEnable() {
    // The handlers capture this, and their tokens are kept so that OnDisable can remove exactly
    // these. The direct call below catches up on changes made while the button was disabled.
    unlocker_ = PurchaseManager::OnUnlockerBought.Add([this] { UpdateButtonState(); });
    dungeonOn_ = SettingsController::DungeonOnEvent.Add([this] { UpdateButtonState(); });
    dungeonOff_ = SettingsController::DungeonOffEvent.Add([this] { UpdateButtonState(); });
    panel_ = UI_Panel::Deactivate.Add([this](std::string m) { PanelClosed(std::move(m)); });
    UpdateButtonState();
    // Only an update after this (a purchase or a change of look) earns the effect.
    needEffect = false;
}

void UI_PlayFrame_PlayButton::OnDisable() {
    PurchaseManager::OnUnlockerBought.Remove(unlocker_);
    SettingsController::DungeonOnEvent.Remove(dungeonOn_);
    SettingsController::DungeonOffEvent.Remove(dungeonOff_);
    UI_Panel::Deactivate.Remove(panel_);
}

void UI_PlayFrame_PlayButton::UpdateButtonState() {
    // needEffect is set first because the dungeon icons below also use it: they appear only with
    // the dungeon look and when the next standard level is available.
    needEffect = LevelsManager::NextLevelIsAvail(kStandard);
    const bool dungeon = SettingsController::dungeonOn;
    Show(DungeonIcon1, dungeon && needEffect);
    Show(DungeonIcon2, dungeon && needEffect);
    if (engine::Image* img = playButtonImage.get()) img->sprite = dungeon ? dungeonPlayButton : greenPlayButton;
    if (engine::Image* blick = blickImage.get()) blick->color = dungeon ? dungeonBlickColor : greenBlickColor;
    if (engine::Text* t = levelNum.get()) {
        // GetNextLevel counts from zero here, so one is added for display: 3 out of 20 levels
        // reads 4 / 20. On the last level the value is shown as it is.
        const int next = LevelsManager::GetNextLevel(kStandard) + (LevelsManager::IsLastLevel(kStandard) ? 0 : 1);
        t->SetText(std::to_string(next) + " / " + std::to_string(LevelsManager::GetLevelsQuantity(kStandard)));
    }
}

void UI_PlayFrame_PlayButton::StartGame() {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadStartLevel();
}

// Every closing panel is reported here, so the message must match the unlocker panel's name
// exactly.
void UI_PlayFrame_PlayButton::PanelClosed(std::string message) {
    if (message != "LevelUnlockerPanel" || !needEffect) return;
    // Availability is asked again at closing time and decides only about the visual effect; the
    // sound plays in either case.
    if (LevelsManager::NextLevelIsAvail(kStandard)) Show(UnlockEffect, true);
    if (RandomPlaySound* s = randomPlaySound.get()) s->RandomPlay();
}
