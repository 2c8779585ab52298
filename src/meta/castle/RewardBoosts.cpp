// RewardManager: the double boost, the time boost and the time warp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/StoredRecord.h"

using engine::DateTime;
using engine::Log;
using engine::Prefs;

namespace {
constexpr const char* kIdleKey = "IdleRewardBoostLimit";
constexpr const char* kLevelKey = "LevelRewardBoostLimit";
constexpr const char* kWarpKey = "WarpStartTime";
// Length of a use cycle. It is counted from lastUpdateTime, which the save methods renew at the
// first use of a cycle and otherwise carry over.
constexpr double kCycleSeconds = 24 * 3600.0;

// A stored record beside its parsed times. Despite its name, the record's timer text holds the
// moment the boost ends, not a duration; it is parsed into end.
struct LoadedBoost {
    PrincessBoostLimitData data;
    DateTime lastUpdate, end, start;
};

// The stored record of a boost; false (an error naming the key logged) when it does not read.
bool ReadBoost(const char* key, LoadedBoost& out) {
    // A missing key is the normal state before the first use, so it returns false without an
    // error.
    if (!Prefs::HasKey(key)) return false;
    std::string error;
    if (!castle::ReadStrict(Prefs::GetString(key), out.data, error)) {
        Log::Error(std::string(key) + ": the stored boost does not read (" + error + "); no boost is running");
        return false;
    }
    // The count later serves as an index into the boost minutes, so a negative one makes the whole
    // record unusable.
    if (out.data.currentProgress < 0) {
        Log::Error(std::string(key) + ": the stored count of uses is negative; no boost is running");
        return false;
    }
    // All three times must read. One bad time rejects the record, so the loaders never work with a
    // half-filled one.
    if (!castle::ReadStoredTime(out.data.lastUpdateTime, out.lastUpdate) || !castle::ReadStoredTime(out.data.timer, out.end) ||
        !castle::ReadStoredTime(out.data.startTime, out.start)) {
        Log::Error(std::string(key) + ": a stored time of the boost is not a date-time; no boost is running");
        return false;
    }
    return true;
}

float CycleState(const LoadedBoost& b, DateTime now, float maxCount) {
    // A full day after the cycle began the uses are free again. With 3 stored uses, 25 hours give
    // 0, while 23 hours give 3 or maxCount if that is lower.
    if (castle::ElapsedSeconds(b.lastUpdate, now) >= kCycleSeconds) return 0;
    return std::min(static_cast<float>(b.data.currentProgress), maxCount);
}
}  // namespace

void RewardManager::set_princessDoubleBoost(bool on) {
    princessDoubleBoost_ = on;
    // The activation runs on each call with true, even when the boost was on already. Switching
    // off only clears the flag.
    if (on) SpeedRewardBoostActivation();
}
void RewardManager::set_princessTimeBoost(bool on) {
    princessTimeBoost_ = on;
    if (on) IdleRewardBoostActivation();
}
void RewardManager::set_warpRewardIsCharging(bool on) {
    warpRewardIsCharging_ = on;
    if (on) WarpRewardBoostActivation();
}

// The longest a boost can have left: every use of a cycle added up.
static float LongestBoostSeconds(const std::vector<int32_t>& minutes, float maxCount) {
    // Minutes of 30, 60 and 90 with a maxCount of 2 give 90 minutes, or 5400 seconds. Negative
    // entries count as 0, and a list shorter than maxCount is simply used up.
    double total = 0;
    for (size_t i = 0; i < minutes.size() && i < static_cast<size_t>(maxCount); ++i) total += std::max(0, minutes[i]);
    return static_cast<float>(total * 60.0);
}

void RewardManager::LoadPrincessIdleBoostRewardLimit() {
    LoadedBoost b;
    // The offline figures are cleared before the read, so a missing or refused record leaves no
    // window from an earlier load.
    totalBoostOfflineMinutes = 0;
    totalNormalOfflineMinutes = 0;
    timeBoostStart_ = timeBoostEnd_ = DateTime::MinValue();
    if (!ReadBoost(kIdleKey, b)) {
        pincessIdleX2State = 0;
        pincessIdleX2Timer = 0;
        set_princessTimeBoost(false);
        return;
    }
    const DateTime now = engine::Clock::UtcNow();
    // The use count and the remaining time are independent: the uses can be reset by a new cycle
    // while the boost still runs.
    pincessIdleX2State = CycleState(b, now, maxBoostCount);
    // The window in which the boost ran; the offline catch-up counts its overlap with the absence
    // once more.
    if (b.start != DateTime::MinValue()) {
        // For a boost from 10:00 to 11:00 loaded at 13:00, the window is that hour: 60 boosted
        // minutes and 180 - 60 = 120 normal ones.
        timeBoostStart_ = b.start;
        // A boost that still runs is counted only up to now; the rest is left to the countdown.
        timeBoostEnd_ = std::min(b.end, now);
        const double ran = castle::ElapsedSeconds(timeBoostStart_, timeBoostEnd_) / 60.0;
        // The limit of 1e9 minutes keeps the conversion within 32 bits, even for a stored start
        // that lies very far back.
        totalBoostOfflineMinutes = static_cast<int32_t>(std::min(ran, 1e9));
        totalNormalOfflineMinutes =
            static_cast<int32_t>(std::min(castle::ElapsedSeconds(b.start, now) / 60.0 - ran, 1e9));
    }
    if (b.end > now) {
        // The cap matters when the clock was set back: the stored end then lies too far ahead, and
        // the boost would otherwise outlast all its uses together.
        pincessIdleX2Timer = std::min(static_cast<float>((b.end - now).TotalSeconds()),
                                      LongestBoostSeconds(additionalBoostTimes, maxBoostCount));
        // The timer is set first because the countdown switches off a boost whose timer is not
        // above zero.
        set_princessTimeBoost(true);
    } else {
        pincessIdleX2Timer = 0;
        set_princessTimeBoost(false);
    }
}

