/*
 * Holds the one installed configuration service and creates the local one on first use. The local
 * one answers inside Fetch, so a caller must have its own state ready before it calls.
 */
#include "services/RemoteConfigService.h"

#include "engine/kernel/run_state.h"

namespace {
class LocalRemoteConfigService : public RemoteConfigService {
public:
    void Fetch(Done done) override {
        if (done) done(RemoteConfigAnswer{});
    }
};

std::unique_ptr<RemoteConfigService>& Slot() {
    static std::unique_ptr<RemoteConfigService> s;
    return s;
}

[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Slot().reset(); });
}  // namespace

RemoteConfigService& RemoteConfigService::Current() {
    if (!Slot()) Slot() = std::make_unique<LocalRemoteConfigService>();
    return *Slot();
}

void RemoteConfigService::Install(std::unique_ptr<RemoteConfigService> service) { Slot() = std::move(service); }
