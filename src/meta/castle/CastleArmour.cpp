// The crystal armour's stored record and its advertisement window.
#include <algorithm>
#include <string>

#include "core/economy/OfflineTimeController.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "meta/castle/CastleController.h"

using engine::Log;
using ItemState = UI_CrystalArmorPanel::ItemState;

namespace {
constexpr const char* kRecordKey = "DiamondArmorData";
constexpr const char* kCorruptKey = "DiamondArmorData_corrupt";

// Reads the stored record; false, with the text kept aside, when it is not a record.
bool ReadRecord(const std::string& text, ArmorJsonWrapData& out) {
    // out is assigned only after the text parses, is an object and converts, so a failed read
    // leaves the caller's record as it was.
    engine::json::Json value;
    const bool parsed = engine::json::ParseText(text, value) == engine::json::ParseStatus::Ok;
    ArmorJsonWrapData read;
    if (parsed && value.is_object() && engine::json::FromJson(value, read)) {
        out = std::move(read);
        return true;
    }
    Log::Error(std::string("Crystal armour: the stored \"") + kRecordKey + "\" is not a record; it is kept under \"" +
               kCorruptKey + "\" and the armour starts new");
    // The text is copied to the second key because the next DiamondArmorSaveData writes over the
    // first one.
    engine::Prefs::SetString(kCorruptKey, text);
    engine::Prefs::Save();
    return false;
}
}  // namespace

// Fills the parts, the panel and the advertisement count from the stored record, or sets up a
// fresh forge when there is none or it can't be read. Without a panel the parts and the count are
// still loaded.
void CastleController::DiamondArmorLoadData() {
    UI_CrystalArmorPanel* panel = crystalArmorPanel.get();
    if (!panel) {
        panel = engine::World::FindObjectOfType<UI_CrystalArmorPanel>(true);
        crystalArmorPanel = engine::Ref<UI_CrystalArmorPanel>(panel);
    }
    // A castle without a forge has no armour to read.
    if (!panel && diamondArmor.empty()) return;
    if (diamondArmor.empty()) Log::Error("Crystal armour: the castle lists no armour parts; the forge does nothing");

    const bool stored = engine::Prefs::HasKey(kRecordKey);
    if (stored && ReadRecord(engine::Prefs::GetString(kRecordKey), armorJsonWrapData)) {
        for (const ArmorData& entry : armorJsonWrapData.armorDatas) {
            ItemState state{};
            // An unknown state name or a progress outside 0 to 100 drops just this entry; the part
            // then keeps the values it already had.
            if (!UI_CrystalArmorPanel::ParseState(entry.state, state) || entry.progress < 0 || entry.progress > 100) {
                Log::Error("Crystal armour: the stored part \"" + entry.armorName + "\" (state \"" + entry.state +
                           "\", progress " + std::to_string(entry.progress) + ") is not valid; it is skipped");
                continue;
            }
            // Parts are matched by name, not position, so a part the record does not mention keeps
            // its values, and parts that share a name all take the entry.
            for (UI_CrystalArmorPanel::ArmorItem& part : diamondArmor) {
                if (part.armorName != entry.armorName) continue;
                part.locked = entry.locked;
                part.SetProgress(entry.progress);
                part.SetState(state);
            }
        }
        if (panel) {
            panel->globalProgress = armorJsonWrapData.globalProgress;
            // The current part is not stored: it is the first Available one in list order, or -1
            // when there is none.
            panel->currentArmorPart = -1;
            for (size_t i = 0; i < diamondArmor.size(); ++i)
                if (diamondArmor[i].state == ItemState::Available) {
                    panel->currentArmorPart = static_cast<int>(i);
                    break;
                }
        }
        const std::int32_t adRemain = std::min(armorJsonWrapData.adRemain, diamondArmorDailyADMax);
        engine::DateTime last;
        const bool timed = !armorJsonWrapData.lastTimeUpdate.empty();
        if (timed && !engine::DateTime::FromBinaryString(armorJsonWrapData.lastTimeUpdate, last))
            Log::Error("Crystal armour: the stored advertisement time \"" + armorJsonWrapData.lastTimeUpdate +
                       "\" is not a time; no window runs");
        if (timed && last.ToBinary() != 0) {
            const engine::DateTime now = OfflineTimeController::UtcNow();
            // A time ahead of the clock (the clock was set back) counts as now, so the window
            // never runs longer than its length.
            if (last > now) last = now;
            // With a 3600 s window opened 600 s ago, the end lies 3000 s ahead and adRemainTimer
            // becomes 3000; after 4000 s the count is refilled and the timer is 0.
            endAdCrystalTimer = last.AddSeconds(timeToReloadCrystalAd);
            const double elapsed = (now - last).TotalSeconds();
            if (elapsed > timeToReloadCrystalAd) {
                diamondArmorDailyADRemain = diamondArmorDailyADMax;
                adRemainTimer = 0;
            } else {
                if (adRemain >= 1) diamondArmorDailyADRemain = adRemain;
                adRemainTimer = static_cast<float>(timeToReloadCrystalAd - elapsed);
            }
        } else if (adRemain >= 1) {
            diamondArmorDailyADRemain = adRemain;
        }
    } else {
        // Locking runs before the first part is made Available, so that SetArmorPartState has the
        // last word on that part.
        for (UI_CrystalArmorPanel::ArmorItem& part : diamondArmor) part.locked = true;
        if (panel && !diamondArmor.empty()) {
            panel->SetArmorPartState(diamondArmor.front(), ItemState::Available, false);
            panel->currentArmorPart = 0;
        }
        diamondArmorDailyADRemain = diamondArmorDailyADMax;
    }
    if (panel) panel->RefreshPanel(false);
}

