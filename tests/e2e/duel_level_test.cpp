// The duel level played headless by the command line, catalogued in its own FIGHT group: the
// pointer walks the fighter in on the stick and strikes with "strike_a" until the skeleton warrior
// falls, and the knight walks on to the gold; held back on the stick the fighter only blocks, his
// block is broken and he dies, and the level is lost without a life spent. Both alike under a second
// seed. Neither the hidden walking knight in the fight nor a knight at his level's gold reports
// himself stuck. Screenshots (kept under screenshots/): mid-fight with the controls, the stunned
// fighter under his stars, the knight at the gold, the Level Failed panel without the controls.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "yard_run.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

class DuelLevel : public RunFolderTest {
protected:
    DuelLevel() : RunFolderTest("lornfield-duel") {}
    // One run of Level_Duel_01 with a script of tests/e2e/levels; its log file.
    std::string Run(const std::string& script, int frames, const std::string& tag, int seed = 0) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene Level_Duel_01 --input " +
                          LORNFIELD_CONTENT_DIR + "/../tests/e2e/levels/" + script + " --frames " +
                          std::to_string(frames) + " --data-dir " + data + " --log " + dir_ + "/" + tag +
                          ".log --screenshot " + dir_ + "/" + tag + ".png --state " + dir_ + "/" + tag + ".json";
        if (seed) cmd += " --seed " + std::to_string(seed);
        const int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        return dir_ + "/" + tag + ".log";
    }
    static int Count(const std::string& log, const std::string& f) {
        std::ifstream in(log);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(f) != std::string::npos;
        return n;
    }
    // The lives counter of the level HUD at the end of a run.
    std::string Lives(const std::string& tag) {
        std::ifstream in(dir_ + "/" + tag + ".json");
        nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        std::string found;
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& objects,
                                                                                   const std::string& path) {
            for (const auto& o : objects) {
                const std::string p = path + "/" + o.value("name", "");
                if (p == "/GameCanvas/HUD/TopBar/Lives/Heart/Count")
                    for (const auto& c : o["components"])
                        if (c.value("type", "") == "Text") found = c["fields"].value("text", "");
                if (o.contains("children")) walk(o["children"], p);
            }
        };
        if (state.contains("state")) walk(state["state"]["objects"], "");
        return found;
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(DuelLevel, WalkingInAndStrikingWins) {
    for (int seed : {0, 7}) {
        SCOPED_TRACE(seed);
        const std::string tag = "win" + std::to_string(seed);
        const std::string log = Run("Level_Duel_01_win.txt", 1800, tag, seed);
        EXPECT_EQ(yard_run::MissingInOrder(log, {"Change ai DuelEnemy state to: Combat",
                                                 "<color=#6AFF00>[DuelKnight] Execute strike: ",
                                                 "<color=magenta> Creature die DuelEnemy </color>", "Win", "GET GOLD",
                                                 "[GAMEPLAY] GAMESTATE state changet to GameOver"}),
                  "")
            << "missing, in order";
        EXPECT_EQ(Count(log, "Hero DIE!"), 0);
        EXPECT_EQ(Count(log, "GET GOLD"), 1);
        EXPECT_EQ(Count(log, "STUCK AND NULL STONE"), 0) << "the walking knight, hidden in the fight, is not stuck";
    }
    Run("Level_Duel_01_win.txt", 600, "mid-fight");
    KeepShot("mid-fight", "level_duel_01_mid_fight.png");
    Run("Level_Duel_01_win.txt", 1340, "at-gold");
    KeepShot("at-gold", "level_duel_01_knight_at_gold.png");
}

TEST_F(DuelLevel, AWinningKnightIsNotStuck) {
    // At the gold the knight stands still through the win delay: no stuck report.
    const std::string data = dir_ + "/data-l1";
    fs::create_directories(data);
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene Level_001 --input " + LORNFIELD_CONTENT_DIR +
                            "/../tests/e2e/levels/Level_001_win.txt --frames 1500 --data-dir " + data + " --log " + dir_ +
                            "/l1.log >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    EXPECT_EQ(Count(dir_ + "/l1.log", "GET GOLD"), 1);
    EXPECT_EQ(Count(dir_ + "/l1.log", "STUCK AND NULL STONE"), 0);
}

TEST_F(DuelLevel, OnlyBlockingLoses) {
    for (int seed : {0, 7}) {
        SCOPED_TRACE(seed);
        const std::string tag = "lose" + std::to_string(seed);
        const std::string log = Run("Level_Duel_01_lose.txt", 1500, tag, seed);
        EXPECT_EQ(yard_run::MissingInOrder(log, {"Change ai DuelEnemy state to: Combat", "DuelKnight block breaked",
                                                 "<color=magenta> Creature die DuelKnight </color>", "Die inert velocity",
                                                 "[GAMEPLAY] GAMESTATE state changet to GameOver"}),
                  "")
            << "missing, in order";
        EXPECT_EQ(Count(log, "Win"), 0);
        EXPECT_EQ(Count(log, "GET GOLD"), 0);
        EXPECT_EQ(Lives(tag), "5") << "the duel loss spends no life";
    }
    KeepShot("lose0", "level_duel_01_level_failed.png");  // the controls gone with the fight
    Run("Level_Duel_01_lose.txt", 480, "stunned");
    KeepShot("stunned", "level_duel_01_stunned_fighter.png");
}

}  // namespace
