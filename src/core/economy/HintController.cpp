#include "core/economy/HintController.h"

#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(HintController)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { HintController::HintsCountChange.Clear(); });
}  // namespace
