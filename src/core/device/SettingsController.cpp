/*
 * Keeps the switches as static state: Init loads them, the setters change them and notify
 * listeners. Sounds, music and notifications are stored inverted under "Off" keys, so a missing
 * key means on, while the dungeon option is stored directly and starts off. The advertisement and
 * film flags are combined with the player's choice when sound or music is queried, without
 * changing that choice.
 */
#include "core/device/SettingsController.h"

#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(SettingsController)

using engine::Prefs;

namespace {
// Static members outlive a run, so the listeners are dropped and every flag returns to its
// declared default. A new static event or flag needs its line here as well.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    using S = SettingsController;
    S::SoundsOnEvent.Clear();
    S::SoundsOffEvent.Clear();
    S::MusicOnEvent.Clear();
    S::MusicOffEvent.Clear();
    S::NotificationsOnEvent.Clear();
    S::NotofocationsOffEvent.Clear();
    S::VibrationOnEvent.Clear();
    S::VibrationOffEvent.Clear();
    S::DungeonOnEvent.Clear();
    S::DungeonOffEvent.Clear();
    S::canShow_StarterPackNotif_event.Clear();
    S::canShow_NoAdsPackNotif_event.Clear();
    S::soundsOn = S::musicOn = S::adsSoundOn = S::notificationsOn = S::vibrationOn = true;
    S::dungeonOn = false;
    S::canShow_StarterPackNotif = S::canShow_NoAdsPackNotif = true;
    S::filmSoundOn = true;
});

// Only a stored 1 means off; a missing key reads as 0 and therefore as on.
bool On(const char* key) { return Prefs::GetInt(key, 0) != 1; }
}  // namespace

void SettingsController::Init() {
    soundsOn = On("SoundsOff");
    musicOn = On("MusicOff");
    notificationsOn = On("NotificationsOff");
    vibrationOn = On("VibrationOff");
    dungeonOn = Prefs::GetInt("DungeonOn", 0) == 1;
    vibrationOn = false;
    isInitialized = true;
}

// Sounds: field, store, flush, event.
void SettingsController::SetSoundsOn(bool v) {
    soundsOn = v;
    Prefs::SetInt("SoundsOff", v ? 0 : 1);
    Prefs::Save();
    // Switching sounds on during an advertisement stores the choice but raises the off event,
    // since the game is still muted. RaisePassingMute raises the on event once the last mute ends.
    if (v && adsSoundOn && filmSoundOn) SoundsOnEvent.Invoke();
    else SoundsOffEvent.Invoke();
}

// Music: field, store, flush, event.
void SettingsController::SetMusicOn(bool v) {
    musicOn = v;
    Prefs::SetInt("MusicOff", v ? 0 : 1);
    Prefs::Save();
    if (v && adsSoundOn && filmSoundOn) MusicOnEvent.Invoke();
    else MusicOffEvent.Invoke();
}

// Reports the combined state, not the change: if the advertisement mute ends while the film still
// mutes, both off events are raised again, so listeners must cope with repeats.
void SettingsController::RaisePassingMute() {
    if (SoundsOn()) SoundsOnEvent.Invoke();
    else SoundsOffEvent.Invoke();
    if (MusicOn()) MusicOnEvent.Invoke();
    else MusicOffEvent.Invoke();
}

// The advertisement mute: field (not stored), sound event, music event.
void SettingsController::SetAdsSoundOn(bool v) {
    adsSoundOn = v;
    RaisePassingMute();
}

void SettingsController::SetFilmSoundOn(bool v) {
    filmSoundOn = v;
    RaisePassingMute();
}

// Notifications: store, event, flush, field (listeners still read the previous value).
void SettingsController::SetNotificationsOn(bool v) {
    Prefs::SetInt("NotificationsOff", v ? 0 : 1);
    if (v) NotificationsOnEvent.Invoke();
    else NotofocationsOffEvent.Invoke();
    Prefs::Save();
    notificationsOn = v;
}

// Vibration: store 0 (no flush), field false whatever is asked, no event.
void SettingsController::SetVibrationOn(bool) {
    Prefs::SetInt("VibrationOff", 0);
    vibrationOn = false;
}

void SettingsController::VibrationImpact(HapticKind) {}

// Dungeon option: field, store, event, flush.
void SettingsController::SetDungeonOn(bool v) {
    dungeonOn = v;
    Prefs::SetInt("DungeonOn", v ? 1 : 0);
    if (v) DungeonOnEvent.Invoke();
    else DungeonOffEvent.Invoke();
    Prefs::Save();
}

void SettingsController::SetCanShow_StarterPackNotif(bool v) {
    // The field is set first so listeners read the new value; the event is raised even when the
    // value did not change.
    canShow_StarterPackNotif = v;
    canShow_StarterPackNotif_event.Invoke();
}

void SettingsController::SetCanShow_NoAdsPackNotif(bool v) {
    canShow_NoAdsPackNotif = v;
    canShow_NoAdsPackNotif_event.Invoke();
}
