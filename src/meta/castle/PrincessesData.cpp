/*
 * Turns the live creature list into one stored JSON text and back, and builds new records. Saving
 * first copies each creature's waiting coins out of RewardManager and moves the catch-up time to
 * now. Loading checks the whole text before it touches the live list, then rebuilds the income
 * records from it and pays the absence last. Creation registers the income record itself, but
 * leaves adding to the live list and saving to the caller.
 */
#include "meta/castle/PrincessesData.h"

#include <cmath>

#include "actors/EquipementController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/StoredRecord.h"
#include "ui/UI_GetPanelContainer.h"

using engine::Log;
using engine::Prefs;

LF_REGISTER_ASSET(PrincessesData)

void PrincessesData::Serialize(engine::Archive& ar) {
    ar("frogTemplate", frogTemplate);
    ar("princessTemplate", princessTemplate);
    ar("sofiTemplate", sofiTemplate);
    ar("frogCastleTemplate", frogCastleTemplate);
}

const char* PrincessData::TypeName(EPrincessType type) {
    switch (type) {
        case EPrincessType::Olivia: return "Olivia";
        case EPrincessType::Frog: return "Frog";
        case EPrincessType::Sofia: return "Sofia";
    }
    return "Unknown";
}

int PrincessData::FloorOfSkin(EPrincessSkin skin) {
    switch (skin) {
        case EPrincessSkin::Olivia: return 1;
        case EPrincessSkin::Sofia: return 2;
        case EPrincessSkin::Frog: return 3;
    }
    // Reached only by a number outside the enum; loaded records are checked against that in Fault.
    return -1;
}

namespace {
int WholeMinutesToAddCoin() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    const float m = c ? c->minutesToAddCoin : 0.0f;
    // The fraction is dropped, so 2.7 minutes become 2; missing configs or a value that is not
    // finite give 0.
    return std::isfinite(m) ? static_cast<int>(m) : 0;
}

// Why a parsed root is not a record the game can use; empty when it is.
std::string Fault(const PrincessJsonWrapData& root, engine::DateTime& lastUpdate) {
    // The first fault found ends the check, and its text names the record, for example
    // "allPrincess[1].coins is negative".
    for (size_t i = 0; i < root.allPrincess.size(); ++i) {
        const PrincessData& p = root.allPrincess[i];
        const std::string at = "allPrincess[" + std::to_string(i) + "].";
        // Enums are stored as plain numbers, so a cast value can lie outside the enumerators and
        // has to be range-checked before a switch relies on it.
        const int type = static_cast<int>(p.princessType), skin = static_cast<int>(p.princessSkin);
        if (type < 0 || type > 2) return at + "princessType " + std::to_string(type) + " is out of range";
        if (skin < 0 || skin > 2) return at + "princessSkin " + std::to_string(skin) + " is out of range";
        if (p.coins < 0) return at + "coins is negative";
        if (p.minutesToTakeCoin < 0) return at + "minutesToTakeCoin is negative";
    }
    // On success this also hands the parsed time to the caller, which LoadData uses for the
    // catch-up.
    if (!castle::ReadStoredTime(root.lastRewardTimeUpdate, lastUpdate)) return "lastRewardTimeUpdate is not a date-time";
    return {};
}
}  // namespace

void PrincessesData::SaveData() {
    auto& live = PrincessesDataController::m_princesses();
    PrincessJsonWrapData root;
    const engine::DateTime now = engine::Clock::UtcNow();
    RewardManager* rewards = RewardManager::Get();
    // The running manager and the stored text get the same moment, so the next catch-up starts
    // where this save ended.
    if (rewards) rewards->lastRewardUpdateTime = now;
    root.lastRewardTimeUpdate = now.ToBinaryString();
    for (const auto& p : live) {
        if (!p) continue;
        // The waiting coins live in the income record, which is looked up by the creature's name;
        // the copy in the creature record is brought up to date only here.
        p->coins = RewardManager::CheckCoinReward(p->princessName);
        root.allPrincess.push_back(*p);
    }
    Prefs::SetString(kKey, engine::json::Write(root));
    Prefs::Save();
}

