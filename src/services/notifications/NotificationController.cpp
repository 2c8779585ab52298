#include "services/notifications/NotificationController.h"

#include "core/device/SettingsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(NotificationController)

namespace {
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] { NotificationController::OnEndOfInit.Clear(); });
}

NotificationController::Statics& NotificationController::St() {
    static Statics s;
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { St() = Statics(); });
    return s;
}

void NotificationController::Init() {
    if (isInitialized || isInInitialize) return;
    if (SettingsController::NotificationsOn()) {
        isInInitialize = true;
        isInitialized = true;
        St().channel = kChannelId;
        engine::Log::Info(" NOTIFY ON ANDROID");
    } else {
        OnEndOfInit.Invoke();
    }
}

void NotificationController::LoadNotificationRewards(const std::vector<std::string>& data) {
    for (const std::string& payload : data) pendingRewards_.push_back(payload);
}
