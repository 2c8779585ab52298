#pragma once
// A tile showing one resource: its icon, its name and the amount (coins shown times 5).
#include <cstdint>

#include "core/economy/ResourcesController.h"
#include "engine/kernel/object.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"

class ResourceTile : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> quantity;
    engine::Ref<engine::Localize> resType;

    void InitResource(ResourcesController::ResourceType type, int32_t amount);
    engine::Image* GetIcon() const { return icon.get(); }

    void Serialize(engine::Archive& ar) override;
};
