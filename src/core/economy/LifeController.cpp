/*
 * Keeps the player's lives: spending, adding, recharge by elapsed time, a limit that a ring bonus
 * can raise, and a timed period in which no life is spent. LoadData has to run before Init,
 * because the CheckRecoveredLife call in Init works from the count and time stamp that LoadData
 * restores. CurrentLifeText and LastLifeUpdateText give these two back as text for the saved game,
 * while the limit, the ring bonus and the unlimited-lives record sit in the preferences.
 */
#include "core/economy/LifeController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/economy/Saturating.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "core/economy/OfflineTimeController.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(LifeController)

using engine::DateTime;
using engine::Prefs;

namespace {
// The count goes back to 0 and the stamp to the earliest date. If no saved values follow,
// CheckRecoveredLife sees a huge span and fills the lives to the limit, so a first start ends with
// a full set when the recharge interval is above 0.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    LifeController::StartGodMode.Clear();
    LifeController::EndGodMode.Clear();
    LifeController::recoverableLifeLimit = 3;
    LifeController::ringAdditionalLife = 0;
    LifeController::currentLifeCount = 0;
    LifeController::minutesToRecoverLife = 0;
    LifeController::dynamicMinutesToRecoverLife = 0;
    LifeController::lastLifeUpdateTime = DateTime::MinValue().WithKind(DateTime::Kind::Utc);
});

void RaiseLifeSpend() { EventsController::OnLifeSpend.Invoke(); }
void RaiseLifeAdd() { EventsController::OnLifeAdd.Invoke(); }
void RaiseAllLifeSpend() { EventsController::OnAllLifeSpend.Invoke(); }

