#pragma once
// The device's internet reachability. This desktop build reports a network unless told otherwise
// (a test, or the debug tools); reset with the run state.
namespace engine {

class Reachability {
public:
    enum class State { NotReachable = 0, ReachableViaCarrier = 1, ReachableViaLocalArea = 2 };
    static State Current();
    static void Set(State state);
};

}  // namespace engine
