/*
 * Keeps the reset functions in registration order; ResetAll runs a copy of the list, so a reset
 * may register another without invalidating the loop.
 */
#include "engine/kernel/run_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace
int RunState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return 0;
}
void RunState::ResetAll() {
    auto copy = Resets();
    for (auto& r : copy) r();
}
}  // namespace engine
