#pragma once
// Puts its object at depth -4 when created, keeping x and y (the rats round's UI markers in front).
#include "engine/kernel/object.h"

class DeepthUIRats : public engine::Component {
public:
    void Awake() override;
};
