#pragma once
// A button's way back to the castle hub (not the first start: the castle's own transition).
#include "engine/kernel/object.h"

class GoToCastleButton : public engine::Component {
public:
    void GoToCastle();
};
