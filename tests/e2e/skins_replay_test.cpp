// Olivia's outfits and the advertisement chest, headless by the command line, on progress the game
// itself stored: an owned gown worn from her hall panel plays the change effect and is remembered as
// her skin; the knight's "AD CHEST" bought in his hall counts full-screen advertisements, the strange
// chest's advertisement fills it to "5 / 5" and opens the chest in the hall, whose panel pays its
// coins and hints once and empties the count. Each run logs no error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "actors/EquipementController.h"
#include "core/economy/ResourcesController.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "hall_places.h"
#include "in_process_run.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/PrincessesDataController.h"
#include "run_folder.h"
#include "saved_coins.h"
#include "services/ads/AdController.h"
#include "services/ads/AdControllerSpecific.h"
#include "state_file.h"
#include "store_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadStoreFile;

using namespace hall_places;
constexpr At kChestFrame{490, 545}, kChestOpen{270, 290}, kChestClose{270, 210};  // the strange chest (screen places)
constexpr At kAdChest{418, 215};                                                  // the chest in the knight's hall
constexpr At kCollect{270, 305};                                                  // the chest panel's "COLLECT"
constexpr At kKnightWardrobe{368, 277};                                           // the knight's hall row's wardrobe button
constexpr At kGoldCell{270, 610}, kDarkCell{410, 610};                            // the knight's skin panel's cells

// Whether an object named `name` is anywhere under `node`.
bool Holds(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return true;
    if (node.is_object() || node.is_array())
        for (const auto& [k, v] : node.items())
            if ((v.is_object() || v.is_array()) && Holds(v, name)) return true;
    return false;
}

class SkinsReplay : public RunFolderTest {
protected:
    SkinsReplay() : RunFolderTest("lornfield-skins") {}
    // The game's own progress in <dir>/data: booted in this process, the wallet holding `coins`,
    // Olivia unlocked with her hall, `then` run on the live game, the game saved.
    void Seed(int coins, const std::function<void()>& then = {}) {
        bool saved = false;
        const int rc = in_process::Run("Boot", 200, dir_, [&] {
            if (saved || engine::Time::frameCount < 150) return;
            ResourcesController* wallet = ResourcesController::Get();
            if (!wallet) return;
            wallet->AddResource(ResourcesController::ResourceType::COIN, coins - wallet->GetResource(ResourcesController::ResourceType::COIN));
            PrincessesDataController::UnlockPrincess(PrincessData::EPrincessSkin::Olivia);
            CastleUpgradeController::UnlockNextFloor();
            if (then) then();
            SaveLoad::Save();
            engine::Prefs::Save();
            saved = true;
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(saved);
    }
    // One castle run on the seeded folder, which keeps what the run stores.
    std::vector<std::string> Play(const std::string& tag, const std::string& script, int frames, const std::string& data = "data") {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const auto log = RunLogged("--data-dir " + dir_ + "/" + data + " --scene Castle --seed 3 --utc \"2026-03-10 12:00:00\" --input " + dir_ + "/" +
                                       tag + ".txt --frames " + std::to_string(frames) + " --state " + dir_ + "/" + tag + ".json",
                                   tag);
        state_ = state_file::Read(dir_ + "/" + tag + ".json");
        return log;
    }
    std::string Stored(const std::string& key) { return ReadStoreFile(dir_ + "/data", key); }  // the main folder's
    int Coins() { return saved_coins::Balance(Stored("saveGame")); }
    int Hints() { return SavedPart("hC").value("hC", -1); }
    // A part of the saved game, itself a record: "aC" the advertisements', "hC" the hints'.
    nlohmann::json SavedPart(const std::string& part) {
        const auto record = nlohmann::json::parse(Stored("saveGame"), nullptr, false);
        if (!record.is_object() || !record.contains(part)) return nullptr;
        return nlohmann::json::parse(record[part].get<std::string>(), nullptr, false);
    }
    nlohmann::json state_;
};

TEST_F(SkinsReplay, OliviaWearsAnOwnedGownFromHerHallPanel) {
    Seed(100, [] { EquipementController::Skin_Unlock("Princess", "rose"); });
    // Her hall's second level, the rose gown beside the hall level; the panel closed to see her.
    const auto log = Play("gown", Tap(30, kOliviaHall) + Tap(60, Tab(1)) + Tap(80, Cell(1)) + Tap(86, kClose), 118);
    Keep("gown", "castle_olivia_rose_gown");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "set skin:  rose in prefs:Princess_1_currentSkin"), 1);
    EXPECT_TRUE(Holds(state_, "ChangeSkinEffect")) << "the change effect plays on her";
    EXPECT_EQ(Stored("Princess_1_currentSkin"), "rose");
    EXPECT_EQ(Stored("Princess_0_currentSkin"), "");