void RewardManager::LoadPrincessLevelBoostRewardLimit() {
    LoadedBoost b;
    if (!ReadBoost(kLevelKey, b)) {
        princessLevelCompliteX2State = 0;
        princessLevelCompliteX2Timer = 0;
        set_princessDoubleBoost(false);
        return;
    }
    const DateTime now = engine::Clock::UtcNow();
    // The same restore as for the idle boost, but without a window, so this boost adds nothing to
    // the offline figures.
    princessLevelCompliteX2State = CycleState(b, now, maxBoostCount);
    if (b.end > now) {
        princessLevelCompliteX2Timer = std::min(static_cast<float>((b.end - now).TotalSeconds()),
                                                LongestBoostSeconds(additionalBoostTimes, maxBoostCount));
        set_princessDoubleBoost(true);
    } else {
        princessLevelCompliteX2Timer = 0;
        set_princessDoubleBoost(false);
    }
}

static float WarpSeconds() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    // A setting of 4 hours gives 14400 seconds. Without configs the cooldown is 0.
    return c ? static_cast<float>(c->hoursForWarpReady) * 3600.0f : 0.0f;
}

void RewardManager::LoadWarpRewardTime() {
    if (!Prefs::HasKey(kWarpKey)) {
        // With no stored start the warp has not been used yet, so it is ready.
        set_warpRewardIsCharging(false);
        return;
    }
    DateTime started;
    if (!castle::ReadStoredTime(Prefs::GetString(kWarpKey), started)) {
        // An unreadable time favours the player, since the warp would otherwise have no start to
        // count its cooldown from.
        Log::Error(std::string(kWarpKey) + ": the stored time is not a date-time; the warp is ready");
        set_warpRewardIsCharging(false);
        return;
    }
    const double passed = castle::ElapsedSeconds(started, engine::Clock::UtcNow());
    const float cooldown = WarpSeconds();
    if (passed < cooldown) {
        // With a cooldown of 14400 seconds and 3600 passed, 10800 are left. The subtraction stays
        // above zero because of the check before it.
        princessesWarpTimer = cooldown - static_cast<float>(passed);
        set_warpRewardIsCharging(true);
    } else {
        set_warpRewardIsCharging(false);
    }
}

void RewardManager::SavePrincessIdleBoostRewardLimit() {
    const DateTime now = engine::Clock::UtcNow();
    // The end is stored as a moment, not as seconds left, so the boost keeps running down while
    // the game is closed.
    const DateTime end = now.AddSeconds(pincessIdleX2Timer);
    PrincessBoostLimitData out;
    out.timer = end.ToBinaryString();
    out.currentProgress = static_cast<int32_t>(pincessIdleX2State);
    LoadedBoost stored;
    // The first use of a cycle ignores the stored record, and both times below start at now. For
    // later uses the old record must be read here, before SetString overwrites it.
    const bool hasStored = static_cast<int>(pincessIdleX2State) != 1 && ReadBoost(kIdleKey, stored);
    if (!hasStored) {
        out.startTime = now.ToBinaryString();
        out.lastUpdateTime = now.ToBinaryString();
    } else {
        // The start of the boost that is running now: kept while the stored one still runs.
        const bool stillRunning = stored.end > now && stored.start != DateTime::MinValue();
        // A use that extends a running boost keeps its original start, so the offline window
        // covers the whole run. After a pause the start is now, or the idle gap would count as
        // boosted.
        out.startTime = stillRunning ? stored.data.startTime : now.ToBinaryString();
        // Carrying the old time over keeps the cycle counted from its first use; writing now would
        // put off the reset with each use.
        out.lastUpdateTime = stored.data.lastUpdateTime;
    }
    // The store is not flushed here.
    Prefs::SetString(kIdleKey, engine::json::Write(out));
}

void RewardManager::SavePrincessLevelBoostRewardLimit() {
    const DateTime now = engine::Clock::UtcNow();
    // No start is filled in, because only the idle boost has an offline window.
    PrincessBoostLimitData out;
    out.timer = now.AddSeconds(princessLevelCompliteX2Timer).ToBinaryString();
    out.currentProgress = static_cast<int32_t>(princessLevelCompliteX2State);
    LoadedBoost stored;
    if (static_cast<int>(princessLevelCompliteX2State) != 1 && ReadBoost(kLevelKey, stored))
        out.lastUpdateTime = stored.data.lastUpdateTime;
    else
        out.lastUpdateTime = now.ToBinaryString();
    Prefs::SetString(kLevelKey, engine::json::Write(out));
}

