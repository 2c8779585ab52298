#pragma once
// The player's settings on the core rig: its staged start (start-up stage 1), the notification
// switch that the notification service reads, and the mute while an advertisement plays.
//
// This is the start-up contract and the two switches that the start-up needs; the sound, music,
// vibration and dungeon switches with their events come with the full settings service later.
#include "core/CoreSingleton.h"
#include "core/ICoreSingleton.h"

class SettingsController : public CoreSingleton<SettingsController>, public ICoreSingleton {
public:
    // Finishes inside Init.
    void Init() override { isInitialized = true; }
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    // Notifications are on unless the preference int "NotificationsOff" is 1.
    static bool NotificationsOn();
    // False while an advertisement plays.
    static bool AdsSoundOn();
    static void SetAdsSoundOn(bool on);
};
