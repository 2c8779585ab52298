/*
 * Reads the notification switch from the stored preferences and keeps the advertisement sound
 * switch in memory only.
 */
#include "core/SettingsController.h"

#include "engine/prefs.h"
#include "engine/registry.h"

LF_REGISTER_COMPONENT(SettingsController)

namespace {
bool& AdsSound() {
    static bool on = true;
    // Registered once, at first use; before that the switch still has its initial true.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { AdsSound() = true; });
    return on;
}
}  // namespace

bool SettingsController::NotificationsOn() { return engine::Prefs::GetInt("NotificationsOff", 0) != 1; }
bool SettingsController::AdsSoundOn() { return AdsSound(); }
void SettingsController::SetAdsSoundOn(bool on) { AdsSound() = on; }
