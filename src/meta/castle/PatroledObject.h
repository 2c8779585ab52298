#pragma once
// The patrol points of one hall: the marker objects the hall's walker paces between. Left empty in
// the scene, the list is the object's direct children in child order.
#include <vector>

#include "engine/kernel/object.h"

class PatroledObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> patrolPoints;

    // A uniformly chosen point; none when the list is empty.
    engine::GameObject* GetRandomPoint() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};
