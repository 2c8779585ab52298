/*
 * Fills a reward tile from a resource type and an amount. InitResource writes the number itself
 * and asks ResourcesController for the sprite and the name key.
 */
#include "ui/result/ResourceTile.h"

#include <string>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(ResourceTile)

void ResourceTile::Serialize(engine::Archive& ar) {
    ar("icon", icon);
    ar("quantity", quantity);
    ar("resType", resType);
}

// The amount is written before the controller is looked up, so it appears even without one. A
// missing sprite or key leaves the tile's present icon or name.
void ResourceTile::InitResource(ResourcesController::ResourceType type, int32_t amount) {
    const bool coins = type == ResourcesController::ResourceType::COIN;
    if (engine::Text* t = quantity.get()) t->text = std::to_string(coins ? ResourcesController::Shown(amount) : amount);
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    if (!wallet) return;
    if (engine::Image* i = icon.get())
        if (auto sprite = wallet->GetResourceSprite(type)) i->sprite = *sprite;
    if (engine::Localize* l = resType.get())
        if (auto key = wallet->GetResourceNameKey(type)) l->SetTerm(*key);
}
