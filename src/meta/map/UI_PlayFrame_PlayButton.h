#pragma once
// The play frame's button: the next standard level out of the total ("13 / 40"), the green or the
// dungeon look, and a press that starts the next standard level. After the level unlocker is bought
// it shows its unlock effect when the unlocker panel closes.
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"

class RandomPlaySound;

class UI_PlayFrame_PlayButton : public engine::Component {
public:
    engine::Ref<engine::Image> playButtonImage;
    std::string greenPlayButton, redPlayButton, dungeonPlayButton;  // sprite paths; the red one not used
    engine::Ref<engine::Image> blickImage;
    engine::Color greenBlickColor{1, 1, 1, 1}, redBlickColor{1, 1, 1, 1}, dungeonBlickColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> DungeonIcon1, DungeonIcon2;
    engine::Ref<engine::Text> playText;  // not written
    engine::Ref<engine::Text> levelNum;
    engine::Ref<engine::GameObject> UnlockEffect;
    engine::Ref<RandomPlaySound> randomPlaySound;
    bool needEffect = false;

    void UpdateButtonState();
    void StartGame();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PanelClosed(std::string message);
    engine::Event<>::Token unlocker_ = 0, dungeonOn_ = 0, dungeonOff_ = 0;
    engine::Event<std::string>::Token panel_ = 0;
};
