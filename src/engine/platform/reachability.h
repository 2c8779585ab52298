#pragma once
// Whether the device can reach the internet, read from the system's network interfaces: reachable
// when some interface other than the loopback is up and running with an IPv4 or IPv6 address.
// Tests set the answer themselves; the run-state reset goes back to the system's.
#include <optional>

namespace engine {

class Reachability {
public:
    enum class NetworkReachability { NotReachable = 0, Reachable = 1 };

    static NetworkReachability InternetReachability();
    static bool IsReachable() { return InternetReachability() != NetworkReachability::NotReachable; }
    // Fixes the answer (tests); none reads the interfaces again.
    static void Set(std::optional<bool> reachable);
};

}  // namespace engine
