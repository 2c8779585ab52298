// The castle yard played headless from the command line on one data folder: the first run presses
// floor 1's upgrade; a second run two hours later catches the time away up, ends the upgrade and
// shows the floor's next level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_folder.h"

namespace {

class CastleYardRun : public RunFolderTest {
protected:
    CastleYardRun() : RunFolderTest("lornfield-castle") {}
    // Whether the object at `path` (names from a scene root down) is active in a --state file.
    static bool ActiveAt(const nlohmann::json& node, const std::vector<std::string>& path, size_t at = 0) {
        if (node.is_array()) {
            for (const auto& n : node)
                if (n.is_object() && n.value("name", "") == path[at])
                    return at + 1 == path.size() ? n.value("active", false) : ActiveAt(n["children"], path, at + 1);
            for (const auto& n : node)
                if (ActiveAt(n, path, at)) return true;
            return false;
        }
        if (node.is_object())
            for (const auto& [k, v] : node.items())
                if ((v.is_array() || v.is_object()) && ActiveAt(v, path, at)) return true;
        return false;
    }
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
    std::ifstream in(dir_ + "/second.json");
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_TRUE(ActiveAt(state, {"Castle", "Floor1", "Level1"}));
    EXPECT_FALSE(ActiveAt(state, {"Castle", "Floor1", "Level0"}));
    EXPECT_FALSE(ActiveAt(state, {"Castle", "Floor1", "Cover"}));
}

}  // namespace
