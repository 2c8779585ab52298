#pragma once
// The restart confirmation of the level HUD. Yes restarts at the cost of a life when the player has
// more than one (or god mode); with one or none it raises NotEnoughtHealthToRestart, on which the
// refill window opens. Either answer hides the confirmation.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class UI_Panel;

class UI_Restart : public engine::Component {
public:
    static inline engine::Event<> NotEnoughtHealthToRestart;

    engine::Ref<UI_Panel> panel;

    void Yes();
    void No();

    void Serialize(engine::Archive& ar) override;
};
