#pragma once
// The castle creatures' settings asset: the templates the castle scene spawns, and the operations
// that save, load and create creature records (they use none of the asset's own state).
//
// A stored "PrincessesData" that does not read (not JSON, a field of another type, a kind or skin
// out of range, negative coins or period, a time that is not one) is logged, kept as
// "PrincessesData_corrupt" and read as absent: the game goes on as a new one and nothing is lost.
#include <memory>
#include <string>

#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "meta/castle/PrincessData.h"

class PrincessesData : public engine::Asset {
public:
    static constexpr const char* kKey = "PrincessesData";
    static constexpr const char* kCorruptKey = "PrincessesData_corrupt";

    engine::TemplateRef frogTemplate;
    engine::TemplateRef princessTemplate;
    engine::TemplateRef sofiTemplate;
    engine::TemplateRef frogCastleTemplate;

    // Writes the live list with each creature's waiting coins and the catch-up time (now: the time
    // up to this save is paid or counted in the income timers) and flushes the store.
    static void SaveData();
    static void LoadData();
    // A new record and its income record; the caller adds the record to the live list.
    static std::shared_ptr<PrincessData> CreateNewPrincess(PrincessData::EPrincessType type, PrincessData::EPrincessSkin skin,
                                                           const std::string& name);

    void Serialize(engine::Archive& ar) override;
};
