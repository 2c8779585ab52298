/*
 * Gives typed access to a floor's preference entries and moves it through an upgrade: StartUpgrade
 * raises the process flag and stores the time estimate, DoneUpgrade lowers the flag and adds a
 * level, and GetGoldCapacity looks that level up in the config table. The setters can be const
 * because they write to the store, not to the struct.
 */
#include "meta/castle/FloorData.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"
#include "meta/castle/RewardManager.h"

using engine::Prefs;

namespace {
// Levels whose missing capacity was already reported, so a frame loop logs it once.
std::set<int>& ReportedCapacity() {
    static std::set<int> reported;
    // Registered once, on the first call, so a reset of the run state lets each level be reported
    // again.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] { ReportedCapacity().clear(); });
    return reported;
}
}  // namespace

std::string FloorData::Key(const char* pattern, int index) {
    std::string key(pattern);
    const auto at = key.find("{0}");
    // With index 3, Floor_{0}_Upgrade becomes Floor_3_Upgrade; a pattern without {0} comes back
    // unchanged and would be shared by all floors.
    if (at != std::string::npos) key.replace(at, 3, std::to_string(index));
    return key;
}

bool FloorData::isUnlocked() const { return Prefs::GetInt(Key("Floor_{0}_isUnlocked", floorIndex), 0) == 1; }
void FloorData::setUnlocked(bool on) const { Prefs::SetInt(Key("Floor_{0}_isUnlocked", floorIndex), on ? 1 : 0); }
bool FloorData::isUpgradeProcess() const { return Prefs::GetInt(Key("Floor_{0}_isUpgrade", floorIndex), 0) == 1; }
void FloorData::setUpgradeProcess(bool on) const { Prefs::SetInt(Key("Floor_{0}_isUpgrade", floorIndex), on ? 1 : 0); }
float FloorData::upgradeEstimate() const {
    const float v = Prefs::GetFloat(Key("Floor_{0}_UpgradeEstimate", floorIndex), 0);
    return std::isfinite(v) ? v : 0.0f;
}
void FloorData::setUpgradeEstimate(float seconds) const {
    Prefs::SetFloat(Key("Floor_{0}_UpgradeEstimate", floorIndex), seconds);
}
int FloorData::upgradeIndex() const {
    const int v = Prefs::GetInt(Key("Floor_{0}_Upgrade", floorIndex), 0);
    // A negative stored level reads as 0, so GetGoldCapacity can use it as an index.
    return v < 0 ? 0 : v;
}
void FloorData::setUpgradeIndex(int level) const { Prefs::SetInt(Key("Floor_{0}_Upgrade", floorIndex), level); }

void FloorData::StartUpgrade() const {
    setUpgradeProcess(true);
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const bool adsOn = configs && configs->storeInfo.AdsIsOn();
    const float estimate = adsOn ? MAXUPGRADEESTMIATE : 0.0f;
    setUpgradeEstimate(estimate);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Start upgrade floor %d, estimate time:%.0f", floorIndex, estimate);
    engine::Log::Info(buf);
}

void FloorData::DoneUpgrade() const {
    const int old = upgradeIndex();
    engine::Log::Info("Upgrade done for:" + std::to_string(floorIndex) + " upgradeIndex: " + std::to_string(old));
    setUpgradeProcess(false);
    // The process flag is not consulted: each call adds a level, so call this once per finished
    // upgrade.
    setUpgradeIndex(old + 1);
}

int FloorData::GetGoldCapacity() const {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    const int level = upgradeIndex();
    if (configs && level < static_cast<int>(configs->floorCapacityByUpgrade.size())) {
        const int k = configs->floorCapacityByUpgrade[static_cast<size_t>(level)];
        return k < 0 ? 0 : k;
    }
    // insert reports true only for a new level, so floors at the same level share one message.
    // With two table entries, levels 0 and 1 have a capacity and level 2 ends up here.
    if (ReportedCapacity().insert(level).second)
        engine::Log::Error("GlobalConfigs.floorCapacityByUpgrade has no capacity for floor level " +
                           std::to_string(level) + "; the floor holds no coins");
    return 0;
}

void FloorData::GetGoldData() const {
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->UpdateFloorPrincessIncomeData();
}
