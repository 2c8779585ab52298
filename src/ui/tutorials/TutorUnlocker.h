#pragma once
// Level scene pieces of the tutorial store: TutorUnlocker makes a tutorial due (NotShown to NeedShow)
// when the player opens the level the settings asset names for it (its shown number, index + 1).
// The rats tutorial is never unlocked here. WarpTutorialUnlock has no behaviour of its own.
#include "engine/kernel/object.h"
#include "ui/TutorController.h"

class TutorUnlocker : public engine::Component {
public:
    // The slot becomes due when `level` is the current level index + 1 and the slot is NotShown.
    void Checck(int level, TutorController::TYPE type);
    void Awake() override;
};

class WarpTutorialUnlock : public engine::Component {};
