#pragma once
// Something the knight can take when he touches it: a container (the level's chest) or a weapon.
#include "engine/kernel/object.h"

class TakebleObject : public engine::Component {
public:
    enum class Type { CONTAINER = 0, WEAPON = 1 };
    virtual Type ObjectType() const = 0;
    virtual void Take() = 0;
};
