/*
 * Holds the one adapter in use: Current creates the local one when the slot is empty, and Install
 * destroys the previous one, so a reference from Current must not be kept across it.
 */
#include "services/AdAdapter.h"

#include "engine/kernel/run_state.h"

namespace {
class LocalAdAdapter : public AdAdapter {
public:
    void Start() override { started_ = true; }
    bool IsInitialized() const override { return started_; }
    bool AdIsEnabled() const override { return true; }

private:
    bool started_ = false;
};

std::unique_ptr<AdAdapter>& Slot() {
    static std::unique_ptr<AdAdapter> s;
    return s;
}

// The next Current call then makes a fresh, unstarted local adapter.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Slot().reset(); });
}  // namespace

AdAdapter& AdAdapter::Current() {
    if (!Slot()) Slot() = std::make_unique<LocalAdAdapter>();
    return *Slot();
}

void AdAdapter::Install(std::unique_ptr<AdAdapter> adapter) { Slot() = std::move(adapter); }
