/*
 * Keeps each stock as an integer in the preferences store and announces it through the static
 * onResourceChange event, on reads as well as writes. Displays hold no count of their own: they
 * write what the event brings, so reading a stock is also how a screen fills them.
 */
#include "meta/village/PlayerData.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"

LF_REGISTER_COMPONENT(UI_ResourceDisplay)

namespace village {
const char* ToString(EResourceType t) {
    switch (t) {
        case EResourceType::NONE: return "NULL";
        case EResourceType::Wood: return "Wood";
        case EResourceType::Stone: return "Stone";
        case EResourceType::Charcoal: return "Charcoal";
        case EResourceType::Gold: return "Gold";
    }
    return "NULL";
}
}  // namespace village

namespace {
// The enum's number is part of the saved key: Gold is stored under "resource_4", so renumbering
// the enum would attach old saves to other stocks.
std::string Key(village::EResourceType t) { return "resource_" + std::to_string(static_cast<int>(t)); }
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { UI_ResourceDisplay::onResourceChange.Clear(); });
}  // namespace

namespace PlayerData {
int32_t GetResourceCount(village::EResourceType type) {
    const int32_t v = engine::Prefs::GetInt(Key(type), 0);
    UI_ResourceDisplay::onResourceChange.Invoke(type, v);
    return v;
}
void SetResourceCount(village::EResourceType type, int32_t value) {
    // Listeners run before the store is written, so they must use the value passed to them.
    UI_ResourceDisplay::onResourceChange.Invoke(type, value);
    engine::Prefs::SetInt(Key(type), value);
}
void IncrementResourceCount(village::EResourceType type, int32_t add) {
    SetResourceCount(type, engine::Prefs::GetInt(Key(type), 0) + add);
}
}  // namespace PlayerData

void UI_ResourceDisplay::Serialize(engine::Archive& ar) {
    ar("resourceCount", resourceCount);
    ar("resourceType", resourceType);
}

void UI_ResourceDisplay::Awake() {
    if (!resourceCount) resourceCount = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    // The handler holds a bare this, so OnDestroy must remove it by token_.
    token_ = onResourceChange.Add([this](village::EResourceType t, int32_t v) {
        if (t != resourceType) return;
        if (engine::Text* x = resourceCount.get()) x->SetText(std::to_string(v));
    });
}

void UI_ResourceDisplay::OnDestroy() { onResourceChange.Remove(token_); }