void PrincessesData::LoadData() {
    Log::Info("<color=orange>Princess data loaded</color>");
    RewardManager* rewards = RewardManager::Get();
    const engine::DateTime now = engine::Clock::UtcNow();
    if (!Prefs::HasKey(kKey)) {
        // With nothing stored there is no absence to pay, so counting starts now. The live list
        // stays as it is.
        if (rewards) rewards->lastRewardUpdateTime = now;
        return;
    }
    const std::string text = Prefs::GetString(kKey);
    PrincessJsonWrapData root;
    std::string error;
    engine::DateTime lastUpdate;
    // Fault runs only on a root that parsed, and its text replaces the empty error, so the log
    // below names whichever check failed.
    if (!castle::ReadStrict(text, root, error) || !(error = Fault(root, lastUpdate)).empty()) {
        Log::Error(std::string(kKey) + ": the stored creature records do not read (" + error + "); kept as " + kCorruptKey +
                   ", the castle starts without them");
        // The copy is written before the original key is deleted, and both changes are flushed
        // together. A later unreadable text overwrites an earlier copy.
        Prefs::SetString(kCorruptKey, text);
        Prefs::DeleteKey(kKey);
        Prefs::Save();
        if (rewards) rewards->lastRewardUpdateTime = now;
        return;
    }
    Log::Info("<color=yellow>" + text + "</color>");
    auto& live = PrincessesDataController::m_princesses();
    live.clear();
    for (PrincessData& p : root.allPrincess) {
        // A period of 0 passes the check above and is filled from the configs; a positive stored
        // period is kept.
        if (p.minutesToTakeCoin == 0) p.minutesToTakeCoin = WholeMinutesToAddCoin();
        live.push_back(std::make_shared<PrincessData>(std::move(p)));
    }
    // Init may have added income records for a pre-filled list. They are dropped here, so that the
    // creatures loaded now do not get theirs on top of them.
    RewardManager::rewardDatas.clear();
    for (const auto& p : live) RewardManager::AddNewPrincessData(p);
    if (rewards) {
        // The stored time goes in before the catch-up runs, and the catch-up comes after the
        // income records it pays into exist.
        rewards->lastRewardUpdateTime = lastUpdate;
        rewards->CheckTimeReward();
    }
}

std::shared_ptr<PrincessData> PrincessesData::CreateNewPrincess(PrincessData::EPrincessType type, PrincessData::EPrincessSkin skin,
                                                                const std::string& name) {
    using Item = UI_GetPanelContainer::Item;
    // The frog's and Olivia's panels are each requested once, remembered by a stored flag. Any
    // other skin of a non-frog creature requests princess2 without a flag.
    if (type != PrincessData::EPrincessType::Frog) {
        if (skin != PrincessData::EPrincessSkin::Olivia) {
            UI_GetPanelContainer::GetItem(Item::princess2, 0);
        } else if (Prefs::GetInt("PrincessTutorState", 0) == 0) {
            UI_GetPanelContainer::GetItem(Item::princess, 0);
            Prefs::SetInt("PrincessTutorState", 1);
            Prefs::Save();
        }
    } else if (Prefs::GetInt("FrogTutorState", 0) == 0) {
        UI_GetPanelContainer::GetItem(Item::frog, 2);
        Prefs::SetInt("FrogTutorState", 1);
        Prefs::Save();
    }
    auto p = std::make_shared<PrincessData>();
    p->minutesToTakeCoin = WholeMinutesToAddCoin();
    // The lookup takes the base name, before the number is appended below.
    p->skinName = EquipementController::GetSkynByName(name, static_cast<int>(skin));
    p->princessType = type;
    p->princessSkin = skin;
    // The number is the size of the live list before this record joins it: a frog created when one
    // creature exists is named "Frog1". The coin lookup in SaveData goes by this name.
    p->princessName = name + std::to_string(PrincessesDataController::m_princesses().size());
    Log::Info("<color=blue> New princess created: " + name + " -- " + PrincessData::TypeName(type) +
              " ---  New Princcess skin name " + p->skinName + "</color>");
    RewardManager::AddNewPrincessData(p);
    return p;
}
