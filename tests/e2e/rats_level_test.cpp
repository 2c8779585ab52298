// The rats round played headless by the command line: the winning script closes the princess's
// explanation, then sweeps the finger across the cellar until the boss is sliced to death; the
// losing script only closes the explanation, so the boss walks to the bag and carries it off.
// Both outcomes hold under a second seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "yard_run.h"

namespace {

// The two taps that close the princess's two explanation panels, then, to win, from frame 1300 a
// finger sweeping back and forth across the cellar at rat height and at the boss's.
std::string Script(bool win) {
    std::string s = "60 down 270 373\n61 up 270 373\n120 down 270 373\n121 up 270 373\n";
    if (!win) return s;
    const int points[4][2] = {{520, 330}, {20, 250}, {520, 250}, {20, 330}};
    s += "1300 down 270 300\n";
    for (int i = 0; i < 175; ++i)
        s += std::to_string(1304 + 4 * i) + " move " + std::to_string(points[i % 4][0]) + " " +
             std::to_string(points[i % 4][1]) + "\n";
    return s + "2004 up 20 330\n";
}

int Count(const std::string& logFile, const std::string& fragment) {
    std::ifstream in(logFile);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

TEST(RatsLevel, SlicingTheBossWinsAndLeavingItLosesUnderEitherSeed) {
    const std::string scripts =
        (std::filesystem::temp_directory_path() / ("lornfield-rats-scripts-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(scripts);
    for (bool win : {true, false}) std::ofstream(scripts + (win ? "/win.txt" : "/loss.txt")) << Script(win);
    for (const char* seed : {"1", "27"}) {
        SCOPED_TRACE(seed);
        yard_run::Run won;
        yard_run::RunScene(won, "Level_Rats_01", scripts + "/win.txt", 2300, std::string("--seed ") + seed);
        ASSERT_EQ(won.status, 0);
        EXPECT_EQ(yard_run::MissingInOrder(won.log, {"<color=orange> ON BOSS DIE </color>", "Boss die",
                                                     "Rats_Level_Win:Scene_Index_", "WinPanel - Show", "Win the game",
                                                     "Sofi saved, event done"}),
                  "");
        EXPECT_EQ(Count(won.log, "Take bag"), 0);
        EXPECT_EQ(Count(won.log, "state changet to GameOver"), 0);

        yard_run::Run lost;
        yard_run::RunScene(lost, "Level_Rats_01", scripts + "/loss.txt", 2300, std::string("--seed ") + seed);
        ASSERT_EQ(lost.status, 0);
        EXPECT_EQ(yard_run::MissingInOrder(lost.log, {"Take bag", "Rats_Level_Loose:", "RatsLosePanel - Show"}), "");
        EXPECT_EQ(Count(lost.log, "Boss die"), 0);
        EXPECT_EQ(Count(lost.log, "Sofi saved"), 0);
        EXPECT_EQ(Count(lost.log, "state changet to GameOver"), 0);
    }
    // Mid-round: rats running and the boss countdown; kept under screenshots/.
    yard_run::Run mid;
    yard_run::RunScene(mid, "Level_Rats_01", scripts + "/loss.txt", 760);
    ASSERT_EQ(mid.status, 0);
    std::filesystem::create_directories("screenshots");
    std::filesystem::copy_file(mid.png, "screenshots/rats_mid_round.png", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(scripts);
}

}  // namespace
