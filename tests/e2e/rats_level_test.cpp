// The rats round played headless by the command line: the winning script closes the princess's
// explanation, then sweeps the finger across the cellar until the boss is sliced to death; the
// losing script only closes the explanation, so the boss walks to the bag and carries it off.
// Both outcomes hold under a second seed.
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

class RatsLevel : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lornfield-rats-XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
        else std::fprintf(stderr, "the runs' files are kept in %s\n", dir_.c_str());
    }
    // The two taps that close the princess's two explanation panels, then the script's own lines.
    static std::string Script(bool win) {
        std::string s = "60 down 270 373\n61 up 270 373\n120 down 270 373\n121 up 270 373\n";
        if (!win) return s;
        // From frame 1300 the finger sweeps back and forth across the cellar, at rat height and at
        // the boss's, until well after the boss came out.
        const int points[4][2] = {{520, 330}, {20, 250}, {520, 250}, {20, 330}};
        s += "1300 down 270 300\n";
        for (int i = 0; i < 175; ++i)
            s += std::to_string(1304 + 4 * i) + " move " + std::to_string(points[i % 4][0]) + " " +
                 std::to_string(points[i % 4][1]) + "\n";
        s += "2004 up 20 330\n";
        return s;
    }
    std::vector<std::string> Run(bool win, const std::string& seed, const std::string& tag) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        const std::string input = dir_ + "/" + tag + ".txt";
        std::ofstream(input) << Script(win);
        const std::string cmd = std::string(LORNFIELD_APP) + " --headless --scene Level_Rats_01 --frames 2300 --seed " +
                                seed + " --input " + input + " --data-dir " + data + " --log " + dir_ + "/" + tag +
                                ".log --screenshot " + dir_ + "/" + tag + ".png >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(dir_ + "/" + tag + ".log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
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
    std::string dir_;
};

TEST_F(RatsLevel, SlicingTheBossWinsAndLeavingItLosesUnderEitherSeed) {
    for (const char* seed : {"1", "27"}) {
        SCOPED_TRACE(seed);
        const std::vector<std::string> win = Run(true, seed, std::string("win") + seed);
        ExpectInOrder(win, {"<color=orange> ON BOSS DIE </color>", "Boss die", "Rats_Level_Win:Scene_Index_",
                            "WinPanel - Show", "Win the game", "Sofi saved, event done"});
        EXPECT_EQ(Count(win, "Take bag"), 0);
        EXPECT_EQ(Count(win, "state changet to GameOver"), 0);

        const std::vector<std::string> loss = Run(false, seed, std::string("loss") + seed);
        ExpectInOrder(loss, {"Take bag", "Rats_Level_Loose:", "RatsLosePanel - Show"});
        EXPECT_EQ(Count(loss, "Boss die"), 0);
        EXPECT_EQ(Count(loss, "Sofi saved"), 0);
        EXPECT_EQ(Count(loss, "state changet to GameOver"), 0);
    }
}

}  // namespace
