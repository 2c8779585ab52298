/*
 * Keeps the player's count of level skips, spends them to win a level, and runs the wait between
 * rewarded advertisements. Grants add to the count with saturation, announce it through Changed
 * and save, while Skip spends one and leaves saving to the win it triggers. LoadData restores
 * counts and times, then CheckAdTimeCooldown turns the stored UTC time into the seconds that
 * Update counts down. ToJson compares the present values with the loaded record to choose between
 * the old text and a new one.
 */
#include "core/economy/SkipController.h"

#include <algorithm>
#include <limits>

#include "core/economy/OfflineTimeController.h"
#include "core/economy/Saturating.h"
#include "core/rig/SaveLoad.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(SkipController)

using engine::DateTime;

namespace {
// The events and the hook are static and outlive the component, so they are emptied at a run
// reset; otherwise listeners of the previous run would still be called.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    SkipController::NewQuantity.Clear();
    SkipController::OnAdCanWatch.Clear();
    SkipController::ShowSkipShop = nullptr;
});

DateTime Today() { return OfflineTimeController::Now().Date(); }
}  // namespace

void SkipController::Serialize(engine::Archive& ar) {
    ar("maxQuantityToWatchInDay", maxQuantityToWatchInDay);
    ar("addQuantityByPurchase", addQuantityByPurchase);
    ar("addQuantityByAd", addQuantityByAd);
    ar("addQuantityBySoft", addQuantityBySoft);
    ar("softCost", softCost);
    ar("adHoursCooldown", adHoursCooldown);
}

void SkipController::Changed() { NewQuantity.Invoke(quantity); }

// ---------------------------------------------------------------- skips
bool SkipController::LevelAcceptsSkip() {
    // Without a rules object the answer is true, so Skip goes on to its own checks: the shop at
    // zero skips, otherwise an error with the skip kept.
    const WinLooseCondition* rules = WinLooseCondition::Get();
    return !rules || (!rules->endState && !rules->winRoutine.state());
}

bool SkipController::Skip() {
    if (!LevelAcceptsSkip()) {
        // The result is decided or a win is on its way: the rules would drop the report.
        engine::Log::Warning("SkipController: the level is already decided; the skip is kept");
        return false;
    }
    if (quantity <= 0) {
        if (ShowSkipShop) ShowSkipShop();
        else engine::Log::Warning("SkipController: no skip left and no skip shop to offer");
        return false;
    }
    WinLooseCondition* rules = WinLooseCondition::Get();
    if (!rules) {
        // Nothing to win (no level scene): the skip is kept.
        engine::Log::Error("SkipController: no level to win by skip; the skip is kept");
        return false;
    }

    // The count drops before the win is reported, so a save made by the win already has the skip
    // taken off. Nothing is handed back afterwards, so each check that can refuse must stay above
    // this line.
    --quantity;
    Changed();
    rules->WinBySkip();
    return true;
}

void SkipController::AddSkipsByAd() {
    quantity = saturating::Add(quantity, addQuantityByAd);
    todayWatched = saturating::Add(todayWatched, 1);
    // The wait is held twice: the UTC time survives a restart through the save, the timer serves
    // the running session. With adHoursCooldown at 3 the timer starts at 10800 seconds.
    resetAdDateTime = OfflineTimeController::UtcNow();
    canWatchAD = false;
    adRemainTimer = static_cast<float>(adHoursCooldown) * 3600.0f;
    Changed();
    SaveLoad::Save();
}

void SkipController::AddSkipsByPurchase() {
    quantity = saturating::Add(quantity, addQuantityByPurchase);
    Changed();
    SaveLoad::Save();
}

void SkipController::AddSkips(int32_t addQuantity) {
    quantity = saturating::Add(quantity, addQuantity);
    Changed();
    SaveLoad::Save();
}

int32_t SkipController::GetAdQuantityToWatch() {
    const DateTime today = Today();
    // The daily count is reset only when it is asked for, and a change of date in either direction
    // resets it. With a limit of 3 and 1 watched the result is 2; on another date it is 3 again.
    if (lastDayWatchedAD.Date() != today) {
        todayWatched = 0;
        lastDayWatchedAD = today;
    }
    return maxQuantityToWatchInDay - todayWatched;
}