    // The next visit finds her in it.
    const auto again = Play("again", "", 40);
    EXPECT_EQ(Count(again, "[error]"), 0);
    EXPECT_EQ(Count(again, "Princess -- rose --- key = Princess_1_currentSkin"), 1);
}

// The knight's skin panel, opened from his hall's wardrobe: the owned gold armour's cell dresses him
// and is remembered; the dark armour's, not owned, leaves him in gold.
TEST_F(SkinsReplay, TheKnightWearsAnOwnedArmourFromHisSkinPanelCell) {
    Seed(100, [] { EquipementController::Skin_Unlock("Knight", "gold"); });
    const auto log = Play("armour", Tap(30, kKnightWardrobe) + Tap(70, kGoldCell) + Tap(72, kGoldCell) + Tap(86, kDarkCell), 100);
    Keep("armour", "castle_knight_gold_armour");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_TRUE(state_file::ActiveAt(state_, {"KnightSkinsPanel"}));
    EXPECT_TRUE(Holds(state_, "ChangeSkinEffect")) << "the change effect plays on him";
    EXPECT_EQ(Stored("Knight_0_currentSkin"), "gold");

    const auto again = Play("again", "", 40);
    EXPECT_EQ(Count(again, "[error]"), 0);
    EXPECT_EQ(Stored("Knight_0_currentSkin"), "gold");
    const nlohmann::json* visual = state_file::Find(state_, {"Knight", "Visual"});
    ASSERT_NE(visual, nullptr);
    EXPECT_NE(visual->dump().find("\"gold\""), std::string::npos) << "the next visit finds him in it";
}

TEST_F(SkinsReplay, FiveAdvertisementsFillTheKnightsChestWhichPaysOnce) {
    Seed(500);
    // The knight's hall, its fourth level: "AD CHEST".
    auto log = Play("buy", Tap(30, kKnightHall) + Tap(60, Tab(3)) + Tap(80, Cell(1)) + Tap(100, kBuy) + Tap(130, kClose), 180);
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "cur active item: AD CHEST"), 1);
    EXPECT_TRUE(state_file::ActiveAt(state_, {"adChest"}));

    // Four full-screen advertisements seen, reported by the advertisement network as it does.
    int counted = -1;
    bool done = false;
    const int rc = in_process::Run("Castle", 60, dir_, [&] {
        if (done || engine::Time::frameCount < 10) return;
        AdController* ads = AdController::Get();
        AdControllerSpecific* network = ads ? ads->Adapter() : nullptr;
        if (!network || !network->interstitialOnSuccess) return;
        for (int i = 0; i < 4; ++i) network->interstitialOnSuccess(AdControllerSpecific::AdControllerType{});
        counted = ads->FullScreenAdsCount();
        SaveLoad::Save();
        done = true;
    });
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(counted, 4);

    // The strange chest's advertisement plays to its end and pays; it is the fifth. A copy of the
    // folder is stopped while the popup shows the full count.
    const int coins = Coins();
    const int hints = Hints();
    fs::copy(dir_ + "/data", dir_ + "/popup", fs::copy_options::recursive);
    const std::string watch = Tap(40, kChestFrame) + Tap(80, kChestOpen);
    log = Play("popup", watch, 440, "popup");
    Keep("popup", "castle_ad_chest_replay_popup");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_TRUE(state_file::ActiveAt(state_, {"AdChestPopup"}));
    const nlohmann::json* counter = state_file::Find(state_, {"AdChestPopup", "Anchor", "Card", "Counter"});
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->dump().find("\"5 / 5\""), std::string::npos) << counter->dump();

    log = Play("fifth", watch + Tap(1100, kChestClose), 1180);
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "AdChestPopup - Hide"), 1);
    EXPECT_NE(Stored("StrangeChestCharge"), "") << "the strange chest paid and charges";
    const int afterChest = Coins();
    EXPECT_GT(afterChest, coins);
    EXPECT_EQ(SavedPart("aC").value("fSAC", -1), 5) << SavedPart("aC").dump();

    // The open chest in the hall, then "COLLECT", pressed twice: 20 coins and 2 hints, once.
    log = Play("collect", Tap(40, kAdChest) + Tap(100, kCollect) + Tap(104, kCollect), 200);
    Keep("collect", "castle_ad_chest_replay_collected");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "AdChestPanel - Show"), 1);
    EXPECT_EQ(Coins(), afterChest + 20);
    EXPECT_EQ(Hints(), hints + 2);
    EXPECT_EQ(SavedPart("aC").value("fSAC", -1), 0) << SavedPart("aC").dump();
}

}  // namespace
