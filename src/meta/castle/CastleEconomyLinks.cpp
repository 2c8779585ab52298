#include "meta/castle/CastleEconomyLinks.h"

#include <set>

#include <nlohmann/json.hpp>

#include "core/rig/CoreSingleton.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "meta/Princess.h"
#include "meta/RewardManager.h"

// The castle economy (income records, hall capacities, floors, the daily chest) is not built yet:
// these links read what exists and say once what they leave out.
namespace castle_economy {

namespace {
void NotBuiltYet(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) engine::Log::Info("Castle economy: " + what + " is not built yet");
}
}  // namespace

bool HasIncomeRecord(Princess* p) { return RewardManager::GetPrincessRewardDataByInstance(p) != nullptr; }

int StoredCoins(Princess*) {
    NotBuiltYet("the princesses' coin stores");
    return 0;
}

int GoldCapacity(Princess*) {
    NotBuiltYet("the halls' gold capacity");
    return 0;
}

int TakeCoins(Princess*) {
    NotBuiltYet("the princesses' coin stores");
    return 0;
}

void SavePrincesses() { NotBuiltYet("saving the princess records"); }

void RegisterTapKey(const std::string&) { NotBuiltYet("the tap keys' reset on a win"); }

std::vector<CreatureRecord> Records() {
    std::vector<CreatureRecord> out;
    if (!engine::Prefs::HasKey("PrincessesData")) return out;
    const nlohmann::json j = nlohmann::json::parse(engine::Prefs::GetString("PrincessesData"), nullptr, false);
    if (!j.is_object() || !j.contains("allPrincess") || !j["allPrincess"].is_array()) {
        engine::Log::Error("Castle: \"PrincessesData\" does not read; no creature is spawned");
        return out;
    }
    for (const auto& r : j["allPrincess"]) {
        if (!r.is_object()) continue;
        CreatureRecord c;
        c.princessName = r.value("princessName", std::string());
        c.princessType = r.value("princessType", -1);
        c.princessSkin = r.value("princessSkin", -1);
        out.push_back(c);
    }
    return out;
}

engine::TemplateRef TemplateFor(int princessType) {
    switch (princessType) {
        case 0: return {"Castle/Princess"};
        case 1: return {"Castle/Frog"};
        case 2: return {"Castle/Sofia"};
    }
    return {};
}

void InitRewards() { NotBuiltYet("the creatures' reward states"); }
void ActivateUpgradesButtons() { NotBuiltYet("the halls' upgrade buttons"); }
void ShowRewardButtons(bool) { NotBuiltYet("the halls' upgrade and boost buttons and the daily chest"); }
void MoveCatchUpBack() { NotBuiltYet("the income catch-up time"); }
void SaveArmour() { NotBuiltYet("the armour record"); }

}  // namespace castle_economy
