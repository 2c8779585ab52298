#pragma once
// The contract of ambient creatures: the spawner sends one to a perch.
#include "mechanics/GoodPoint.h"

class EnvCreature {
public:
    virtual ~EnvCreature() = default;
    virtual void SetFinePosition(const GoodPoint& point) = 0;
};
