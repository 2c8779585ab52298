// The shipped puzzle levels played headless by the command line with their scripts (one row of the
// table per level, see level_table.h; the scripts are tests/e2e/levels/<scene>_win.txt and _lose.txt). The
// winning script ends in a win after the knight's entrance and each move; the losing one (a wrong
// move) ends in a lost level that spends one life. Both come out the same with another seed. A
// screenshot of each level at its start is kept under screenshots/.
//
// The walk and fight checks follow the knight of the first two levels stage by stage.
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

[[maybe_unused]] const bool kRows = level_table::Add({
    {"Level_001", 1100, 900, {kClick, kPull}},
    {"Level_002", 1400, 900, {kClick, kPull, kClick, kPull}},
    {"Level_003", 1100, 900, {kClick, kClick, kPull}},  // the slider, then the gate
    {"Level_004", 1000, 900, {kClick, kPull, kClick, kPull}},
    {"Level_005", 1300, 1300, {kClick, kPull, kClick, kPull}},
});

class Levels : public RunFolderTest {
protected:
    Levels() : RunFolderTest("lornfield-levels") {}
    static std::string Script(const std::string& scene, const char* kind) {
        return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + scene + "_" + kind + ".txt";
    }
    // One run of the scene for `frames` frames on a fresh data folder named `tag`; its log lines.
    std::vector<std::string> Run(const std::string& scene, const std::string& input, int frames, const std::string& tag,
                                 int seed = 1) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        return RunLogged("--scene " + scene + (input.empty() ? "" : " --input " + input) + " --frames " +
                             std::to_string(frames) + " --seed " + std::to_string(seed) + " --data-dir " + data,
                         tag);
    }
    // Each fragment found after the previous one.
    static void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& fragments,
                              const std::string& what) {
        size_t at = 0;
        for (const std::string& f : fragments) {
            while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
            EXPECT_LT(at, log.size()) << what << ": not found in order: " << f;
            if (at == log.size()) return;
            ++at;
        }
    }
    static int CountExact(const std::vector<std::string>& log, const std::string& f) {
        int n = 0;
        for (const std::string& l : log) n += l == f;
        return n;
    }
    // The life count of the saved game ("lf").
    int SavedLives(const std::string& tag) const {
        auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dir_ + "/data-" + tag, "saveGame"), nullptr, false);
        if (!record.is_object() || !record.contains("lf") || !record["lf"].is_string()) return -1;
        return std::atoi(record["lf"].get<std::string>().c_str());
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(Levels, EachLevelIsWonByItsScriptAndLostByAWrongMoveWhateverTheSeed) {
    ASSERT_FALSE(level_table::Rows().empty());
    for (const level_table::Row& row : level_table::Rows()) {
        const std::string scene = row.scene;
        for (int seed : {1, 20261226}) {
            const std::string tag = scene + "-win-" + std::to_string(seed);
            const auto win = Run(scene, Script(scene, "win"), row.winFrames, tag, seed);
            std::vector<std::string> wanted = {"Phase state changet to WaitCharacterMotionDone",
                                               "Phase state changet to PlayerInput"};
            wanted.insert(wanted.end(), row.moves.begin(), row.moves.end());
            wanted.insert(wanted.end(), {"Win", "<color=cyan>[GAMEPLAY] GAMESTATE state changet to GameOver"});
            ExpectInOrder(win, wanted, tag);
            EXPECT_EQ(Count(win, "Hero DIE!"), 0) << tag;
            EXPECT_EQ(Count(win, "LosePanel - Show"), 0) << tag;

            const std::string lost = scene + "-lose-" + std::to_string(seed);
            const auto lose = Run(scene, Script(scene, "lose"), row.loseFrames, lost, seed);
            ExpectInOrder(lose, {"Phase state changet to PlayerInput", row.loseMove,
                                 "<color=cyan>[GAMEPLAY] GAMESTATE state changet to GameOver", "LosePanel - Show"},
                          lost);
            EXPECT_EQ(CountExact(lose, "Win"), 0) << lost;
            EXPECT_EQ(SavedLives(lost), SavedLives(tag) - 1) << lost << ": one life spent";
        }
        Run(scene, "", 330, scene + "-start");
        KeepShot(scene + "-start", scene + "_start.png");
    }
}

TEST_F(Levels, TheKnightWalksOverTheRampAndTheStepToTheGold) {
    const auto log = Run("Level_001", Script("Level_001", "win"), 1100, "walk");
    ExpectInOrder(log, {"Next point for knight: Ramp top", "<color=green> Point Ramp top passed", "Next point for knight: Step",
                        "<color=green> Point Step passed", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"},
                  "walk");
    EXPECT_EQ(Count(log, "GET GOLD"), 1);
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

TEST_F(Levels, TheKnightFightsTheSkeletonThenTakesTheGold) {
    const auto log = Run("Level_002", Script("Level_002", "win"), 1400, "fight");
    ExpectInOrder(log, {"Phase state changet to WaithHeroCombat", "Enemy recive damage: 15", "<color=magenta> Creature die Enemy",
                        "Phase state changet to HeroMovement", "Next point for knight: ", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"},
                  "fight");
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

}  // namespace
