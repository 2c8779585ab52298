#pragma once
// Haptic entry points for controls and other components. Vibration is off in this game, so each
// forwards its kind to SettingsController::VibrationImpact, which does nothing.
#include "engine/kernel/object.h"

class PublicVibration : public engine::Component {
public:
    void Vibration_HeavyImpact();
    void Vibration_MediumImpact();
    void Vibration_LightImpact();
    void Vibration_Failure();
    void Vibration_Selection();
    void Vibration_Success();
    void Vibration_Warning();
};
