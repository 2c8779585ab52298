#pragma once
// A debug scene's helper: the hero walks by hand there.
#include "engine/kernel/object.h"

class DebugScene : public engine::Component {
public:
    void Awake() override;
};
