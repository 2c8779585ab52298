#pragma once
// A resource to pick up on the world map (on a resource item point). Taken once: its key, made of
// its name and where it lies, remembers it.
#include <cstdint>
#include <string>

#include "engine/kernel/object.h"
#include "meta/village/PlayerData.h"

class ResourceItem : public engine::Component {
public:
    using EResourceType = village::EResourceType;
    int32_t resourceCount = 5;
    EResourceType resourceType = EResourceType::Wood;

    // "resource_" + object name + (world x + z, shortest text that reads back).
    std::string PickupKey() const;
    bool isResourceTaken() const;
    void setResourceTaken(bool taken);
    void TakeFromMap();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
