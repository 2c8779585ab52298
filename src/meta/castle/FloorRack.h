#pragma once
// The dress rack of a hall: one object per outfit, named after the outfit's skin.
#include <string>
#include <vector>

#include "engine/kernel/object.h"

class FloorRack : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> rackItems;

    // Additive: only the objects named itemId take `active`. Otherwise every object is active
    // exactly when `active` holds and it is named itemId.
    void SetActiveItem(const std::string& itemId, bool active, bool additive);
    void HideAll();

    void Serialize(engine::Archive& ar) override;
};
