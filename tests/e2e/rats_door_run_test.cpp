// The castle's rats dungeon door run headless on data folders seeded through the game's own
// services (thirty standard levels done, so the first rats level is open): the door knocks, a
// press offers its unlock, the free or paid unlock opens it and the next press enters the rats
// level. Screenshots of the knocking and the open door and of both unlock panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/economy/ResourcesController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "in_process_run.h"
#include "run_folder.h"

namespace {

namespace fs = std::filesystem;

class RatsDoorRun : public RunFolderTest {
protected:
    RatsDoorRun() : RunFolderTest("lornfield-rats-door") {}
    // Thirty standard levels complete, `coins` in the wallet and, unless negative, the rats
    // tutorial step `ratsTutor`; saved into <dir>/<tag>-seed.
    void Seed(const std::string& tag, int coins, int ratsTutor) {
        bool saved = false;
        const std::string seed = dir_ + "/" + tag + "-seed";
        const int rc = in_process::Run("Boot", 200, seed, [&] {
            if (saved || engine::Time::frameCount < 150) return;
            LevelsManager::LevelsStruct* standard = LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART);
            ResourcesController* wallet = ResourcesController::Get();
            if (!standard || !wallet) return;
            standard->levelsComplete = 30;
            wallet->AddResource(ResourcesController::ResourceType::COIN, coins - wallet->GetResource(ResourcesController::ResourceType::COIN));
            if (ratsTutor >= 0) engine::Prefs::SetInt("RatsTutorState", ratsTutor);
            SaveLoad::Save();
            engine::Prefs::Save();
            saved = true;
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(saved);
    }
    // The castle run on a copy of the seeded folder; its log lines. The screenshot is kept as
    // screenshots/castle_rats_door_<tag>.png.
    std::vector<std::string> Run(const std::string& seedTag, const std::string& tag, const std::string& script, int frames) {
        const std::string data = dir_ + "/" + tag + "-data";
        fs::remove_all(data);
        fs::copy(dir_ + "/" + seedTag + "-seed/data", data, fs::copy_options::recursive);
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const auto log = RunLogged(" --data-dir " + data + " --scene Castle --utc \"2026-03-10 12:00:00\" --frames " +
                                       std::to_string(frames) + " --input " + dir_ + "/" + tag + ".txt",
                                   tag);
        fs::create_directories("screenshots");
        if (fs::exists(dir_ + "/" + tag + ".png"))
            fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/castle_rats_door_" + tag + ".png", fs::copy_options::overwrite_existing);
        return log;
    }
    static std::string Tap(int frame, int x, int y) {
        return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 2) + " up " +
               std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static bool Has(const std::vector<std::string>& log, const std::string& fragment) { return Count(log, fragment) > 0; }
};

// Screen places (540 x 960, from the foot): the door in the knight's hall, the panels' buttons.
constexpr int kDoorX = 102, kDoorY = 208;
constexpr int kOpenX = 270, kOpenY = 375;   // the free panel's "OPEN"
constexpr int kCoinsX = 163, kCoinsY = 375; // the paid panel's coin button
constexpr const char* kEntered = "<color=green> Rats_FB_Event = :Enter_State_Entered</color>";
constexpr const char* kRatsScene = "Level_Rats_01";

TEST_F(RatsDoorRun, AKnockingDoorIsUnlockedFreeTheFirstTimeAndEntered) {
    Seed("free", 0, -1);
    // The frog tells of the door first; its OK leaves a pointer at the door.
    auto log = Run("free", "frog_says", "", 90);
    EXPECT_EQ(Count(log, "FrogSayPanel1 - Show"), 1);
    EXPECT_FALSE(Has(log, "Sofi event is null"));
    EXPECT_EQ(Count(log, "[error]"), 0);

    const std::string ok = Tap(40, kOpenX, kOpenY);
    log = Run("free", "door_pointer", ok, 80);
    EXPECT_EQ(Count(log, "DoorFocusPanel - Show"), 1);
    log = Run("free", "tutor_panel", ok + Tap(80, kDoorX, kDoorY), 140);
    EXPECT_EQ(Count(log, "DoorFocusPanel - Show"), 1);
    EXPECT_EQ(Count(log, "Try enter rats dungeon"), 1);
    EXPECT_EQ(Count(log, "DoorFocusPanel - Hide"), 1);
    EXPECT_EQ(Count(log, "RatDoorTutorPanel - Show"), 1);
    EXPECT_EQ(Count(log, "[error]"), 0);

    log = Run("free", "unlocked", ok + Tap(80, kDoorX, kDoorY) + Tap(140, kOpenX, kOpenY), 210);
    EXPECT_EQ(Count(log, "RatDoorTutorPanel - Hide"), 1);
    EXPECT_FALSE(Has(log, kEntered));
    EXPECT_EQ(Count(log, "[error]"), 0);

    log = Run("free", "free_entered", ok + Tap(80, kDoorX, kDoorY) + Tap(140, kOpenX, kOpenY) + Tap(240, kDoorX, kDoorY), 440);
    EXPECT_EQ(Count(log, kEntered), 1);
    EXPECT_TRUE(Has(log, kRatsScene));
    EXPECT_EQ(Count(log, "[error]"), 0);
}

TEST_F(RatsDoorRun, AfterTheRatsTutorialTheDoorCostsItsPrice) {
    for (int coins : {49, 50}) {
        SCOPED_TRACE(coins);
        const std::string seed = "paid" + std::to_string(coins);
        Seed(seed, coins, 3);
        const std::string tag = "paid_" + std::to_string(coins);
        if (coins == 50) {
            const auto knocking = Run(seed, "knocking", "", 90);
            EXPECT_EQ(Count(knocking, "FrogSayPanel1 - Show"), 0);
            EXPECT_EQ(Count(knocking, "[error]"), 0);
            const auto panel = Run(seed, "locked_panel", Tap(40, kDoorX, kDoorY), 100);
            EXPECT_EQ(Count(panel, "RatDoorLockedPanel - Show"), 1);
            EXPECT_EQ(Count(panel, "[error]"), 0);
        }
        const auto log = Run(seed, tag, Tap(40, kDoorX, kDoorY) + Tap(100, kCoinsX, kCoinsY) + Tap(200, kDoorX, kDoorY), 400);
        EXPECT_EQ(Count(log, "RatDoorTutorPanel - Show"), 0);
        // Short of coins the panel stays up and the coin shop opens over it.
        EXPECT_EQ(Count(log, "RatDoorLockedPanel - Show"), 1);
        EXPECT_EQ(Count(log, "RatDoorLockedPanel - Hide"), coins == 50 ? 1 : 0);
        EXPECT_EQ(Count(log, "GoldPanel - Show"), coins == 50 ? 0 : 1);
        EXPECT_EQ(Count(log, "Try enter rats dungeon"), coins == 50 ? 2 : 1);
        EXPECT_EQ(Count(log, kEntered), coins == 50 ? 1 : 0);
        EXPECT_EQ(Has(log, kRatsScene), coins == 50);
        EXPECT_EQ(Count(log, "[error]"), 0);
    }
}

}  // namespace
