/*
 * Keeps one adapter in a static slot that Install fills or replaces and Installed reads, yielding
 * null while empty; the run-state reset empties it.
 */
#include "services/ads/AdControllerSpecific.h"

#include "engine/kernel/run_state.h"

namespace {
engine::Ref<AdControllerSpecific>& Slot() {
    static engine::Ref<AdControllerSpecific> s;
    return s;
}
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Slot().reset(); });
}  // namespace

void AdControllerSpecific::Install(AdControllerSpecific* adapter) { Slot() = engine::Ref<AdControllerSpecific>(adapter); }
AdControllerSpecific* AdControllerSpecific::Installed() { return Slot().get(); }
