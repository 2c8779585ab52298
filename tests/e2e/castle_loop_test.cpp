// The castle hub in the game's loop, headless by the command line: on a data folder whose progress
// the game itself saved with fifteen standard levels completed (the castle open), the logo leads to
// the castle and its play button to the next standard level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/time.h"
#include "in_process_run.h"
#include "run_folder.h"

namespace {

namespace fs = std::filesystem;

class CastleLoop : public RunFolderTest {
protected:
    CastleLoop() : RunFolderTest("lornfield-castle") {}
    // The game's own progress: booted in this process, fifteen standard levels marked complete and
    // the game saved, into <dir>/data.
    void SeedFifteenLevels() {
        bool saved = false;
        const int rc = in_process::Run("Boot", 200, dir_, [&] {
            if (saved || engine::Time::frameCount < 150) return;
            LevelsManager::LevelsStruct* standard = LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART);
            if (!standard) return;
            standard->levelsComplete = 15;
            SaveLoad::Save();
            saved = true;
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(saved);
    }
    std::vector<std::string> RunFromBoot(int frames, const std::string& script, const std::string& tag) {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ + "/" + tag + ".txt") << script;
            input = " --input " + dir_ + "/" + tag + ".txt";
        }
        return RunLogged("--data-dir " + dir_ + "/data --frames " + std::to_string(frames) + input, tag);
    }
    static long IndexOf(const std::vector<std::string>& lines, const std::string& fragment, long from = 0) {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(CastleLoop, TheLogoLeadsToTheCastleAndItsPlayButtonToTheNextLevel) {
    SeedFifteenLevels();

    const std::vector<std::string> castle = RunFromBoot(1300, "", "castle");
    const long toCastle = IndexOf(castle, "Load castle, isLoadFromMap?:False");
    ASSERT_GE(toCastle, 0);
    EXPECT_GE(IndexOf(castle, "[CORE] CastleUpgradeController.Init"), 0);
    EXPECT_EQ(Count(castle, "[error]"), 0);
    KeepShot("castle", "castle_hub_from_logo.png");

    // The play button (the play frame at the foot of the screen) starts Level_016.
    const std::vector<std::string> play = RunFromBoot(1900, "1300 down 270 100\n1302 up 270 100\n", "play");
    const long pressed = IndexOf(play, "Load castle, isLoadFromMap?:False");
    ASSERT_GE(pressed, 0);
    EXPECT_GE(IndexOf(play, "Success while get level data Level_016", pressed), 0);
    KeepShot("play", "castle_hub_play_level_016.png");
}

}  // namespace
