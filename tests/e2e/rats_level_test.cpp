// The rats round played headless by the command line: the winning script closes the princess's
// explanation, then sweeps the finger across the cellar until the boss is sliced to death; the
// losing script only closes the explanation, so the boss walks to the bag and carries it off.
// Both outcomes hold under a second seed; the saved game and the result screen show what each
// changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "store_file.h"
#include "yard_run.h"

namespace {

// The round's scripts: both close the princess's two explanation panels; to win, from frame 1300 a
// finger sweeps back and forth across the cellar at rat height and at the boss's.
std::string Script(bool win) {
    return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/Level_Rats_01_" + (win ? "win" : "lose") + ".txt";
}

int Count(const std::string& logFile, const std::string& fragment) {
    std::ifstream in(logFile);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

// What the round changes in the saved game: the lives ("lf"), the rats record's completed levels
// (the "lM" entry of level type 2) and the princess's reward ("sR").
struct Saved {
    int lives = -1, ratsCompleted = -1, sofiaReward = -1;
    bool operator==(const Saved&) const = default;
};

Saved ReadSaved(const std::string& dataDir) {
    Saved s;
    const auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dataDir, "saveGame"), nullptr, false);
    if (!record.is_object()) return s;
    if (record.contains("lf") && record["lf"].is_string()) s.lives = std::stoi(record["lf"].get<std::string>());
    s.sofiaReward = record.value("sR", -1);
    for (const auto& text : record.value("lM", nlohmann::json::array())) {
        const auto level = nlohmann::json::parse(text.get<std::string>(), nullptr, false);
        if (level.is_object() && level.value("lT", -1) == 2) s.ratsCompleted = level.value("lC", -1);
    }
    return s;
}

// The text of the first Text component on an object named `object` in a saved game state.
std::string TextOf(const nlohmann::json& node, const std::string& object) {
    if (node.is_array()) {
        for (const auto& n : node)
            if (auto t = TextOf(n, object); !t.empty()) return t;
    } else if (node.is_object()) {
        if (node.value("name", "") == object)
            for (const auto& c : node.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "Text") return c["fields"].value("text", "");
        for (const char* list : {"objects", "children"})
            if (node.contains(list))
                if (auto t = TextOf(node[list], object); !t.empty()) return t;
    }
    return "";
}

// The build index of a scene, from the build list.
int BuildIndex(const std::string& scene) {
    std::ifstream in(std::string(LORNFIELD_CONTENT_DIR) + "/scenes/build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    const auto& scenes = build["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == "scenes/" + scene + ".json") return static_cast<int>(i);
    return -1;
}

TEST(RatsLevel, SlicingTheBossWinsAndLeavingItLosesUnderEitherSeed) {
    const std::string states =
        (std::filesystem::temp_directory_path() / ("lornfield-rats-states-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(states);
    const std::string winLine = "Rats_Level_Win:Scene_Index_" + std::to_string(BuildIndex("Level_Rats_01")) + ":";
    ASSERT_NE(winLine, "Rats_Level_Win:Scene_Index_-1:");
    for (const char* seed : {"1", "27"}) {
        SCOPED_TRACE(seed);
        // The saved game as the round begins, before it is decided.
        yard_run::Run start;
        yard_run::RunScene(start, "Level_Rats_01", Script(false), 300, std::string("--seed ") + seed);
        const Saved before = ReadSaved(start.dir);
        ASSERT_GT(before.lives, 0);

        yard_run::Run won;
        const std::string wonState = states + "/won-" + seed + ".json";
        yard_run::RunScene(won, "Level_Rats_01", Script(true), 2300,
                           std::string("--seed ") + seed + " --state " + wonState);
        ASSERT_EQ(won.status, 0);
        EXPECT_EQ(yard_run::MissingInOrder(won.log, {"<color=orange> ON BOSS DIE </color>", "Boss die", winLine,
                                                     "WinPanel - Show", "Win the game", "Sofi saved, event done"}),
                  "");
        EXPECT_EQ(Count(won.log, "Take bag"), 0);
        EXPECT_EQ(Count(won.log, "state changet to GameOver"), 0);
        // One rats level completed, no life spent, the bag's coins kept as the princess's reward and
        // shown on the result screen times 5.
        const Saved afterWin = ReadSaved(won.dir);
        EXPECT_EQ(afterWin.lives, before.lives);
        EXPECT_EQ(afterWin.ratsCompleted, before.ratsCompleted + 1);
        EXPECT_GT(afterWin.sofiaReward, before.sofiaReward);
        std::ifstream stateIn(wonState);
        const auto state = nlohmann::json::parse(stateIn, nullptr, false);
        ASSERT_TRUE(state.is_object());
        EXPECT_EQ(TextOf(state["state"], "RewardAmount"), std::to_string((afterWin.sofiaReward - before.sofiaReward) * 5));

        yard_run::Run lost;
        yard_run::RunScene(lost, "Level_Rats_01", Script(false), 2300, std::string("--seed ") + seed);
        ASSERT_EQ(lost.status, 0);
        EXPECT_EQ(yard_run::MissingInOrder(lost.log, {"Take bag", "Rats_Level_Loose:", "RatsLosePanel - Show"}), "");
        EXPECT_EQ(Count(lost.log, "Boss die"), 0);
        EXPECT_EQ(Count(lost.log, "Sofi saved"), 0);
        EXPECT_EQ(Count(lost.log, "state changet to GameOver"), 0);
        EXPECT_TRUE(ReadSaved(lost.dir) == before) << "lives, completions and the princess's reward unchanged";
    }
    // Kept under screenshots/: mid-round (rats running, the trail and the boss countdown), the bag
    // bursting as the boss dies, and the boss making off with the bag.
    const struct {
        bool win;
        int frames;
        const char* shot;
    } shots[] = {
        {false, 760, "rats_mid_round.png"},
        {true, 1851, "rats_bag_bursting.png"},
        {false, 1578, "rats_boss_leaves_with_bag.png"},
    };
    std::filesystem::create_directories("screenshots");
    for (const auto& s : shots) {
        yard_run::Run run;
        yard_run::RunScene(run, "Level_Rats_01", Script(s.win), s.frames, "--seed 1");
        ASSERT_EQ(run.status, 0) << s.shot;
        std::filesystem::copy_file(run.png, std::string("screenshots/") + s.shot,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(states);
}

}  // namespace
