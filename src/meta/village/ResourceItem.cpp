/*
 * Adds a map pickup to its stock once: TakeFromMap pays it out, marks its key as taken and
 * destroys the object, and Start destroys it again on later loads when the mark is found.
 */
#include "meta/village/ResourceItem.h"

#include <charconv>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"

LF_REGISTER_COMPONENT(ResourceItem)
LF_REGISTER_METHOD(ResourceItem, TakeFromMap)

void ResourceItem::Serialize(engine::Archive& ar) {
    ar("resourceCount", resourceCount);
    ar("resourceType", resourceType);
}

// Moving or renaming the object changes its key, so it could be taken again. "Log" at x 2.5, z -1
// gives "resource_Log1.5".
std::string ResourceItem::PickupKey() const {
    const engine::Vec3 p = transform().position();
    const float sum = p.x + p.z;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, sum);
    return "resource_" + gameObject()->name() + std::string(buf, res.ptr);
}

bool ResourceItem::isResourceTaken() const { return engine::Prefs::GetInt(PickupKey(), 0) == 1; }
void ResourceItem::setResourceTaken(bool taken) { engine::Prefs::SetInt(PickupKey(), taken ? 1 : 0); }

void ResourceItem::TakeFromMap() {
    // A second call while destruction is pending would pay twice.
    if (IsDestroyPending() || gameObject()->IsDestroyPending()) return;
    engine::Log::Info("<color=#42e382>Knight pick item: [" + gameObject()->name() + "]:[" +
                      village::ToString(resourceType) + "]</color>");
    PlayerData::IncrementResourceCount(resourceType, resourceCount);
    setResourceTaken(true);
    engine::Object::Destroy(gameObject());
}

void ResourceItem::Start() {
    if (isResourceTaken()) engine::Object::Destroy(gameObject());
}
