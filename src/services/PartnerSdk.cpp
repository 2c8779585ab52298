#include "services/PartnerSdk.h"

#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"

namespace {
std::unique_ptr<PartnerSdk>& Installed() {
    static std::unique_ptr<PartnerSdk> sdk;
    return sdk;
}
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Installed().reset(); });
}  // namespace

void PartnerSdk::RequestCustomerContact(std::function<void(bool, const std::string&)> done) {
    if (done) done(false, "");
}

void PartnerSdk::ShowPrivacyPolicy() {
    // This platform has no browser hand-off of its own: the address is logged for the player.
    engine::Log::Info(std::string("Privacy policy: ") + kPrivacyAddress);
}

PartnerSdk& PartnerSdk::Get() {
    if (!Installed()) Installed() = std::make_unique<PartnerSdk>();
    return *Installed();
}

void PartnerSdk::Install(std::unique_ptr<PartnerSdk> sdk) { Installed() = std::move(sdk); }
