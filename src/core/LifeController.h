#pragma once
// Lives on the core rig: its start in Core's creation step and its values in the saved game ("lf",
// the life count, and "lLU", the time of the last life update).
//
// This is the start-up contract and the saved values only: the values are kept as they were read and
// written back; the recharge, spending, limits and the unlimited-lives mode come with the full life
// service later.
#include <string>

#include "core/CoreSingleton.h"
#include "core/ICoreSingleton.h"
#include "core/SaveLoad.h"

class LifeController : public CoreSingleton<LifeController>, public ICoreSingleton {
public:
    void Init() override { isInitialized = true; }
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    // Takes the life values from the whole saved record; empty values start a full set of lives now.
    void LoadData(const SaveLoad::SaveInfoPS& record);

    // The present life limit (the settings asset's recoverable lives).
    int LifeLimit() const;
    // The present time of the last life update, as the decimal text of its date-time serial.
    std::string LastLifeUpdateText() const;
    // The current life count as decimal text.
    std::string CurrentLifeText() const;

private:
    std::string lifeText_;
    std::string lastUpdateText_;
};
