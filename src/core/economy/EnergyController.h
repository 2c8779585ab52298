#pragma once
// Energy for the world map walk, on the core rig: a count with a limit (100), one point regained
// every 3 minutes up to the limit, a catch-up for the time the game was closed, and an event for
// each change.
//
// Count and limit are preference ints ("EnergyCount", absent: the limit; "EnergyLimit", absent:
// 100); "EnergyLastUpdateTime" holds the date-time serial of the last restart of the regeneration.
// The regeneration runs on scaled frame time, so it stands still while the game is paused; time in
// the background is made up only at the next creation of the rig.
#include <cstdint>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/archive.h"
#include "engine/clock.h"
#include "engine/kernel/event.h"

class EnergyController : public CoreSingleton<EnergyController> {
public:
    static constexpr const char* kCountKey = "EnergyCount";
    static constexpr const char* kLimitKey = "EnergyLimit";
    static constexpr const char* kLastUpdateKey = "EnergyLastUpdateTime";
    static constexpr int32_t kDefaultLimit = 100;

    static inline float minutesToRecoverEnergy = 3;
    static inline engine::DateTime lastEnergyUpdateTime;
    float energyRegenTimer = 0;  // seconds to the next point; 0 or less: regeneration idle
    int32_t debugMultiply = 1;   // speed factor of the count-down
    // With the new count.
    static inline engine::Event<int32_t> OnEnergyAdded;
    static inline engine::Event<int32_t> OnEnergySpended;

    static int32_t currentEnergyCount();
    static void setCurrentEnergyCount(int32_t count);
    static int32_t recoverableEnergyLimit();
    static void setRecoverableEnergyLimit(int32_t limit);

    // Adds up to the limit; at the limit regeneration goes idle. `reset` restarts the period clock.
    static void AddEnergy(int32_t count, bool reset);
    // Starts regeneration when the count falls below the limit and none runs.
    static void SpendEnergy(int32_t count);
    // Adds without the cap.
    static void AddEnergyForce(int32_t count);
    void ResetLastEnergyUpdateTime();
    // The per-frame regeneration step.
    void EnergyTimer();
    // The catch-up for the time since "EnergyLastUpdateTime" (run when the rig is created).
    void OfflineTime();

    void Serialize(engine::Archive& ar) override { ar("debugMultiply", debugMultiply); }
    void Awake() override;
    // The regeneration step, and the developer keys (only with --dev): Z, X.
    void Update() override;

private:
    float PeriodSeconds() const { return minutesToRecoverEnergy * 60.0f; }
};
