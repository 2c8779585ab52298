#pragma once
// The castle's play button, as the scene loader sees it: the notice that the player wants to play
// with no life left, on which the lives refill panel opens.
//
// Only the notice for now; the button itself comes with the castle screens later.
#include "engine/kernel/event.h"

class UIPlayButton {
public:
    static inline engine::Event<> OnAllLifeSpendCallPanelFromSettings;
};
