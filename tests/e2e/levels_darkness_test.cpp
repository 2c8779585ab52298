// The last two levels of the standard run in the level table, and what their runs show beyond it.
// The darkness level: its win stops the darkness with no life spent; left alone in the pit the
// knight is taken by the hand 26 s after the play begins, which spends one life, and the loss
// follows about 3.75 s later, with the result screen's ghost tunnel. The flask level: the flask
// controls prepare, a water bottle thrown into the lava pit makes the rocks the knight walks over.
// Screenshots of the greyed darkness, the hand holding the knight, the ghost tunnel, a bottle at
// the top of its bow and the rocks in the pit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_table.h"
#include "run_folder.h"
#include "store_file.h"

namespace {
namespace fs = std::filesystem;

const std::string kClick = "Click", kPull = " DOOR MOTION TRUE", kThrow = "Start throw action";
const std::string kDarknessStops = "Game over, darkness does not work now";

[[maybe_unused]] const bool kRows = level_table::Add({
    // The stone into the pit, then the gate; the gate alone leaves the knight to the darkness.
    {"Level_022", 1200, 2000, {kClick, kPull, kClick, kPull}},
    // Water into the lava pit, then the gate; a lava bottle there is the wrong move.
    {"Level_023", 1500, 1300, {kThrow, "Lava in WaterOrAcid", kClick, kPull}, kThrow},
});

class DarknessLevels : public RunFolderTest {
protected:
    DarknessLevels() : RunFolderTest("lornfield-darkness-levels") {}
    // One headless run of `frames` frames on a fresh data folder named `tag`; its log lines. The
    // last frame is kept as <tag>.png.
    // The game state at the end is kept as <tag>.json.
    std::vector<std::string> Run(const std::string& scene, const std::string& script, int frames, const std::string& tag,
                                 int seed = 1) {
        const std::string data = dir_ + "/data-" + tag;
        fs::create_directories(data);
        return RunLogged("--scene " + scene + " --input " + std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" +
                             script + ".txt --frames " + std::to_string(frames) + " --seed " + std::to_string(seed) +
                             " --data-dir " + data + " --state " + dir_ + "/" + tag + ".json",
                         tag);
    }
    nlohmann::json State(const std::string& tag) const {
        std::ifstream in(dir_ + "/" + tag + ".json");
        auto doc = nlohmann::json::parse(in, nullptr, false);
        return doc.is_object() && doc.contains("state") ? doc["state"] : nlohmann::json();
    }
    // The fields of the first component of `type` on an object named `object` in a saved state.
    static nlohmann::json Fields(const nlohmann::json& node, const std::string& object, const std::string& type) {
        if (node.is_array()) {
            for (const auto& n : node)
                if (auto f = Fields(n, object, type); !f.is_null()) return f;
        } else if (node.is_object()) {
            if (node.value("name", "") == object && node.contains("components"))
                for (const auto& c : node["components"])
                    if (c.value("type", "") == type && c.contains("fields")) return c["fields"];
            for (const char* list : {"objects", "children"})
                if (node.contains(list))
                    if (auto f = Fields(node[list], object, type); !f.is_null()) return f;
        }
        return nullptr;
    }
    // The life count of the saved game ("lf").
    int SavedLives(const std::string& tag) const {
        auto record = nlohmann::json::parse(testing_support::ReadStoreFile(dir_ + "/data-" + tag, "saveGame"), nullptr, false);
        if (!record.is_object() || !record.contains("lf") || !record["lf"].is_string()) return -1;
        return std::atoi(record["lf"].get<std::string>().c_str());
    }
    static size_t IndexOf(const std::vector<std::string>& log, const std::string& line, size_t from = 0) {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i] == line) return i;
        return log.size();
    }
    void Keep(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(DarknessLevels, TheWinStopsTheDarknessBeforeItSpendsALife) {
    for (int seed : {1, 20261226}) {
        const std::string tag = "win-" + std::to_string(seed);
        const auto log = Run("Level_022", "Level_022_win", 1200, tag, seed);
        const size_t win = IndexOf(log, "Win");
        ASSERT_LT(win, log.size()) << tag;
        size_t over = win;
        while (over < log.size() && log[over].find("state changet to GameOver") == std::string::npos) ++over;
        ASSERT_LT(over, log.size()) << tag << ": the win's game over";
        EXPECT_LT(IndexOf(log, kDarknessStops, over), log.size()) << tag << ": the darkness is told of the game over";
        EXPECT_EQ(Count(log, kDarknessStops), 1) << tag;
        EXPECT_EQ(Count(log, "LosePanel - Show"), 0) << tag;
        // No life is spent: the count is the one saved before the darkness could reach the knight.
        Run("Level_022", "Level_022_lose", 600, tag + "-early", seed);
        EXPECT_EQ(SavedLives(tag), SavedLives(tag + "-early")) << tag;
        EXPECT_GT(SavedLives(tag), 0) << tag;
    }
}

// The play begins with the level (no objective panel holds it): at 60 frames a second, the hand
// reaches the knight at frame 1560 and the grab spends the life 0.3 s later; the loss comes 3.75 s
// after the reach, at about frame 1785.
TEST_F(DarknessLevels, TheHandTakesTheKnightAtTwentySixSecondsAndTheLossFollows) {
    const struct {
        int frames;
        int livesSpent;
        bool over;
    } cases[] = {
        {1555, 0, false},  // just before the reach
        {1620, 1, false},  // the hand holds him: the life is spent, the level not yet lost
        {1770, 1, false},
        {1810, 1, true},
    };
    Run("Level_022", "Level_022_lose", 600, "before");
    const int start = SavedLives("before");
    ASSERT_GT(start, 1);
    for (const auto& c : cases) {
        const std::string tag = "lose-" + std::to_string(c.frames);
        const auto log = Run("Level_022", "Level_022_lose", c.frames, tag);
        EXPECT_EQ(SavedLives(tag), start - c.livesSpent) << tag;
        EXPECT_EQ(Count(log, "[GAMEPLAY] GAMESTATE state changet to GameOver") > 0, c.over) << tag;
        EXPECT_EQ(Count(log, kDarknessStops), c.over ? 1 : 0) << tag;
        EXPECT_EQ(Count(log, "Hero DIE!"), 0) << tag << ": the hand, not a death, ends the level";
    }
}

// The result screen's light tunnel: the hand's loss is a death, so the tunnel and the bubble take
// the ghost places; a win places the win tunnel and leaves the loss's off screen.
TEST_F(DarknessLevels, TheHandsLossPlacesTheGhostTunnel) {
    Run("Level_022", "Level_022_lose", 1900, "ghost");
    const auto lost = State("ghost");
    const auto tunnel = Fields(lost, "LightTunnel", "LightTunnelActivator");
    ASSERT_TRUE(tunnel.is_object());
    EXPECT_EQ(Fields(lost, "LooseTunnel", "RectTransform")["anchoredPosition"], tunnel["tunnelOffsetGhost"]);
    EXPECT_EQ(Fields(lost, "BigBubble", "RectTransform")["anchoredPosition"], tunnel["bubbleOffsetGhost"]);
    EXPECT_NE(tunnel["tunnelOffsetGhost"], tunnel["tunnelOffset"]);

    Run("Level_022", "Level_022_win", 1200, "won");
    const auto won = State("won");
    EXPECT_EQ(Fields(won, "WinTunnel", "RectTransform")["anchoredPosition"], tunnel["tunnelOffsetWin"]);
    EXPECT_NE(Fields(won, "LooseTunnel", "RectTransform")["anchoredPosition"], tunnel["tunnelOffsetGhost"]);
}

TEST_F(DarknessLevels, TheWaterBottleMakesTheRocksTheKnightWalksOver) {
    const auto log = Run("Level_023", "Level_023_win", 1500, "flask");
    const size_t init = IndexOf(log, "Init flasks");
    const size_t thrown = IndexOf(log, kThrow, init);
    const size_t rocks = IndexOf(log, "Lava in WaterOrAcid", thrown);
    const size_t win = IndexOf(log, "Win", rocks);
    EXPECT_LT(init, thrown);
    EXPECT_LT(thrown, rocks);
    EXPECT_LT(rocks, win);
    EXPECT_LT(win, log.size());
    EXPECT_EQ(Count(log, "Not have flask in list"), 0);
    EXPECT_EQ(Count(log, "Hero DIE!"), 0);
}

TEST_F(DarknessLevels, Screenshots) {
    const struct {
        const char* scene;
        const char* script;
        int frames;
        const char* shot;
    } cases[] = {
        {"Level_022", "Level_022_lose", 840, "Level_022_darkness_14s.png"},
        {"Level_022", "Level_022_lose", 1584, "Level_022_hand_holds_knight.png"},
        {"Level_022", "Level_022_lose", 2000, "Level_022_ghost_tunnel.png"},
        {"Level_023", "Level_023_win", 376, "Level_023_bottle_top_of_bow.png"},
        {"Level_023", "Level_023_win", 700, "Level_023_rocks_in_pit.png"},
    };
    for (const auto& c : cases) {
        const std::string tag = std::string("shot-") + std::to_string(c.frames) + c.scene;
        Run(c.scene, c.script, c.frames, tag);
        Keep(tag, c.shot);
        EXPECT_TRUE(fs::exists(std::string("screenshots/") + c.shot)) << c.shot;
    }
}

}  // namespace
