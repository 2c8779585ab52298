#pragma once
// The hint button of the level HUD with its counter. The HUD shows it when it is enabled (standard
// levels with a solution only) and hides it at game over. A press asks the hint solver for the next
// step: with a hint at hand (or this step already paid for) it marks the step's mechanism, sets
// "Use" on the panel animator and plays its sound, or sets "CantUse" when no step is left; with no
// hint left it asks for the store when purchases are on.
//
// The counter follows the hint count: "sub" on the counter animator when it went down, else "add"
// (nothing on the first drawing), and the invitation to get more while the count is 0 or less.
#include "engine/kernel/object.h"

class UI_Panel;
class RandomPlaySound;
namespace engine {
class Animator;
class Text;
}  // namespace engine

class UI_Hints : public engine::Component {
public:
    engine::Ref<UI_Panel> hintPanel;
    engine::Ref<engine::Text> hintsCount;
    bool statePanel = false;
    engine::Ref<engine::Animator> panelAnim;
    engine::Ref<engine::Animator> counterAnim;
    engine::Ref<RandomPlaySound> playSound;
    engine::Ref<engine::GameObject> addObject;  // may be absent
    int currentCount = -1;                      // -1: not drawn yet
    bool isActive = false;

    // Shows the button, once, for a standard level with a solution when `activate` is set; else hides it.
    void Activate(bool activate);
    void Hide();
    // The button's press.
    void UseHint();
    // Draws the hint count.
    void Redraw();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};