void RewardManager::SaveWarpRewardTime() {
    WarpRewardBoostActivation();
    set_warpRewardIsCharging(true);
    princessesWarpTimer = WarpSeconds();
    // The warp stores its start, unlike the boosts, which store their end. A changed
    // hoursForWarpReady therefore also applies to a cooldown that is already running.
    Prefs::SetString(kWarpKey, engine::Clock::UtcNow().ToBinaryString());
}

// ---------------------------------------------------------------- countdowns
void RewardManager::PrincessesTimeRewardTimer() {
    // debugBoosMultiply scales the speed of all three countdowns. The last step can leave a timer
    // slightly below zero, which is why the checks that follow test for zero or less.
    if (pincessIdleX2Timer > 0) pincessIdleX2Timer -= engine::Time::deltaTime * debugBoosMultiply;
    if (pincessIdleX2Timer <= 0) princessTimeBoost_ = false;
}

void RewardManager::PrincessesRewardTimer() {
    if (princessLevelCompliteX2Timer > 0) princessLevelCompliteX2Timer -= engine::Time::deltaTime * debugBoosMultiply;
    if (princessLevelCompliteX2Timer <= 0) princessDoubleBoost_ = false;
}

void RewardManager::PrincessesWarpTimer() {
    if (princessesWarpTimer > 0) princessesWarpTimer -= engine::Time::deltaTime * debugBoosMultiply;
    // The flag is cleared directly; the stored start stays, and the next load finds its cooldown
    // passed.
    if (princessesWarpTimer <= 0) warpRewardIsCharging_ = false;
}

// ---------------------------------------------------------------- uses
bool RewardManager::ChargeBoost(int which) {
    // 0 selects the level boost and any other number the idle boost. The references let the code
    // below change the chosen pair in place.
    float& state = which == 0 ? princessLevelCompliteX2State : pincessIdleX2State;
    float& remaining = which == 0 ? princessLevelCompliteX2Timer : pincessIdleX2Timer;
    if (state >= maxBoostCount) return false;
    // The count of uses so far is also the index of the next one: the first use reads entry 0.
    const size_t use = static_cast<size_t>(std::max(0.0f, std::floor(state)));
    // Missing minutes end the call before anything changes, so no use is lost.
    if (use >= additionalBoostTimes.size()) {
        Log::Error("RewardManager.additionalBoostTimes has no minutes for use " + std::to_string(use + 1));
        return false;
    }
    // Time is added to what is left. With minutes of 30 and 60 and one use behind, the second adds
    // 3600 seconds to the remaining time and the state becomes 2.
    remaining += static_cast<float>(additionalBoostTimes[use]) * 60.0f;
    state += 1;
    if (which == 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "REWARD PANEL STATE++ - Timer = %g --- state - %g", remaining, state);
        Log::Info(buf);
        // Saving comes after both changes, because the save methods read the timer and the state
        // from the fields. The boost flag is not set here, so switching the boost on is up to the
        // caller.
        SavePrincessLevelBoostRewardLimit();
    } else {
        SavePrincessIdleBoostRewardLimit();
    }
    return true;
}

int RewardManager::WarpCoins(bool forLabel) const {
    // Guards the division below.
    if (minutesToAddCoin <= 0) return 0;
    const CastleController* castle = CastleController::Get();
    const double n = castle ? static_cast<double>(castle->allActivePrincesses.size()) : 0.0;
    // With 3 creatures and 10 minutes per coin this is 3 * 120 / 10 = 36, or 72 while the time
    // boost runs. Without a castle it is 0.
    double coins = n * 120.0 / minutesToAddCoin * (princessTimeBoost() ? 2 : 1);
    // The label figure is 5 times the plain one, or 10 times with the double boost: 72 becomes
    // 720. Callers that pass false get neither factor.
    if (forLabel) coins *= (princessDoubleBoost() ? 2 : 1) * 5;
    // The cap is applied while the value is still a double, since a larger one might not fit the
    // int.
    return static_cast<int>(std::min(coins, 1e9));
}

std::string RewardManager::UpdateTimer(float seconds) {
    if (seconds < 0) return "00 : 00 : 00";
    // 3725 seconds give 1 hour, 62 minutes reduced to 2, and 5 seconds, printed as "01 : 02 : 05".
    // Fractions of a second are dropped.
    long hours = static_cast<long>(std::floor(seconds / 3600.0f));
    long minutes = static_cast<long>(std::floor(std::fmod(seconds / 60.0f, 60.0f)));
    const long secs = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    if (minutes >= 60) {
        minutes = 0;
        ++hours;
    }
    char buf[64];
    // Two digits are the least width, so 100 hours or more print in full.
    std::snprintf(buf, sizeof buf, "%02ld : %02ld : %02ld", hours, minutes, secs);
    return buf;
}
