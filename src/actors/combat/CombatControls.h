#pragma once
// The duel's on-screen controls (stick and buttons, the children of this object) are on the screen
// only while a fight runs: while the knight switch holds its Combat state, the player's fighter
// lives and the level is not decided. So they never stand over the level's result panels, and no
// finger on them acts after the fight. In a scene without a knight switch they stay as laid out.
// Children hidden when the controls start (the developer-only ones in a normal run) stay hidden.
#include <vector>

#include "engine/kernel/object.h"

namespace KnightCombat {

class CombatControls : public engine::Component {
public:
    // A fight runs in the loaded scene (false without a knight switch).
    static bool FightRuns();

    void Start() override;
    void Update() override;

private:
    void Show(bool shown);
    std::vector<engine::Ref<engine::GameObject>> controls_;
};

}  // namespace KnightCombat
