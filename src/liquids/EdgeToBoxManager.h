#pragma once
// Prepares a level's ground for the liquids: when added to an object, it gives every object below it
// that carries an edge collider an EdgeToBox, which stands for that edge towards the liquids.
//
// Only the hand-out for now; the chain of box and circle colliders that an EdgeToBox builds for the
// liquids comes with the liquids later.
#include "engine/kernel/object.h"

class EdgeToBox : public engine::Component {};

class EdgeToBoxManager : public engine::Component {
public:
    void Awake() override;
};
