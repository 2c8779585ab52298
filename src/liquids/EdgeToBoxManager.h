#pragma once
// The ground of a level made solid for the liquids. EdgeToBoxManager, when created, gives every
// object at or below it that carries an edge collider an EdgeToBox. EdgeToBox, when created, stands
// in for its edge with one box per segment (on "Floor", as thick as the edge) and one circle per
// inner joint and at the start, all of them fluid colliders, and switches the edge off: particles
// meet boxes and circles, not thin edges.
#include "engine/kernel/object.h"

namespace engine {
class EdgeCollider2D;
}

class EdgeToBox : public engine::Component {
public:
    engine::Ref<engine::EdgeCollider2D> edge;  // the edge collider on this object

    void Awake() override;
};

class EdgeToBoxManager : public engine::Component {
public:
    void Awake() override;
};
