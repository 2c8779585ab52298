#pragma once
// One castle floor's persisted state, read and written straight through the preferences store
// under "Floor_{i}_isUnlocked", "Floor_{i}_isUpgrade", "Floor_{i}_UpgradeEstimate" and
// "Floor_{i}_Upgrade": two records with the same floorIndex show the same state, and the store is
// the only copy.
#include <string>

struct FloorData {
    static constexpr float MAXUPGRADEESTMIATE = 1800.0f;

    int floorIndex = 0;
    int princessGoldIncome = 0;         // coins per income period of the floor's creature
    float princessGoldTimeIncome = 0;   // minutes per income period of the floor's creature

    bool isUnlocked() const;
    void setUnlocked(bool on) const;
    bool isUpgradeProcess() const;
    void setUpgradeProcess(bool on) const;
    float upgradeEstimate() const;
    void setUpgradeEstimate(float seconds) const;
    int upgradeIndex() const;
    void setUpgradeIndex(int level) const;

    // Starts an upgrade: 1800 s with advertisements on, finished on the next tick with them off.
    void StartUpgrade() const;
    // Ends the running upgrade one level up.
    void DoneUpgrade() const;
    // The most coins the floor's creature holds at its level; 0 (logged once) without an entry.
    int GetGoldCapacity() const;
    // Asks the income service to recompute the floors' income figures.
    void GetGoldData() const;

    static std::string Key(const char* pattern, int index);
};
