#pragma once
// The village resources (wood, stone, charcoal, gold): plain counters "resource_<n>" in the
// preferences store, and the map pickups that add to them.
#include <cstdint>
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/text.h"

namespace village {
enum class EResourceType { NONE = 0, Wood = 1, Stone = 2, Charcoal = 3, Gold = 4 };
const char* ToString(EResourceType t);
}  // namespace village

namespace PlayerData {
int32_t GetResourceCount(village::EResourceType type);
void SetResourceCount(village::EResourceType type, int32_t value);
void IncrementResourceCount(village::EResourceType type, int32_t add);
}  // namespace PlayerData

// A text showing one stock; it follows every change of its type.
class UI_ResourceDisplay : public engine::Component {
public:
    static inline engine::Event<village::EResourceType, int32_t> onResourceChange;
    engine::Ref<engine::Text> resourceCount;
    village::EResourceType resourceType = village::EResourceType::Wood;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Event<village::EResourceType, int32_t>::Token token_ = 0;
};
