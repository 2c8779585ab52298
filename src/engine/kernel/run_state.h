#pragma once
// Run-wide state (static registries, static events) registers a reset here, so tests and the
// headless runner can start from a clean slate with one call.
#include <functional>

namespace engine {
class RunState {
public:
    // Registers a function run by ResetAll(). Returns a dummy value so it can initialise a static.
    static int OnReset(std::function<void()> reset);
    static void ResetAll();
};
}  // namespace engine
