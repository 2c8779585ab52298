#include "engine/platform/reachability.h"

#include "engine/kernel/run_state.h"

namespace engine {
namespace {
Reachability::State& Slot() {
    static Reachability::State s = Reachability::State::ReachableViaLocalArea;
    return s;
}
[[maybe_unused]] const int kReset = RunState::OnReset([] { Slot() = Reachability::State::ReachableViaLocalArea; });
}  // namespace

Reachability::State Reachability::Current() { return Slot(); }
void Reachability::Set(State state) { Slot() = state; }

}  // namespace engine
