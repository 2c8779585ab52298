#pragma once
// The castle HUD, as far as the developer console reaches it.
#include "engine/kernel/object.h"

class UICastle : public engine::Component {
public:
    // Shows or hides the castle HUD (not built yet: logs so).
    void OpenCloseUI();
};
