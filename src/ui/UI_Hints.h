#pragma once
// The hint button of the level HUD, as the HUD drives it: shown or hidden with the hint setting when
// the HUD is enabled, and hidden at game over.
//
// Only these two calls for now; the counter, the hint use and the reminder come with the HUD
// controls later.
#include "engine/kernel/object.h"

class UI_Panel;

class UI_Hints : public engine::Component {
public:
    engine::Ref<UI_Panel> hintPanel;
    bool isActive = false;

    // Shows the button for standard levels when `activate` is set (once), else hides it.
    void Activate(bool activate);
    void Hide();

    void Serialize(engine::Archive& ar) override;
};
