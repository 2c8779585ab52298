#pragma once
// The settings button of the dungeon option: flips SettingsController::DungeonOn and shows it on an
// animator's bool "Dungeon".
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class DungeonMode : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Serialize(engine::Archive& ar) override;
    // Waits for the end of the frame, then shows the current option.
    void OnEnable() override;
    void ButtonPress();

private:
    engine::Sequence ShowAtEndOfFrame();
};
