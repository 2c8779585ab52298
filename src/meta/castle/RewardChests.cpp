// RewardManager: the daily chest's record and countdown, and the strange chest's cooldown.
#include <algorithm>

#include "core/rig/SaveLoad.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/StoredRecord.h"

using engine::DateTime;
using engine::Log;
using engine::Prefs;

namespace {
// Holds the UTC time of the last collection as serial text. Without this key
// CheckStrangeChestOfflineTime treats the chest as ready.
constexpr const char* kStrangeKey = "StrangeChestCharge";
}

// ---------------------------------------------------------------- the record
void RewardManager::DailyCastleChestData::LoadData(const std::string& text) {
    // Clearing everything first means a text that fails below leaves no flags and MinValue, which
    // CheckDailyReward then turns into a period starting now.
    flags = 0;
    lastTimeUpdate = DateTime::MinValue();
    packed_.Clear();
    if (!text.empty()) {
        PackingStruct p;
        std::string error;
        DateTime t;
        if (!castle::ReadStrict(text, p, error)) {
            Log::Error("rM.dCCD: the daily chest does not read (" + error + "); it starts anew");
        } else if (p.f < 0 || p.f > 7 || !castle::ReadStoredTime(p.lTU, t)) {
            // Three flag bits allow 0 to 7, so 8 or -1 cannot come from the Flag values and the
            // whole record is refused.
            Log::Error("rM.dCCD: the daily chest holds flags or a time out of range; it starts anew");
        } else {
            flags = p.f;
            lastTimeUpdate = t;
            packed_.Load(text, loaded_);
        }
        return;
    }
    // Older saves kept the chest in three keys of their own.
    if (Prefs::HasKey("DailyRewardChestFirstTime")) flags += 1;
    // The key's presence counts, not its value. The sums 1, 2 and 4 are the bits of FirstTime,
    // Available and IsCharged.
    if (Prefs::HasKey("DailyRewardChestAvailable")) flags += 2;
    if (Prefs::HasKey("DailyRewardData")) {
        DailyRewardData old;
        std::string error;
        DateTime t;
        if (!castle::ReadStrict(Prefs::GetString("DailyRewardData"), old, error) ||
            !castle::ReadStoredTime(old.lastTimeUpdate, t)) {
            Log::Error("DailyRewardData: the stored daily chest does not read" + (error.empty() ? "" : " (" + error + ")") +
                       "; it counts as not full");
        } else {
            if (old.isCharged) flags += 4;
            lastTimeUpdate = t;
        }
    }
}

std::string RewardManager::DailyCastleChestData::SaveData() const {
    PackingStruct p;
    p.lTU = lastTimeUpdate.ToBinaryString();
    p.f = flags;
    // Unchanged since it was read: the text itself goes back.
    DateTime loadedTime;
    // The times are compared as DateTime values, so another spelling of the same moment in the
    // stored text still counts as unchanged.
    if (packed_.HasText() && loaded_.f == flags && castle::ReadStoredTime(loaded_.lTU, loadedTime) &&
        loadedTime == lastTimeUpdate)
        return packed_.Write(loaded_);
    return engine::json::Write(p);
}

// ---------------------------------------------------------------- the daily countdown
void RewardManager::CheckDailyReward() {
    const DateTime now = engine::Clock::UtcNow();
    // A chest without a time starts its first period now; measured from MinValue it would count as
    // full at once.
    if (dailyCastleChestData.lastTimeUpdate == DateTime::MinValue()) dailyCastleChestData.lastTimeUpdate = now;
    if (hoursToChargeDailyReward <= 0) {
        Log::Error("GlobalConfigs.hoursToChargeDailyReward is 0 or less; the daily chest does not fill");
        dynamicSecondsToDailyReward = 0;
        return;
    }
    const double minutes = castle::ElapsedSeconds(dailyCastleChestData.lastTimeUpdate, now) / 60.0;
    if (minutes >= hoursToChargeDailyReward * 60.0) {
        dynamicSecondsToDailyReward = 0;
        OnDailyRewardCharged.Invoke();
        dailyCastleChestData.SetFlag(DailyCastleChestData::Flag::IsCharged);
    } else {
        // With a 24 hour period and 90 minutes gone, 86400 - 5400 leaves 81000 seconds.
        dynamicSecondsToDailyReward = static_cast<float>(hoursToChargeDailyReward * 3600.0 - minutes * 60.0);
    }
}

void RewardManager::UpdateDailyReward() {
    if (!dailyRewardAvailable || dynamicSecondsToDailyReward <= 0) return;
    // Between loads the countdown runs on frame time. Once it reaches 0 the check above returns,
    // so the event fires once per period.
    dynamicSecondsToDailyReward -= engine::Time::deltaTime * BoostFactor();
    if (dynamicSecondsToDailyReward <= 0) {
        dynamicSecondsToDailyReward = 0;
        dailyCastleChestData.SetFlag(DailyCastleChestData::Flag::IsCharged);
        OnDailyRewardCharged.Invoke();
    }
}

void RewardManager::RestartDailyReward() {
    if (!dailyRewardAvailable) return;
    OnDailyRewardReset.Invoke();
    dailyCastleChestData.ResetFlag(DailyCastleChestData::Flag::IsCharged);
    dynamicSecondsToDailyReward = std::max(0.0f, hoursToChargeDailyReward * 3600.0f);
    // The new start time must be set before the save, or the next load would measure from the old
    // one and find the chest full again.
    dailyCastleChestData.lastTimeUpdate = engine::Clock::UtcNow();
    SaveLoad::Save();
}

// ---------------------------------------------------------------- the strange chest
void RewardManager::StartChargeStrangeChest() {
    strangeChestIsCharging = true;
    // hoursToResetStrangeChest holds seconds, as GlobalConfigsInit has already multiplied it by
    // 3600, so it can seed a timer that counts seconds.
    strangeChestTimer = hoursToResetStrangeChest;
    Prefs::SetString(kStrangeKey, engine::Clock::UtcNow().ToBinaryString());
    OnStartChargeStrangeChest.Invoke();
}

void RewardManager::CheckStrangeChestOfflineTime() {
    if (!Prefs::HasKey(kStrangeKey)) {
        strangeChestIsCharging = false;
        return;
    }
    DateTime collected;
    if (!castle::ReadStoredTime(Prefs::GetString(kStrangeKey), collected)) {
        Log::Error(std::string(kStrangeKey) + ": the stored time is not a date-time; the strange chest is ready");
        strangeChestIsCharging = false;
        return;
    }
    const double e = castle::ElapsedSeconds(collected, engine::Clock::UtcNow());
    if (e >= hoursToResetStrangeChest) {
        // The key stays stored here, so a later load takes this branch and raises the event again
        // until a new collection overwrites the time.
        strangeChestIsCharging = false;
        OnStrangeChestCharged.Invoke();
    } else {
        strangeChestIsCharging = true;
        // A 7200 second cooldown collected 1800 seconds ago has 5400 left.
        strangeChestTimer = hoursToResetStrangeChest - static_cast<float>(e);
    }
}

void RewardManager::UpdateStrangeChestTime() {
    // A timer at 0 means no cooldown is counting down; returning here keeps the charged event to
    // one per cooldown.
    if (strangeChestTimer <= 0) return;
    strangeChestTimer -= engine::Time::deltaTime * BoostFactor();
    if (strangeChestTimer <= 0) {
        strangeChestIsCharging = false;
        OnStrangeChestCharged.Invoke();
    }
}
