// The first two levels played headless by the command line, as a player who does nothing sees them:
// in Level_001 the knight walks out after 2 s of player input, over the ramp and the step to the gold
// pile, and takes it; in Level_002 a skeleton guards the gold: the knight fights it, walks on once
// it is dead and takes the gold. The logs show each stage in order; a screenshot taken while the
// knight stands at the gold shows him there (kept under screenshots/).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class Levels : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lornfield-levels-XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
        else std::fprintf(stderr, "the runs' files are kept in %s\n", dir_.c_str());
    }
    // One run of the scene for `frames` frames on a fresh data folder; its log lines.
    std::vector<std::string> Run(const std::string& scene, int frames, const std::string& tag) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene " + scene + " --frames " +
                                std::to_string(frames) + " --data-dir " + data + " --log " + dir_ + "/" + tag +
                                ".log --screenshot " + dir_ + "/" + tag + ".png >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(dir_ + "/" + tag + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Each fragment found after the previous one.
    static void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& fragments) {
        size_t at = 0;
        for (const std::string& f : fragments) {
            while (at < log.size() && log[at].find(f) == std::string::npos) ++at;
            EXPECT_LT(at, log.size()) << "not found in order: " << f;
            if (at == log.size()) return;
            ++at;
        }
    }
    static int Count(const std::vector<std::string>& log, const std::string& f) {
        int n = 0;
        for (const std::string& l : log) n += l.find(f) != std::string::npos;
        return n;
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
    std::string dir_;
};

TEST_F(Levels, TheKnightWalksOverTheRampAndTheStepToTheGold) {
    const auto log = Run("Level_001", 1200, "walk");
    ExpectInOrder(log, {"Next point for knight: Ramp top", "<color=green> Point Ramp top passed", "Next point for knight: Step",
                        "<color=green> Point Step passed", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"});
    EXPECT_EQ(Count(log, "GET GOLD"), 1);
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
    // 350 frames: he stands at the pile, which is not yet collected.
    Run("Level_001", 350, "walk-at-gold");
    KeepShot("walk-at-gold", "level_001_knight_at_gold.png");
}

TEST_F(Levels, TheKnightFightsTheSkeletonThenTakesTheGold) {
    const auto log = Run("Level_002", 1200, "fight");
    ExpectInOrder(log, {"Phase state changet to WaithHeroCombat", "Enemy recive damage: 15", "<color=magenta> Creature die Enemy",
                        "Phase state changet to HeroMovement", "Next point for knight: ", "Win", "GET GOLD",
                        "[GAMEPLAY] GAMESTATE state changet to GameOver", "On game over"});
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
    Run("Level_002", 430, "fight-at-gold");
    KeepShot("fight-at-gold", "level_002_knight_at_gold.png");
}

}  // namespace
