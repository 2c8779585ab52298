/*
 * Shows and hides rack objects by comparing their names with an outfit id, skipping empty
 * references. With both active and additive false, SetActiveItem hides every object, the same
 * result as HideAll.
 */
#include "meta/castle/FloorRack.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(FloorRack)

void FloorRack::Serialize(engine::Archive& ar) { ar("rackItems", rackItems); }

void FloorRack::SetActiveItem(const std::string& itemId, bool active, bool additive) {
    for (const auto& ref : rackItems) {
        engine::GameObject* item = ref.get();
        if (!item) continue;
        if (additive) {
            if (item->name() == itemId) item->SetActive(active);
        } else {
            item->SetActive(active && item->name() == itemId);
        }
    }
}

void FloorRack::HideAll() {
    for (const auto& ref : rackItems)
        if (engine::GameObject* item = ref.get()) item->SetActive(false);
}
