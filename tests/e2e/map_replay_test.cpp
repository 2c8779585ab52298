// Replays of the world map from a fresh data folder: a walk to the nearest castle and its first
// level entered on arrival; and a run paid with energy, the game quit half-way and the map opened
// again, where the run goes on from the stored progress.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_folder.h"
#include "store_file.h"

namespace {

// Logical screen pixels, origin bottom-left: the nearest castle (Castle_1) on the map, the castle
// panel's Walk and Run buttons, and the bottom Enter button. At --dt 0.25 the walk takes about
// 3400 frames and the run 34.
const char* kWalkAndEnter = R"(20 down 99 675
21 up 99 675
40 down 170 345
41 up 170 345
3500 down 270 80
3501 up 270 80
)";
const char* kRunAndQuit = R"(20 down 99 675
21 up 99 675
40 down 370 345
41 up 370 345
52 quit
)";

class MapReplay : public RunFolderTest {
protected:
    MapReplay() : RunFolderTest("lornfield-map-replay") {}
    std::vector<std::string> Run(const std::string& script, int frames, const std::string& tag, const std::string& data) {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ + "/" + tag + ".txt") << script;
            input = " --input " + dir_ + "/" + tag + ".txt";
        }
        return RunLogged("--scene Map --dt 0.25" + input + " --frames " + std::to_string(frames) + " --data-dir " + dir_ + "/" + data, tag);
    }
    // The position of the first line holding `fragment` at or after `from`; -1 when none.
    static int Find(const std::vector<std::string>& log, const std::string& fragment, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < log.size(); ++i)
            if (log[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MapReplay, WalkToTheNearestCastleAndEnterItsFirstLevel) {
    const auto log = Run(kWalkAndEnter, 3700, "walk", "walk-data");
    int at = 0;
    for (const char* line : {"Click on point: Castle_1", "<color=#54f05e>[DONE] Path to [Castle_1]",
                             "Play current location: Level_001", "----LoadLevel 5 from map location"}) {
        at = Find(log, line, at);
        EXPECT_GE(at, 0) << line;
        if (at < 0) break;
    }
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_GE(Count(log, "Level_001"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/walk.png"));
}

TEST_F(MapReplay, RunQuitHalfWayAndResumeRunning) {
    const auto first = Run(kRunAndQuit, 200, "run", "run-data");
    const int ran = Find(first, "Run to path by energy: ");
    ASSERT_GE(ran, 0);
    const int cost = std::stoi(first[static_cast<size_t>(ran)].substr(first[static_cast<size_t>(ran)].find(": ") + 2));
    EXPECT_GT(cost, 0);
    const std::string data = dir_ + "/run-data";
    EXPECT_EQ(testing_support::ReadStoreFile(data, "EnergyCount"), std::to_string(100 - cost));
    EXPECT_EQ(testing_support::ReadStoreFile(data, "KnightPathMultiply"), "100");
    const float stored = std::stof(testing_support::ReadStoreFile(data, "progress"));
    EXPECT_GT(stored, 0.1f);
    EXPECT_LT(stored, 0.9f);

    const auto second = Run("", 2, "resume", "run-data");
    EXPECT_GE(Find(second, "Continue destenation from saves: (-2.50, 0.00, -5.00) pointID: 2"), 0);
    EXPECT_EQ(Count(second, "Run to path by energy"), 0);
    EXPECT_EQ(testing_support::ReadStoreFile(data, "KnightPathMultiply"), "100") << "still running";
    EXPECT_EQ(testing_support::ReadStoreFile(data, "EnergyCount"), std::to_string(100 - cost)) << "nothing paid again";
    const float after = std::stof(testing_support::ReadStoreFile(data, "progress"));
    EXPECT_GT(after, stored);
    EXPECT_LT(after, stored + 0.2f);
    EXPECT_EQ(Count(first, "[error]") + Count(second, "[error]"), 0);
}

}  // namespace
