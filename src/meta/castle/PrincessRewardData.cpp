/*
 * Restores and stores the income timer of one creature under keys built from its index, so a
 * record must keep its index between runs for the right timer to come back.
 */
#include "meta/castle/PrincessRewardData.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "meta/castle/StoredRecord.h"

PrincessRewardData::PrincessRewardData(std::shared_ptr<PrincessData> data, int index, int coins, std::string skinName,
                                       int skinMultiply)
    : princessData(std::move(data)),
      currentPrincessSkin(std::move(skinName)),
      coinsMultiply(skinMultiply),
      coinsCount(coins < 0 ? 0 : coins),
      princessIndex(index) {
    const std::string timerKey = TimerKey(index);
    if (engine::Prefs::HasKey(timerKey)) {
        const float stored = engine::Prefs::GetFloat(timerKey);
        // NaN, infinite and negative values are refused, and the timer then keeps its default of
        // 0.
        if (std::isfinite(stored) && stored >= 0) coinsTimer = stored;
        else engine::Log::Error(timerKey + ": the stored income timer is not a time; it starts at 0");
    }
    const std::string lastKey = LastTimeKey(index);
    engine::DateTime unused;
    // The time is parsed only to report a bad value; the result is dropped.
    if (engine::Prefs::HasKey(lastKey) && !castle::ParseUtcText(engine::Prefs::GetString(lastKey), unused))
        engine::Log::Error(lastKey + ": the stored time is not a UTC time; it is ignored");
    // A multiplier of 0 counts as 1.
    if (coinsMultiply == 0) coinsMultiply = 1;
}

void PrincessRewardData::Save() const {
    engine::Prefs::SetFloat(TimerKey(princessIndex), coinsTimer);
    engine::Prefs::SetString(LastTimeKey(princessIndex), castle::UtcText(engine::Clock::UtcNow()));
}
