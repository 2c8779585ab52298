// The castle yard played headless from the command line on one data folder: the first run presses
// floor 1's upgrade; a second run two hours later catches the time away up, ends the upgrade and
// shows the floor's next level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"
#include "state_file.h"

namespace {

class CastleYardRun : public RunFolderTest {
protected:
    CastleYardRun() : RunFolderTest("lornfield-castle") {}
};

TEST_F(CastleYardRun, AnUpgradeStartedInOneRunEndsInTheNextTwoHoursLater) {
    const std::string input = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/meta/castle_yard_upgrade.input";
    const std::string data = " --data-dir " + dir_ + "/data --scene CastleYard";
    const auto first = RunLogged(data + " --utc \"2026-03-10 12:00:00\" --input " + input + " --frames 90", "first");
    EXPECT_EQ(Count(first, "Start upgrade floor 1, estimate time:1800"), 1);
    EXPECT_EQ(Count(first, "Upgrade done for:"), 0);
    const auto second =
        RunLogged(data + " --utc \"2026-03-10 14:00:10\" --frames 30 --state " + dir_ + "/second.json", "second");
    EXPECT_EQ(Count(second, "Upgrade offline time for:"), 1);
    EXPECT_EQ(Count(second, "Upgrade done for:1 upgradeIndex: 0"), 1);
    EXPECT_EQ(Count(second, "[error]"), 0);
    const nlohmann::json state = state_file::Read(dir_ + "/second.json");
    ASSERT_FALSE(state.is_discarded());
    EXPECT_TRUE(state_file::ActiveAt(state, {"Castle", "Floor1", "Level1"}));
    EXPECT_FALSE(state_file::ActiveAt(state, {"Castle", "Floor1", "Level0"}));
    EXPECT_FALSE(state_file::ActiveAt(state, {"Castle", "Floor1", "Cover"}));
}

}  // namespace
