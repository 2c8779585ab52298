/*
 * Keeps the coin balance in stored units and announces changes in shown units, which are the
 * stored ones times a multiplier. Coins can be credited under a block tied to an owner: they join
 * the quantity and are saved at once, but the events wait until that owner's block is removed.
 * Loading replaces the whole balance, taking a coin entry from the saved wallet text first and a
 * plain count otherwise. A scene switch drops the blocks while the service is enabled, and leaves
 * the quantity alone.
 */
#include "core/economy/ResourcesController.h"

#include <algorithm>
#include <limits>

#include "core/economy/Saturating.h"
#include "core/rig/SaveLoad.h"
#include "core/flow/SceneLoader.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object_id.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(ResourcesController)

namespace {
// Both events are static, so handlers from one run would stay subscribed into the next without
// this reset.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    ResourcesController::CoinsAdded.Clear();
    ResourcesController::OnCoinsAdded.Clear();
});

// Blocks are matched by object id, not by pointer. A null owner maps to 0, so blocks made without
// an owner all count as one owner's.
std::uint64_t IdOf(const engine::Object* o) { return o ? engine::ObjectIdOf(o) : 0; }

}  // namespace

int32_t ResourcesController::Shown(int32_t stored) { return saturating::Mul(stored, coinsMultiplier); }

// ---------------------------------------------------------------- Resource
void ResourcesController::Resource::AddVal(int32_t quant) { quantity = saturating::Add(quantity, quant); }

// Only records the block; the caller must also add the same amount to the quantity, as
// AddResourceWithBlock does.
void ResourcesController::Resource::AddToBlock(int32_t quant, const engine::Object* owner) {
    wholeBlockedVal = saturating::Add(wholeBlockedVal, quant);
    blockItems.push_back(BlockItem{quant, IdOf(owner)});
}

int32_t ResourcesController::Resource::GetBlockedQuant(const engine::Object* owner) const {
    const std::uint64_t id = IdOf(owner);
    for (const BlockItem& b : blockItems)
        if (b.owner == id) return b.quant;
    return 0;
}

void ResourcesController::Resource::RemoveFromBlock(const engine::Object* owner) {
    const std::uint64_t id = IdOf(owner);
    for (size_t i = 0; i < blockItems.size();) {
        if (blockItems[i].owner == id) {
            // Only the blocked sum shrinks; the coins entered the quantity when they were
            // credited.
            wholeBlockedVal = saturating::Add(wholeBlockedVal, -blockItems[i].quant);
            // The index stays put after a removal because the moved entry has not been checked
            // yet. With owners A, B, A, removing A gives A, B, then B, and the loop ends after B
            // is passed over.
            blockItems[i] = blockItems.back();  // the last entry takes the removed one's place
            blockItems.pop_back();
        } else {
            ++i;
        }
    }
}

void ResourcesController::Resource::Clear() {
    wholeBlockedVal = 0;
    blockItems.clear();
}

std::string ResourcesController::Resource::SaveData() const {
    return engine::json::Write(PackingStruct{static_cast<int>(type), quantity});
}

// Empty text loads the record's defaults, while unreadable text leaves the resource untouched. A
// successful load also drops the blocks.
void ResourcesController::Resource::LoadData(const std::string& data) {
    PackingStruct p;
    if (!data.empty() && !engine::json::Read(data, p)) {
        engine::Log::Error("ResourcesController: a saved balance is not readable: " + data);
        return;
    }
    type = static_cast<ResourceType>(p.t);
    quantity = p.q;
    Clear();
}

// ---------------------------------------------------------------- wallet
void ResourcesController::CheckType(ResourceType type) const {
    // Only logs: callers carry on with the coin balance whatever type they passed.
    if (type != ResourceType::COIN) engine::Log::Error("Try to get unexpected resource");
}

void ResourcesController::RaiseCoinsAdded(int32_t change) {
    CoinsAdded.Invoke(Shown(coins.QuantityWithBlock()), Shown(change));
    OnCoinsAdded.Invoke();
}