// Accepts only a text that is a number to its last character: "3" passes, while "3x", " 3" and
// "+3" do not. A number beyond 32 bits fails through ec, and `out` is written on success alone.
bool ParseInt(const std::string& text, int32_t& out) {
    if (text.empty()) return false;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace

bool LifeController::ReadLifeCount(const std::string& text, int32_t& out) {
    int32_t v = 0;
    if (!ParseInt(text, v) || v < 0 || v > kMaxLives) return false;
    out = v;
    return true;
}

namespace {
// The limit of the preferences store, else the settings asset's, else the value it has.
int32_t StoredLimit(GlobalConfigs* configs) {
    if (Prefs::HasKey(LifeController::kLimitKey)) return Prefs::GetInt(LifeController::kLimitKey);
    return configs ? configs->recoverableLifeLimit : LifeController::recoverableLifeLimit;
}
}  // namespace

GlobalConfigs* LifeController::Configs() { return GlobalConfigs::Get(); }

// ---------------------------------------------------------------- start-up
void LifeController::LoadData(const SaveLoad::SaveInfoPS& record) {
    recoverableLifeLimit = StoredLimit(Configs());

    // The text is kept together with the value it was read as, so that CurrentLifeText can hand it
    // back unchanged; clearing it first keeps the text of an earlier load from being used. An
    // empty "lf" leaves the count as it is, without an error.
    lifeText_.clear();
    int32_t count = 0;
    if (ReadLifeCount(record.lf, count)) {
        currentLifeCount = count;
        lifeText_ = record.lf;
        lifeTextValue_ = count;
    } else if (!record.lf.empty()) {
        // A count that is no whole number from 0 to the cap would leave the player without lives
        // (or with a negative count): the record starts with a full set, as a new player does.
        currentLifeCount = recoverableLifeLimit;
        engine::Log::Error("LifeController: the saved life count \"lf\" = \"" + record.lf +
                           "\" is not a whole number from 0 to " + std::to_string(kMaxLives) + "; it reads as " +
                           std::to_string(currentLifeCount));
    }

    // The same scheme as for the count, with the date's serial as the value to compare. An empty
    // or unreadable time leaves lastLifeUpdateTime as it was.
    lastUpdateText_.clear();
    DateTime last;
    if (DateTime::FromBinaryString(record.lLU, last)) {
        lastLifeUpdateTime = last;
        lastUpdateText_ = record.lLU;
        lastUpdateTextSerial_ = last.ToBinary();
    } else if (!record.lLU.empty()) {
        engine::Log::Error("LifeController: the saved time of the last life update \"" + record.lLU +
                           "\" is not readable; it is ignored");
    }
}

void LifeController::Init() {
    // Stopped first, so that a repeated Init does not leave two sequences counting the same
    // period.
    godModeSequence_.Stop();
    godModeSequence_ = StartCoroutine(GodModePeriod());
    GlobalConfigs* configs = Configs();
    recoverableLifeLimit = StoredLimit(configs);
    ringAdditionalLife = Prefs::GetInt(kRingKey, 0);
    if (configs) minutesToRecoverLife = configs->minutesToRecoverLife;
    // Comes after the limit and the interval are set, since both decide how many lives are given
    // back.
    CheckRecoveredLife();
    isInitialized = true;
}

// ---------------------------------------------------------------- lives
void LifeController::SpendLife() {
    // During the unlimited-lives mode a loss changes nothing: no event, no new stamp, no save.
    if (GodMode()) return;
    if (currentLifeCount > 0) {
        --currentLifeCount;
        lastLifeUpdateTime = OfflineTimeController::UtcNow();
        RaiseLifeSpend();
        SaveLoad::Save();
    }
    // Losing the last life raises both events, the spend first and then this one; a call with no
    // lives left raises this one alone.
    if (currentLifeCount <= 0) RaiseAllLifeSpend();
}

void LifeController::AddLife(int32_t count, const std::string& /*source*/, int32_t /*price*/) {
    // The cap is kMaxLives and not the recharge limit, so added lives may stand above that limit.
    // A negative count stops at 0.
    currentLifeCount = std::clamp(saturating::Add(currentLifeCount, count), 0, kMaxLives);
    lastLifeUpdateTime = OfflineTimeController::UtcNow();
    RaiseLifeAdd();
    SaveLoad::Save();
}

void LifeController::CheckRecoveredLife() {
    const double m = minutesToRecoverLife;
    if (!(m > 0)) {
        // The settings asset's default is 0: dividing by it would give infinitely many lives.
        engine::Log::Error("LifeController: the recharge interval minutesToRecoverLife is " + std::to_string(m) +
                           "; lives are not recharged");
        return;
    }
    const DateTime now = OfflineTimeController::UtcNow();
    // At or above the limit the stamp follows the clock, so time spent with full lives is not
    // credited later.
    if (currentLifeCount >= recoverableLifeLimit) {
        lastLifeUpdateTime = now;
        return;
    }
    // A clock set back (a later time stored than now) counts as no time passed.
    const double t = std::max(0.0, (now - lastLifeUpdateTime).TotalMinutes());
    if (t >= m) {
        // From the earliest date-time the count of intervals is far beyond 32 bits: clamp first.
        const double n = std::floor(t / m);
        // With a limit of 3, one life and an interval of 20 minutes, 65 minutes give n = 3 but
        // room = 2, so two lives are added. The comparison is made on doubles, so the cast only
        // sees a value smaller than room.
        const int64_t room = static_cast<int64_t>(recoverableLifeLimit) - currentLifeCount;
        const int64_t add = n >= static_cast<double>(room) ? room : static_cast<int64_t>(n);
        currentLifeCount = static_cast<int32_t>(currentLifeCount + add);
        lastLifeUpdateTime = now;
        SaveLoad::Save();
    } else {
        // Seconds left to the next life: 5 minutes passed of 20 give 900.
        dynamicMinutesToRecoverLife = static_cast<float>((m - t) * 60.0);
    }
}

void LifeController::IncreaseLifeLimit(int32_t count) {
    recoverableLifeLimit = saturating::Add(recoverableLifeLimit, count);
    // The limit is already raised here, so the lives come with it unless the count stood above the
    // old limit. A limit of 3 with 2 lives, raised by 1, becomes 4 with 3 lives; with 5 lives the
    // count stays at 5.
    if (static_cast<int64_t>(currentLifeCount) + count <= recoverableLifeLimit) AddLife(count, "Life_Max_Increase", 0);
    Prefs::SetInt(kLimitKey, recoverableLifeLimit);
    SaveLoad::Save();
}

void LifeController::RingAdditionIncrease(int32_t count) {
    // The bonus is recorded apart from the limit, so that ResetRingAdditionalLifes knows how much
    // to take off again.
    ringAdditionalLife = saturating::Add(ringAdditionalLife, count);
    Prefs::SetInt(kRingKey, ringAdditionalLife);
    IncreaseLifeLimit(count);
}

void LifeController::ResetRingAdditionalLifes() {
    const int32_t newLimit = saturating::Add(recoverableLifeLimit, -ringAdditionalLife);
    // Only the ring's own bonus goes: lives given or bought above the limit stay, and the trim is no
    // spent life (no life events). While the unlimited-lives mode runs nothing is taken.
    bool trimmed = false;
    if (currentLifeCount > 0 && !GodMode() && currentLifeCount > newLimit && ringAdditionalLife > 0) {
        // A limit of 5 that includes a ring bonus of 2 falls to 3: a player with 4 lives loses 1,
        // with 5 loses 2, and with 9 also loses only 2 and keeps 7.
        const int64_t over = static_cast<int64_t>(currentLifeCount) - newLimit;
        const int32_t trim = static_cast<int32_t>(std::min<int64_t>(ringAdditionalLife, over));
        currentLifeCount -= trim;
        lastLifeUpdateTime = OfflineTimeController::UtcNow();
        trimmed = true;
    }
    recoverableLifeLimit = newLimit;
    ringAdditionalLife = 0;
    Prefs::SetInt(kRingKey, 0);
    Prefs::SetInt(kLimitKey, recoverableLifeLimit);
    if (trimmed) SaveLoad::Save();
}

// ---------------------------------------------------------------- unlimited lives
void LifeController::WriteGodModeData(bool flush) {
    if (!godModeData) return;
    Prefs::SetString(godModeSaveName, engine::json::Write(*godModeData));
    if (flush) Prefs::Save();
}

void LifeController::EnableGodMode() {
    StartGodMode.Invoke();
    const DateTime now = OfflineTimeController::UtcNow();
    godModeData = GodModeData{true, now.ToDisplayString(), now.ToBinaryString()};
    // The record has to be in the preferences before the sequence starts, because GodModePeriod
    // reads it back from there and replaces godModeData with it.
    WriteGodModeData(true);
    // A purchase during a running period starts a new one; the old one must not end it early.
    godModeSequence_.Stop();
    godModeSequence_ = StartCoroutine(GodModePeriod());
}

engine::Sequence LifeController::GodModePeriod() {
    if (!Prefs::HasKey(godModeSaveName)) {
        co_await engine::NextFrame();
        co_return;
    }
    GodModeData data;
    if (!engine::json::Read(Prefs::GetString(godModeSaveName), data)) {
        // Kept as it is in the store; the mode is off.
        engine::Log::Error("LifeController: the unlimited-lives record \"GodMode_v2\" is not readable; the mode is off");
        data = GodModeData{};
    }
    godModeData = data;
    // The record of an ended period stays in the store with its flag off; it stops the sequence
    // here without raising EndGodMode.
    if (!godModeData->godMode) co_return;

    DateTime now = OfflineTimeController::UtcNow();
    DateTime begin;
    const bool haveBegin = !godModeData->bLastUpdateTime.empty() &&
                           DateTime::FromBinaryString(godModeData->bLastUpdateTime, begin);
    if (!haveBegin && !godModeData->bLastUpdateTime.empty())
        engine::Log::Error("LifeController: the start of the unlimited-lives period is not readable; it starts now");
    if (!haveBegin || begin > now) {
        // A record of an older form, or a start after now (the clock was set back, which counts as
        // no time passed): the period starts now, and the record says so.
        begin = now;
        godModeData->lastUpdateTime = now.ToDisplayString();
        godModeData->bLastUpdateTime = now.ToBinaryString();
        WriteGodModeData(true);
    }
    GlobalConfigs* configs = Configs();
    // Without the settings asset the length is 0 hours, so the loop breaks at its first test and
    // the mode is switched off.
    const double hours = configs ? configs->godModeTime : 0.0;
    while (true) {
        now = OfflineTimeController::UtcNow();
        // A clock set back while the period runs moves the start along, so the time left cannot
        // exceed the full length. For 2 hours from 10:00, the time 11:30 gives 1800 seconds.
        if (begin > now) begin = now;
        const DateTime end = begin.AddHours(hours);
        if (!(now < end)) break;
        secondsToEndGodMode = static_cast<float>((end - now).TotalSeconds());
        co_await engine::WaitForEndOfFrame();
    }
    secondsToEndGodMode = 0;
    // The flag is cleared and written before EndGodMode is raised, so listeners already find the
    // mode off in the record.
    godModeData->godMode = false;
    WriteGodModeData(false);
    EndGodMode.Invoke();
}

// ---------------------------------------------------------------- saved values
std::string LifeController::LastLifeUpdateText() const {
    if (!lastUpdateText_.empty() && lastLifeUpdateTime.ToBinary() == lastUpdateTextSerial_) return lastUpdateText_;
    return lastLifeUpdateTime.ToBinaryString();
}

std::string LifeController::CurrentLifeText() const {
    // A saved "03" reads as 3 and goes back as "03" while the count is 3; after a loss the text is
    // "2".
    if (!lifeText_.empty() && currentLifeCount == lifeTextValue_) return lifeText_;
    return std::to_string(currentLifeCount);
}

// ---------------------------------------------------------------- developer keys
void LifeController::Update() {
    if (!engine::Application::DevMode()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::I)) lastLifeUpdateTime = OfflineTimeController::UtcNow();
    if (Input::GetKeyDown(KeyCode::Y)) CheckRecoveredLife();
    if (Input::GetKeyDown(KeyCode::S)) SpendLife();
    if (Input::GetKeyDown(KeyCode::A)) AddLife(1);
    // Moving the stamp back imitates waiting, and Y then credits the time. Only whole minutes are
    // moved: an interval of 20.5 shifts the stamp by 20, which alone is short of one life.
    if (Input::GetKeyDown(KeyCode::M))
        lastLifeUpdateTime = lastLifeUpdateTime.AddMinutes(-std::trunc(static_cast<double>(minutesToRecoverLife)));
}