// Opens a new window. The stored text, the end time and the countdown come from a single clock
// reading, so the three agree. The caller must write the record afterwards, as
// DiamondArmorSaveData does.
void CastleController::RefreshArmorADTime() {
    const engine::DateTime now = OfflineTimeController::UtcNow();
    armorJsonWrapData.lastTimeUpdate = now.ToBinaryString();
    endAdCrystalTimer = now.AddSeconds(timeToReloadCrystalAd);
    adRemainTimer = static_cast<float>(timeToReloadCrystalAd);
}

void CastleController::DiamondArmorSaveData(bool ad) {
    // Writing with an empty list would replace the stored parts with none.
    if (diamondArmor.empty()) {
        if (crystalArmorPanel) Log::Error("Crystal armour: the castle lists no armour parts; the record is not written");
        return;
    }
    armorJsonWrapData.armorDatas.clear();
    for (const UI_CrystalArmorPanel::ArmorItem& part : diamondArmor)
        armorJsonWrapData.armorDatas.push_back({part.armorName, UI_CrystalArmorPanel::StateName(part.state), part.progress, part.locked});
    // The window is opened before the record is written, so its start time goes into this save.
    if (ad) RefreshArmorADTime();
    if (const UI_CrystalArmorPanel* panel = crystalArmorPanel.get()) armorJsonWrapData.globalProgress = panel->globalProgress;
    armorJsonWrapData.adRemain = diamondArmorDailyADRemain;
    engine::Prefs::SetString(kRecordKey, engine::json::Write(armorJsonWrapData));
    engine::Prefs::Save();
}

// The countdown is taken from the clock, not from frame time. Once it reaches 0 the count returns
// to the maximum, and each further call sets it again, so a lower count lasts only while a window
// runs.
void CastleController::DiamondArmorADChargeTimer() {
    if (adRemainTimer > 0) {
        const engine::DateTime now = OfflineTimeController::UtcNow();
        double left = (endAdCrystalTimer - now).TotalSeconds();
        // In a 3600 s window with 1000 s left, a clock set back by an hour gives 4600, which is
        // cut to 3600.
        if (left > timeToReloadCrystalAd) {
            // The clock went back while the window ran: it ends one window length from now.
            endAdCrystalTimer = now.AddSeconds(timeToReloadCrystalAd);
            left = timeToReloadCrystalAd;
        }
        adRemainTimer = static_cast<float>(left);
    }
    if (adRemainTimer <= 0) diamondArmorDailyADRemain = diamondArmorDailyADMax;
}
