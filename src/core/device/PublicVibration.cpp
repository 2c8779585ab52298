/*
 * Gives each haptic kind except None a method without parameters, registered by name beside the
 * component. The methods keep no state and end in a static call, so they need no
 * SettingsController instance and can run in any order, even before that controller's Init.
 */
#include "core/device/PublicVibration.h"

#include "core/device/SettingsController.h"
#include "engine/kernel/registry.h"

// Each registration names its method exactly as declared, so a renamed method needs its line
// changed here too.
LF_REGISTER_COMPONENT(PublicVibration)
LF_REGISTER_METHOD(PublicVibration, Vibration_HeavyImpact)
LF_REGISTER_METHOD(PublicVibration, Vibration_MediumImpact)
LF_REGISTER_METHOD(PublicVibration, Vibration_LightImpact)
LF_REGISTER_METHOD(PublicVibration, Vibration_Failure)
LF_REGISTER_METHOD(PublicVibration, Vibration_Selection)
LF_REGISTER_METHOD(PublicVibration, Vibration_Success)
LF_REGISTER_METHOD(PublicVibration, Vibration_Warning)

using K = SettingsController::HapticKind;

void PublicVibration::Vibration_HeavyImpact() { SettingsController::VibrationImpact(K::HeavyImpact); }
void PublicVibration::Vibration_MediumImpact() { SettingsController::VibrationImpact(K::MediumImpact); }
void PublicVibration::Vibration_LightImpact() { SettingsController::VibrationImpact(K::LightImpact); }
void PublicVibration::Vibration_Failure() { SettingsController::VibrationImpact(K::Failure); }
void PublicVibration::Vibration_Selection() { SettingsController::VibrationImpact(K::Selection); }
void PublicVibration::Vibration_Success() { SettingsController::VibrationImpact(K::Success); }
void PublicVibration::Vibration_Warning() { SettingsController::VibrationImpact(K::Warning); }