// ---------------------------------------------------------------- advertisement cooldown
void SkipController::Update() {
    // At 0 or less no wait is running, so OnAdCanWatch is raised once per cooldown and not on
    // every later frame.
    if (!(adRemainTimer > 0)) return;
    RewardManager* economy = CoreSingleton<RewardManager>::Get();
    const float factor = economy ? economy->debugBoosMultiply : 1.0f;
    adRemainTimer -= engine::Time::deltaTime * factor;
    if (adRemainTimer <= 0) {
        // Listeners run before the flag is set, so one that reads canWatchAD here still sees
        // false.
        OnAdCanWatch.Invoke();
        canWatchAD = true;
    }
}

void SkipController::CheckAdTimeCooldown() {
    engine::Log::Info("SKIP DATA - " + resetAdDateTime.ToDisplayString());
    // A clock set back (a later time stored than now) counts as no time passed.
    const double seconds = std::max(0.0, (OfflineTimeController::UtcNow() - resetAdDateTime).TotalSeconds());
    // Reaching the exact cooldown counts as finished. The timer is not touched here; LoadData has
    // already set it to 0, which keeps Update idle.
    if (seconds / 3600.0 >= adHoursCooldown) {
        engine::Log::Info("SKIP DATA - can watch");
        canWatchAD = true;
        return;
    }
    // One hour into a 3-hour cooldown leaves 10800 - 3600 = 7200 seconds.
    adRemainTimer = static_cast<float>(static_cast<double>(adHoursCooldown) * 3600.0 - seconds);
    canWatchAD = false;
}

// ---------------------------------------------------------------- saved part
void SkipController::LoadData(const std::string& savedData) {
    // Cleared before any early return, so that ToJson cannot write back the text of an earlier
    // load.
    loadedText_.clear();
    haveLoaded_ = false;
    adRemainTimer = 0;
    if (savedData.empty()) {
        // No saved game, or one from before skips: a new player's single skip.
        quantity = 1;
        todayWatched = 0;
        lastDayWatchedAD = Today();
        resetAdDateTime = DateTime();
        canWatchAD = true;
        return;
    }
    PackingData data;
    if (!engine::json::Read(savedData, data)) {
        // Kept as it is (written back until something changes); the player keeps a skip.
        engine::Log::Error("SkipController: the saved skips \"sC\" are not readable; a new player's skip is given");
        // The nested call clears the loaded text, so the record is stored after it. loaded_ takes
        // the fallback values rather than anything from the text; ToJson then finds no difference
        // and returns the unreadable text until a value changes.
        LoadData(std::string());
        loadedText_ = savedData;
        loaded_ = PackingData{quantity, todayWatched, "", lastDayWatchedAD.ToBinaryString(),
                              resetAdDateTime.ToBinaryString()};
        haveLoaded_ = true;
        return;
    }
    quantity = data.q;
    todayWatched = data.tW;
    DateTime day;
    // When the day is replaced by today, tW is still kept, so the watched count in the record
    // applies to today.
    if (!data.bLDWA.empty() && DateTime::FromBinaryString(data.bLDWA, day)) {
        lastDayWatchedAD = day;
    } else {
        if (!data.bLDWA.empty()) engine::Log::Error("SkipController: the saved day \"bLDWA\" is not readable; today is used");
        lastDayWatchedAD = Today();
    }
    resetAdDateTime = OfflineTimeController::FromBinary(data.rADT);
    loadedText_ = savedData;
    loaded_ = data;
    haveLoaded_ = true;
    CheckAdTimeCooldown();
}

std::string SkipController::ToJson() const {
    const std::string day = lastDayWatchedAD.ToBinaryString();
    const std::string reset = resetAdDateTime.ToBinaryString();
    // lDWA is left out of the comparison because it is only the time of writing. Returning the
    // loaded text preserves fields that PackingData does not have. A count going from 2 to 1
    // produces a new record; back at 2, with the rest equal, the old text is returned again.
    if (haveLoaded_ && quantity == loaded_.q && todayWatched == loaded_.tW && day == loaded_.bLDWA &&
        reset == loaded_.rADT)
        return loadedText_;
    PackingData out{quantity, todayWatched, OfflineTimeController::UtcNow().ToDisplayString(), day, reset};
    return engine::json::Write(out);
}
