/*
 * Keeps the energy count in the preferences and gives points back over time. Awake sets the
 * instance and runs OfflineTime, which turns the time since the stored stamp into points and sets
 * the count-down; after that Update calls EnergyTimer, which adds one point per period through
 * AddEnergy. The methods that change the count are static and also work without an instance: the
 * count is stored and the event raised, and only the count-down, which lives on the instance, is
 * passed over.
 */
#include "core/economy/EnergyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/economy/OfflineTimeController.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(EnergyController)

using engine::DateTime;
using engine::Prefs;

namespace {
// Static members live as long as the process, so a reset drops the listeners and puts the values
// back. The stored preferences are not touched.
[[maybe_unused]] const int kResetStaticMembers = engine::RunState::OnReset([] {
    EnergyController::OnEnergyAdded.Clear();
    EnergyController::OnEnergySpended.Clear();
    EnergyController::minutesToRecoverEnergy = 3;
    EnergyController::lastEnergyUpdateTime = DateTime();
});

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SetLastUpdate(DateTime now) {
    EnergyController::lastEnergyUpdateTime = now;
    Prefs::SetString(EnergyController::kLastUpdateKey, now.ToBinaryString());
}
}  // namespace

// ---------------------------------------------------------------- stored values
int32_t EnergyController::recoverableEnergyLimit() { return Prefs::GetInt(kLimitKey, kDefaultLimit); }
void EnergyController::setRecoverableEnergyLimit(int32_t limit) { Prefs::SetInt(kLimitKey, limit); }
int32_t EnergyController::currentEnergyCount() { return Prefs::GetInt(kCountKey, recoverableEnergyLimit()); }
void EnergyController::setCurrentEnergyCount(int32_t count) { Prefs::SetInt(kCountKey, count); }

// ---------------------------------------------------------------- changes
void EnergyController::AddEnergy(int32_t count, bool reset) {
    EnergyController* self = Get();
    const int32_t limit = recoverableEnergyLimit();
    // Summed in 64 bits so that a huge count cannot wrap; OfflineTime may pass the largest 32-bit
    // value.
    const int64_t sum = static_cast<int64_t>(currentEnergyCount()) + count;
    if (sum < limit) {
        setCurrentEnergyCount(Clamp32(sum));
    } else {
        setCurrentEnergyCount(limit);
        if (self) self->energyRegenTimer = 0;
    }
    if (reset) {
        if (self) self->ResetLastEnergyUpdateTime();
        else SetLastUpdate(OfflineTimeController::UtcNow());
    }
    OnEnergyAdded.Invoke(currentEnergyCount());
}

void EnergyController::SpendEnergy(int32_t count) {
    EnergyController* self = Get();
    const int64_t rest = static_cast<int64_t>(currentEnergyCount()) - count;
    setCurrentEnergyCount(Clamp32(rest));
    // A count-down under way is left alone, so spending again does not push the next point back.
    // With a limit of 100 and a period of 3 minutes, going from 100 to 98 starts a full period;
    // going on to 96 a minute later keeps the two minutes left.
    if (rest < recoverableEnergyLimit() && self && self->energyRegenTimer <= 0) {
        self->ResetLastEnergyUpdateTime();
        self->energyRegenTimer = self->PeriodSeconds();
    }
    OnEnergySpended.Invoke(currentEnergyCount());
}

void EnergyController::AddEnergyForce(int32_t count) {
    EnergyController* self = Get();
    const int32_t now = Clamp32(static_cast<int64_t>(currentEnergyCount()) + count);
    setCurrentEnergyCount(now);
    if (now > recoverableEnergyLimit() && self) self->energyRegenTimer = 0;
    OnEnergyAdded.Invoke(now);
}

void EnergyController::ResetLastEnergyUpdateTime() { SetLastUpdate(OfflineTimeController::UtcNow()); }

// ---------------------------------------------------------------- regeneration
void EnergyController::EnergyTimer() {
    if (!(energyRegenTimer > 0) || currentEnergyCount() >= recoverableEnergyLimit()) return;
    energyRegenTimer -= engine::Time::deltaTime * static_cast<float>(debugMultiply);
    if (energyRegenTimer > 0) return;
    // The stamp is renewed with the point, so a later OfflineTime counts from here and does not
    // give the same point twice.
    AddEnergy(1, true);
    // Below the limit the next period has to be started here, because the count-down has run out
    // and EnergyTimer does nothing at 0 or less.
    if (currentEnergyCount() < recoverableEnergyLimit()) energyRegenTimer = PeriodSeconds();
}

void EnergyController::OfflineTime() {
    const std::string text = Prefs::GetString(kLastUpdateKey);
    if (text.empty()) return;
    DateTime last;
    if (!DateTime::FromBinaryString(text, last)) {
        engine::Log::Error("EnergyController: \"EnergyLastUpdateTime\" is not readable; no energy is made up");
        return;
    }
    lastEnergyUpdateTime = last;
    const double m = minutesToRecoverEnergy;
    if (!(m > 0)) return;
    // A clock set back (a later time stored than now) counts as no time passed.
    const double t = std::max(0.0, (OfflineTimeController::UtcNow() - last).TotalMinutes());
    // Less than one period away gives no point, and the stamp stays, so the part already waited
    // still counts. One minute into a period of 3 leaves 120 seconds.
    if (t < m) {
        energyRegenTimer = static_cast<float>(m * 60.0 - t * 60.0);
        return;
    }
    // After a long absence the count of periods is far beyond 32 bits; the limit caps it anyway.
    const double n = std::floor(t / m);
    // Casting a double beyond the 32-bit range is undefined, so the number is capped before the
    // cast.
    const int32_t points = n >= static_cast<double>(std::numeric_limits<int32_t>::max())
                               ? std::numeric_limits<int32_t>::max()
                               : static_cast<int32_t>(n);
    if (points != 0) AddEnergy(points, true);
    if (currentEnergyCount() >= recoverableEnergyLimit()) {
        energyRegenTimer = 0;
        return;
    }
    // Below the limit the next period always runs: the rest of the one under way, or a whole one
    // when the time away was an exact number of periods (otherwise energy would never come back).
    const double r = std::fmod(t, m);
    // For 7.5 minutes away and a period of 3, n is 2, r is 1.5 and the count-down starts at 90
    // seconds.
    energyRegenTimer = static_cast<float>((m - r) * 60.0);
}

// ---------------------------------------------------------------- component
void EnergyController::Awake() {
    SetInstance(this);
    OfflineTime();
}

void EnergyController::Update() {
    EnergyTimer();
    if (!engine::Application::DevMode()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Z)) AddEnergy(2, true);
    if (engine::Input::GetKeyDown(engine::KeyCode::X)) SpendEnergy(2);
}
