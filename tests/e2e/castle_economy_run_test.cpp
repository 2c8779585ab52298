// The castle hub opened headless on a fresh data folder: its floors with their upgrade buttons and
// timer bars, the daily chest, and the boost panels that the HUD's boost buttons open and close,
// each press logged once and no error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"
#include "state_file.h"

namespace {

namespace fs = std::filesystem;
using state_file::ActiveAt;
using state_file::Find;

class CastleEconomyRun : public RunFolderTest {
protected:
    CastleEconomyRun() : RunFolderTest("lornfield-castle-economy") {}
    // One run of the castle on its own fresh folder; the log's lines, the state in `state_`.
    std::vector<std::string> Open(const std::string& tag, const std::string& script, int frames) {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ + "/" + tag + ".txt") << script;
            input = " --input " + dir_ + "/" + tag + ".txt";
        }
        const auto log = RunLogged(" --data-dir " + dir_ + "/" + tag + "-data --scene Castle --utc \"2026-03-10 12:00:00\" --frames " +
                                       std::to_string(frames) + input + " --state " + dir_ + "/" + tag + ".json",
                                   tag);
        state_ = state_file::Read(dir_ + "/" + tag + ".json");
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/castle_hub_economy_" + tag + ".png", fs::copy_options::overwrite_existing);
        return log;
    }
    static std::string Tap(int frame, int x, int y) {
        return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 2) + " up " +
               std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    nlohmann::json state_;
};

// Screen places (540 x 960, from the foot): the HUD's boost buttons along the right edge, the open
// boost panel's close button below the panel.
constexpr int kBoostX = 495;
const int kBoostY[] = {210, 285, 360};
constexpr int kCloseX = 270, kCloseY = 395;
const char* const kPanels[] = {"DoubleBoostPanel", "TimeBoostPanel", "WarpPanel"};

TEST_F(CastleEconomyRun, AFreshCastleShowsItsFloorsAndTheDailyChest) {
    const auto log = Open("fresh", "", 60);
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "[CORE] CastleUpgradeController.Init"), 1);
    ASSERT_FALSE(state_.is_discarded());
    for (int i = 0; i < 4; ++i) {
        const std::string hall = "Hall" + std::to_string(i);
        SCOPED_TRACE(hall);
        // The hall's first look shows, its later ones and its scaffold wait.
        EXPECT_TRUE(ActiveAt(state_, {hall, "Wall"}));
        EXPECT_FALSE(ActiveAt(state_, {hall, "Wall1"}));
        EXPECT_FALSE(ActiveAt(state_, {hall, "Cover"}));
        EXPECT_NE(Find(state_, {"HallButtons", hall, "Upgrade"}), nullptr);
        EXPECT_NE(Find(state_, {"HallButtons", hall, "TimerBar"}), nullptr);
        EXPECT_NE(Find(state_, {"HallButtons", hall, "Boost"}), nullptr);
    }
    // The daily chest stands in the knight's hall, put away until the first creature comes.
    ASSERT_NE(Find(state_, {"DailyChest", "Bubble"}), nullptr);
    EXPECT_FALSE(ActiveAt(state_, {"DailyChest"}));
    for (const char* panel : kPanels) EXPECT_FALSE(ActiveAt(state_, {"BoostPanels", panel})) << panel;
    EXPECT_FALSE(ActiveAt(state_, {"DailyRewardPanel"}));
}

TEST_F(CastleEconomyRun, EachBoostButtonOpensItsPanelAndItsCloseButtonClosesIt) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kPanels[k]);
        const std::string tag = std::string("open_") + kPanels[k];
        const auto opened = Open(tag, Tap(40, kBoostX, kBoostY[k]), 80);
        EXPECT_EQ(Count(opened, "[error]"), 0);
        EXPECT_EQ(Count(opened, std::string(kPanels[k]) + " - Show"), 1);
        EXPECT_TRUE(ActiveAt(state_, {"BoostPanels", kPanels[k]}));
        for (int other = 0; other < 3; ++other) {
            if (other != k) {
                EXPECT_FALSE(ActiveAt(state_, {"BoostPanels", kPanels[other]}));
            }
        }

        const auto closed = Open(std::string("closed_") + kPanels[k], Tap(40, kBoostX, kBoostY[k]) + Tap(70, kCloseX, kCloseY), 100);
        EXPECT_EQ(Count(closed, "[error]"), 0);
        EXPECT_EQ(Count(closed, std::string(kPanels[k]) + " - Hide"), 1);
        EXPECT_FALSE(ActiveAt(state_, {"BoostPanels", kPanels[k]}));
    }
}

}  // namespace