void ResourcesController::AddResource(ResourceType type, int32_t quantity, bool /*earned*/,
                                      const std::string& /*detail*/, const std::string& /*simpleDetail*/) {
    AddResource(type, quantity);
}

void ResourcesController::AddResource(ResourceType type, int32_t quantity) {
    CheckType(type);
    coins.AddVal(quantity);
    RaiseCoinsAdded(quantity);
    SaveLoad::Save();
}

// Raises no event, so listeners hear of these coins through RemoveFromBlock. With 100 coins, a
// blocked 20 makes the quantity 120 and the blocked sum 20; the release brings the sum to 0 and
// announces 20.
void ResourcesController::AddResourceWithBlock(ResourceType type, int32_t quant, const engine::Object* owner) {
    CheckType(type);
    coins.AddVal(quant);
    coins.AddToBlock(quant, owner);
    SaveLoad::Save();
}

void ResourcesController::RemoveFromBlock(ResourceType type, const engine::Object* owner) {
    CheckType(type);
    // Must be read before the removal, after which the owner has no entry and the change would be
    // 0.
    const int32_t released = coins.GetBlockedQuant(owner);
    coins.RemoveFromBlock(owner);
    RaiseCoinsAdded(released);
}

void ResourcesController::ClearBlocks() { coins.Clear(); }

int32_t ResourcesController::GetResource(ResourceType type) const {
    CheckType(type);
    return coins.Quantity();
}

// The same total that CoinsAdded carries, but before Shown multiplies it.
int32_t ResourcesController::GetResoruceToShow(ResourceType type) const {
    CheckType(type);
    return coins.QuantityWithBlock();
}

ResourcesController::Resource& ResourcesController::GetResourceByType(ResourceType type) {
    CheckType(type);
    return coins;
}

std::optional<std::string> ResourcesController::GetResourceSprite(ResourceType type) const {
    for (const Item& i : items)
        if (i.type == type) return i.icon;
    return std::nullopt;
}

std::optional<std::string> ResourcesController::GetResourceNameKey(ResourceType type) const {
    for (const Item& i : items)
        if (i.type == type) return i.nameKey;
    return std::nullopt;
}

// ---------------------------------------------------------------- saved part
void ResourcesController::LoadData(int32_t coinQuantity, const std::optional<std::string>& data) {
    haveCoinEntry_ = false;
    loadedText_.clear();
    std::optional<Resource> found;
    if (data && !data->empty()) {
        PackingStruct record;
        if (!engine::json::Read(*data, record)) {
            engine::Log::Error("ResourcesController: the saved wallet \"rC\" is not readable; the coins come from \"cQ\"");
        }
        for (const std::string& entryText : record.r) {
            Resource entry;
            entry.LoadData(entryText);
            if (entry.GetResType() == ResourceType::COIN) found = entry;  // the last one wins
        }
    }
    if (found) {
        coins = *found;
        haveCoinEntry_ = true;
        loadedText_ = *data;
        loadedQuantity_ = coins.Quantity();
    } else {
        coins = Resource(ResourceType::COIN, coinQuantity);
    }
}

std::string ResourcesController::SaveData() const {
    // An unchanged quantity gives back the loaded text exactly, including entries of other types.
    // Loaded with 100, it is returned at 100 even after a dip to 80; at 80 a new record with just
    // the coin entry is written.
    if (haveCoinEntry_ && coins.Quantity() == loadedQuantity_) return loadedText_;
    PackingStruct record;
    record.r.push_back(Resource(ResourceType::COIN, coins.Quantity()).SaveData());
    return engine::json::Write(record);
}

// ---------------------------------------------------------------- scene switches
// No block outlives the scene that made it.
void ResourcesController::OnEnable() {
    // A zero token means not subscribed, so enabling twice adds one handler.
    if (sceneToken_ == 0) sceneToken_ = SceneLoader::SceneSwitched.Add(this, &ResourcesController::ClearBlocks);
}

void ResourcesController::OnDisable() {
    SceneLoader::SceneSwitched.Remove(sceneToken_);
    sceneToken_ = 0;
}
