#pragma once
// A play button that refuses to start a level without lives. While the player can play, the actions
// bound to the button in the scene run as designed; without lives they are held back and a press
// opens the scene's refill window instead (OnAllLifeSpendCallPanel), re-checking at every press, so a
// life that arrives in between lets the next press (or that very one) play.
//
// OnAllLifeSpendCallPanelFromSettings asks the second refill window (the level menu's) to open; the
// scene loader raises it when the player leaves a level from the menu without lives.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/selectable.h"

class UIPlayButton : public engine::Component {
public:
    static inline engine::Event<> OnAllLifeSpendCallPanel;
    static inline engine::Event<> OnAllLifeSpendCallPanelFromSettings;

    engine::Ref<engine::Button> playButton;
    bool showRatePanel = false;

    // Switches the bound actions on or off for the present lives (see above).
    void Recheck();
    // On the levels whose data asset is named with 5, 20, 35 or 50: marks the rate panel due the first
    // time ("RatePanel_<n>" written, no explicit save), not due afterwards.
    void CheckRatePanel();
    void ShowRatePanel() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;

private:
    void OneShotPress();
    engine::Event<>::Token oneShot_{};
};
