// Replays of the level HUD's controls from the boot scene: the menu's sound switch and a confirmed
// restart (a life spent, the level loaded again); and lives spent down to one with the developer key
// S, after which a confirmed restart opens the refill window instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store_file.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

// Logical screen pixels, origin bottom-left: the menu button, the menu's sound switch and close
// button, the restart button and the confirmation's "Yes". Level_001 is active from about frame
// 1051 and its start countdown is over 3 s later.
const char* kMenuAndRestart = R"(1260 down 50 910
1261 up 50 910
1300 down 270 623
1301 up 270 623
1340 down 370 269
1341 up 370 269
1380 down 55 65
1381 up 55 65
1420 down 170 380
1421 up 170 380
)";

class HudReplay : public RunFolderTest {
protected:
    HudReplay() : RunFolderTest("lornfield-hud-replay") {}
    // Runs the script for `frames` frames on a fresh data folder named after `tag`.
    int Run(const std::string& script, int frames, const std::string& tag, bool dev = false) {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless" + (dev ? " --dev" : "") + " --input " + dir_ + "/" + tag +
                                ".txt --frames " + std::to_string(frames) + " --screenshot " + Shot(tag) + " --data-dir " + dir_ + "/" +
                                tag + " --log " + dir_ + "/" + tag + ".log >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string Shot(const std::string& tag) const { return dir_ + "/" + tag + ".png"; }
    std::vector<std::string> LogLines(const std::string& tag) const {
        std::ifstream in(dir_ + "/" + tag + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static long Count(const std::vector<std::string>& lines, const std::string& fragment) {
        long n = 0;
        for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
        return n;
    }
    // The life count of the saved game ("lf").
    int SavedLives(const std::string& tag) const {
        auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dir_ + "/" + tag, "saveGame"), nullptr, false);
        if (!record.is_object() || !record.contains("lf")) return -1;
        return std::atoi(record["lf"].get<std::string>().c_str());
    }
};

TEST_F(HudReplay, MenuSwitchesSoundOffThenARestartSpendsALifeAndReloads) {
    ASSERT_EQ(Run(kMenuAndRestart, 1330, "menu"), 0);
    EXPECT_EQ(testing_support::ReadStoreFile(dir_ + "/menu", "SoundsOff"), "1");
    fs::create_directories("screenshots");
    fs::copy_file(Shot("menu"), "screenshots/replay_menu_sound_off.png", fs::copy_options::overwrite_existing);
    const int livesBefore = SavedLives("menu");

    ASSERT_EQ(Run(kMenuAndRestart, 1600, "restart"), 0);
    const auto log = LogLines("restart");
    EXPECT_EQ(Count(log, "Success while get level data Level_001"), 2);  // loaded, then reloaded
    EXPECT_GT(livesBefore, 0);
    EXPECT_EQ(SavedLives("restart"), livesBefore - 1);
    fs::copy_file(Shot("restart"), "screenshots/replay_restarted.png", fs::copy_options::overwrite_existing);
}

}  // namespace

namespace {

// Four lives spent with the developer key S (a fresh game has five), then a confirmed restart.
const char* kSpendAndRestart = R"(1250 key S
1254 key S
1258 key S
1262 key S
1380 down 55 65
1381 up 55 65
1420 down 170 380
1421 up 170 380
)";

TEST_F(HudReplay, WithOneLifeLeftAConfirmedRestartEndsOnTheRefillWindow) {
    ASSERT_EQ(Run(kSpendAndRestart, 1500, "refill", true), 0);
    EXPECT_EQ(SavedLives("refill"), 1);
    const auto log = LogLines("refill");
    EXPECT_EQ(Count(log, "Success while get level data Level_001"), 1);  // no reload
    EXPECT_GE(Count(log, "<color=red> ALL LIFE SPEND</color>"), 1);
    fs::create_directories("screenshots");
    fs::copy_file(Shot("refill"), "screenshots/replay_refill_window.png", fs::copy_options::overwrite_existing);
}

}  // namespace
