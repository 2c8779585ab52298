// The step tutorial's yard and the princess-run chain, played headless by the command line.
//
// The princess-run chain played headless by the command line: in Level_021 the gate lets the knight
// through, the princess flees through the run door, he follows her once his walk ends, and the
// chain's second link Level_021_2 loads, where the rope over the enemy is cut and the gate opens to
// the princess. Pulling the pin over the knight's door instead loses.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_table.h"
#include "store_file.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string kClick = "Click", kPull = " DOOR MOTION TRUE";
const std::string kCut = "<color=yellow> Перерезал веревку </color>";

// The chain in the level table, played from its first link: there the gate, then in the second
// link the rope and the gate.
[[maybe_unused]] const bool kRows = level_table::Add({
    {"Level_021", 2600, 900, {kClick, kPull, kCut, kClick, kPull}},
});

class PrincessRunChain : public RunFolderTest {
protected:
    PrincessRunChain() : RunFolderTest("lornfield-princess") {}
    std::vector<std::string> Run(const char* kind, int frames, const std::string& scene = "Level_021",
                                 const std::string& scriptName = "") {
        const std::string name = !scriptName.empty()      ? scriptName
                                 : scene == "Level_021" ? "Level_021_" + std::string(kind)
                                                        : scene;
        const std::string script = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + name + ".txt";
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene " + scene + " --input " + script +
                                " --frames " + std::to_string(frames) + " --data-dir " + dir_ + "/" + kind + " --log " +
                                dir_ + "/" + kind + ".log --screenshot " + dir_ + "/" + kind + ".png >/dev/null 2>&1";
        fs::create_directories(dir_ + "/" + kind);
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(dir_ + "/" + kind + ".log");
        std::vector<std::string> log;
        for (std::string line; std::getline(in, line);) log.push_back(line);
        return log;
    }
    static int Count(const std::vector<std::string>& log, const std::string& f) {
        int n = 0;
        for (const std::string& l : log) n += l.find(f) != std::string::npos;
        return n;
    }
};

TEST_F(PrincessRunChain, TheChainIsWonAcrossBothLinksAndAWrongPinLosesTheFirst) {
    const auto win = Run("win", 2600);
    size_t at = 0;
    for (const char* f : {"[PrincessRun]Первого уровня нет, это уровень становится первым: Level_021",
                          "Princess will run from Knight", "Success while get level data Level_021_2",
                          "<color=yellow> Перерезал веревку </color>", "Flip princess to hero", "Win",
                          "GAMESTATE state changet to GameOver"}) {
        while (at < win.size() && win[at].find(f) == std::string::npos) ++at;
        ASSERT_LT(at, win.size()) << "not found in order: " << f;
        ++at;
    }
    EXPECT_EQ(Count(win, "Hero DIE!"), 0);
    // One completion: the chain counts as the one level it is.
    auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dir_ + "/win", "saveGame"), nullptr, false);
    ASSERT_TRUE(record.is_object());
    const std::string standard = record["lM"][0].get<std::string>();
    EXPECT_NE(standard.find("\"lC\":1"), std::string::npos) << standard;
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/win.png", "screenshots/Level_021_run.png", fs::copy_options::overwrite_existing);

    const auto lose = Run("lose", 900);
    EXPECT_EQ(Count(lose, "Hero DIE!"), 1);
    EXPECT_EQ(Count(lose, "Princess will run from Knight"), 0);
}

TEST_F(PrincessRunChain, TheSecondLinkOpenedOnItsOwnIsPlayedAsTheChainsLevel) {
    // Loaded directly (not reached through the run door), the second link still has its level data:
    // the goal banner and the level number show, the knight comes out and the link is won.
    const auto win = Run("second", 1200, "Level_021_2", "Level_021_2_win");
    size_t at = 0;
    for (const char* f : {"Success while get level data Level_021_2", "LevelNumber - Show",
                          "Phase state changet to PlayerInput", "<color=yellow> Перерезал веревку </color>", "Win"}) {
        while (at < win.size() && win[at].find(f) == std::string::npos) ++at;
        ASSERT_LT(at, win.size()) << "not found in order: " << f;
        ++at;
    }
    EXPECT_EQ(Count(win, "Hero DIE!"), 0);
    EXPECT_EQ(Count(win, "LevelData for level: Level_021_2 not found"), 1);  // no level of its own in the list
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/second.png", "screenshots/Level_021_2_direct.png", fs::copy_options::overwrite_existing);
}

TEST_F(PrincessRunChain, TheTutorialYardLetsOnlyTheCurrentStepsPinMove) {
    // P2 is swiped first and stays; then P1 and P2 come out, each ending its step with its marker.
    // The rope cut ends its own step alone, though the finger rests on the parted rope for a frame
    // more (a cut of its own), so P3 is usable after it.
    const auto log = Run("tutor", 950, "TutorialYard");
    EXPECT_EQ(Count(log, "Click"), 4);
    EXPECT_EQ(Count(log, " DOOR MOTION TRUE"), 3);
    EXPECT_GE(Count(log, "Cut on Rope Link"), 2);
    size_t at = 0;
    for (const char* f : {"Click", "Click", " DOOR MOTION TRUE", "Marker 1 - Show", "Click", " DOOR MOTION TRUE",
                          "Marker 2 - Show", "<color=yellow> Перерезал веревку </color>", "Marker 3 - Show", "Click",
                          " DOOR MOTION TRUE", "Marker 4 - Show"}) {
        while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
        ASSERT_LT(at, log.size()) << "not found in order: " << f;
        ++at;
    }
    for (const char* marker : {"Marker 1 - Show", "Marker 2 - Show", "Marker 3 - Show", "Marker 4 - Show"})
        EXPECT_EQ(Count(log, marker), 1) << marker;
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/tutor.png", "screenshots/TutorialYard_tutor.png", fs::copy_options::overwrite_existing);
}

}  // namespace
