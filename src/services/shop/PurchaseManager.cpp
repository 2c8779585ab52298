/*
 * Holds the owned non-consumables of the saved game and keeps actions back until Init has run
 * them.
 */
#include "services/shop/PurchaseManager.h"

#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"

LF_REGISTER_COMPONENT(PurchaseManager)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    PurchaseManager::OnNoAdsBought.Clear();
    PurchaseManager::StarterPackDisabled.Clear();
});
}  // namespace

void PurchaseManager::DisableStarterPack() {
    StarterPackDisabled.Invoke();
    engine::Prefs::SetString("StarterPackLastChance", "true");
}

void PurchaseManager::Init() {
    SetInstance(this);
    auto actions = std::move(afterLoading_);
    afterLoading_.clear();
    for (auto& a : actions)
        if (a) a();
    isInitialized = true;
}

void PurchaseManager::LoadData(const std::string& data) {
    // Cleared first, so purchases from a previously loaded record cannot carry over.
    record_.nC.clear();
    packed_.Load(data, record_);
}

// Empty actions are dropped here, since calling an empty std::function throws.
void PurchaseManager::RunAfterLoading(std::function<void()> action) {
    if (!action) return;
    if (isInitialized) action();
    else afterLoading_.push_back(std::move(action));
}
