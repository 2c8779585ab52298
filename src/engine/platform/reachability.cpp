/*
 * Answers from a fixed value if one is set, and otherwise lists the network interfaces afresh on
 * each call. No traffic is sent, so a live local link without a route outward also counts as
 * reachable.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/kernel/run_state.h"

namespace engine {

namespace {
std::optional<bool>& Fixed() {
    static std::optional<bool> fixed;
    return fixed;
}
[[maybe_unused]] const int kReset = RunState::OnReset([] { Fixed().reset(); });

bool InterfacesUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface without an address is listed with a null pointer here.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}
}  // namespace

Reachability::NetworkReachability Reachability::InternetReachability() {
    const bool reachable = Fixed() ? *Fixed() : InterfacesUp();
    return reachable ? NetworkReachability::Reachable : NetworkReachability::NotReachable;
}

void Reachability::Set(std::optional<bool> reachable) { Fixed() = reachable; }

}  // namespace engine
