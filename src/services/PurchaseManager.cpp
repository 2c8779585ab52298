/*
 * Keeps actions handed in before the start and runs them in order from Init; later ones run at
 * once. LoadData refills the saved record from its text.
 */
#include "services/PurchaseManager.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(PurchaseManager)

void PurchaseManager::Init() {
    SetInstance(this);
    auto actions = std::move(afterLoading_);
    afterLoading_.clear();
    for (auto& a : actions)
        if (a) a();
    isInitialized = true;
}

void PurchaseManager::LoadData(const std::string& data) {
    record_.nC.clear();
    packed_.Load(data, record_);
}

void PurchaseManager::RunAfterLoading(std::function<void()> action) {
    if (!action) return;
    if (isInitialized) action();
    else afterLoading_.push_back(std::move(action));
}
