#pragma once
// The player's switches on the core rig (sounds, music, notifications, vibration, the dungeon
// option), kept in the preferences store and announced through static events, plus two passing
// mutes that are never stored: the one while an advertisement plays and the one while the intro
// film plays. It is stage 1 of the staged start-up.
//
// Each setter stores, flushes, raises its event and sets its field in its own fixed order (see the
// .cpp); listeners of the sound and music events re-read SoundsOn / MusicOn, which fold in both
// passing mutes. Vibration is off in this game: it cannot be switched on and haptics do nothing.
#include <cstdint>

#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "engine/kernel/event.h"

class SettingsController : public CoreSingleton<SettingsController>, public ICoreSingleton {
public:
    enum class HapticKind : int32_t {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        None = 7,
    };

    // --- static members, in declaration order ---
    static inline engine::Event<> SoundsOnEvent;
    static inline engine::Event<> SoundsOffEvent;
    static inline bool soundsOn = true;
    static inline engine::Event<> MusicOnEvent;
    static inline engine::Event<> MusicOffEvent;
    static inline bool musicOn = true;
    static inline bool adsSoundOn = true;  // false while an advertisement mutes the game; not stored
    static inline engine::Event<> NotificationsOnEvent;
    static inline engine::Event<> NotofocationsOffEvent;
    static inline bool notificationsOn = true;
    static inline engine::Event<> VibrationOnEvent;   // never raised
    static inline engine::Event<> VibrationOffEvent;  // never raised
    static inline bool vibrationOn = true;            // false from Init on
    static inline engine::Event<> DungeonOnEvent;
    static inline engine::Event<> DungeonOffEvent;
    static inline bool dungeonOn = false;
    static inline engine::Event<> canShow_StarterPackNotif_event;
    static inline bool canShow_StarterPackNotif = true;
    static inline engine::Event<> canShow_NoAdsPackNotif_event;
    static inline bool canShow_NoAdsPackNotif = true;
    // False while the intro film plays; not stored, so ending the process during the film leaves the
    // player's switches as they were.
    static inline bool filmSoundOn = true;

    // --- ICoreSingleton ---
    // Reads the switches from the preferences; vibration ends up off whatever was stored.
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    // --- properties ---
    static bool SoundsOn() { return soundsOn && adsSoundOn && filmSoundOn; }
    static void SetSoundsOn(bool v);
    static bool MusicOn() { return musicOn && adsSoundOn && filmSoundOn; }
    static void SetMusicOn(bool v);
    static bool AdsSoundOn() { return adsSoundOn; }
    static void SetAdsSoundOn(bool v);
    // The film's passing mute: raises the sound event, then the music event, like the advertisement's.
    static bool FilmSoundOn() { return filmSoundOn; }
    static void SetFilmSoundOn(bool v);
    static bool NotificationsOn() { return notificationsOn; }
    static void SetNotificationsOn(bool v);
    static bool VibrationOn() { return vibrationOn; }
    static void SetVibrationOn(bool v);
    static void VibrationImpact(HapticKind kind);
    static bool DungeonOn() { return dungeonOn; }
    static void SetDungeonOn(bool v);
    static bool CanShow_StarterPackNotif() { return canShow_StarterPackNotif; }
    static void SetCanShow_StarterPackNotif(bool v);
    static bool CanShow_NoAdsPackNotif() { return canShow_NoAdsPackNotif; }
    static void SetCanShow_NoAdsPackNotif(bool v);

private:
    static void RaisePassingMute();
};
