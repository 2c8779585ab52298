// The liquid puzzle levels in the level table, and what their runs show beyond it: the torch level's
// burning oil kills the strong enemy before the gate opens; a screenshot while the oil burns; with
// --dev, F7 draws the liquids as spheres and F8 brings the surface back; screenshots of the rock and
// oil levels' reactions, of the acid level's rocks and of the gas level's cloud.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_table.h"
#include "run_folder.h"

namespace {
namespace fs = std::filesystem;

const std::string kClick = "Click", kPull = " DOOR MOTION TRUE";
const std::string kLavaMet = "Lava in WaterOrAcid", kWaterMet = "WaterOrAcid in Lava";

[[maybe_unused]] const bool kRows = level_table::Add({
    // The water onto the lava, whose rocks press the plate that slides the bridge; then the gate.
    {"Level_016", 1500, 1200, {kClick, kPull, kLavaMet, kWaterMet, kClick, kPull}},
    // The acid onto the lava; the basin's floor drops the rocks on the strong enemy; then the gate.
    {"Level_017", 1800, 2000, {kClick, kPull, kLavaMet, kWaterMet, kClick, kPull, kClick, kPull}},
    // The same with oil beside the water; the wrong move burns the oil and the lava with it.
    {"Level_018", 1500, 1300, {kClick, kPull, kLavaMet, kWaterMet, kClick, kPull}, "Oil With Lava"},
    // The acid level with water over the acid; the wrong move dissolves the acid in the water.
    {"Level_019", 1800, 2000, {kClick, kPull, kLavaMet, kWaterMet, kClick, kPull, kClick, kPull},
     "Water or acid in water in oil"},
    {"Level_020", 1800, 1200, {kClick, kPull, kClick, kPull}},  // the oil, then the gate
});

class LiquidLevels : public RunFolderTest {
protected:
    LiquidLevels() : RunFolderTest("lornfield-liquid-levels") {}
    // One headless run of `frames` frames; its log lines. The last frame is kept as <tag>.png.
    std::vector<std::string> Run(const std::string& scene, const std::string& input, int frames, const std::string& tag,
                                 bool dev = false) {
        return RunLogged("--scene " + scene + " --input " + input + " --frames " + std::to_string(frames) +
                             " --seed 1 --data-dir " + dir_ + "/data-" + tag + (dev ? " --dev" : ""),
                         tag);
    }
    static std::string Script(const std::string& name) {
        return std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/" + name + ".txt";
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name + ".txt";
        std::ofstream(path) << text;
        return path;
    }
    void Keep(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(LiquidLevels, TorchLevelBurnsTheEnemyWithTheOilThenTheKnightWins) {
    const auto win = Run("Level_020", Script("Level_020_win"), 1800, "win");
    ASSERT_FALSE(win.empty());
    size_t burnt = win.size(), won = win.size();
    for (size_t i = 0; i < win.size(); ++i) {
        if (burnt == win.size() && win[i].find("[Oil] damage to EnemyStrong") != std::string::npos) burnt = i;
        if (won == win.size() && win[i] == "Win") won = i;
    }
    EXPECT_LT(burnt, won);
    EXPECT_LT(won, win.size());
    EXPECT_GE(Count(win, "GameOver"), 1);
    EXPECT_EQ(Count(win, "Hero DIE!"), 0);

    // The wrong move: the gold melts in the lava; nobody dies, the level is lost.
    const auto lose = Run("Level_020", Script("Level_020_lose"), 1200, "lose");
    EXPECT_EQ(Count(lose, "Hero DIE!"), 0);
    EXPECT_EQ(Count(lose, "LosePanel - Show"), 1);
}

TEST_F(LiquidLevels, ScreenshotsWhileTheOilBurnsAndOfSpheresAndSurface) {
    Run("Level_020", Script("Level_020_win"), 420, "burning");
    Keep("burning", "Level_020_oil_burning.png");
    // The oil pin's pull of the winning script.
    const std::string pull = "330 down 424 451\n332 move 438 451\n334 move 452 451\n336 move 467 451\n"
                             "338 move 481 451\n340 up 481 451\n";
    Run("Level_020", Write("spheres", pull + "400 key F7\n"), 420, "spheres", true);
    Keep("spheres", "Level_020_spheres.png");
    Run("Level_020", Write("surface", pull + "400 key F7\n410 key F8\n"), 430, "surface", true);
    Keep("surface", "Level_020_surface.png");
    EXPECT_TRUE(fs::exists("screenshots/Level_020_spheres.png"));
}

// About two seconds into each reaction: the rocks and vapour over the lava, the oil burning on it,
// the gas cloud left by the acid and the water (whose test logs once per meeting pair).
TEST_F(LiquidLevels, ScreenshotsTwoSecondsIntoTheReactions) {
    const struct {
        const char* scene;
        const char* script;
        const char* reaction;
        const char* shot;
        bool once;
        int frames;
    } cases[] = {
        {"Level_016", "Level_016_win", "Lava in WaterOrAcid", "Level_016_rocks.png", true, 500},
        {"Level_017", "Level_017_win", "Lava in WaterOrAcid", "Level_017_rocks.png", true, 500},
        // The oil waits on the water until the water's pin goes (frame 700).
        {"Level_018", "Level_018_lose", "Oil With Lava", "Level_018_oil_fire.png", true, 900},
        {"Level_019", "Level_019_lose", "Water or acid in water in oil", "Level_019_gas_cloud.png", false, 500},
    };
    for (const auto& c : cases) {
        const auto log = Run(c.scene, Script(c.script), c.frames, c.scene);
        if (c.once) EXPECT_EQ(Count(log, c.reaction), 1) << c.scene;
        else EXPECT_GE(Count(log, c.reaction), 1) << c.scene;
        Keep(c.scene, c.shot);
        EXPECT_TRUE(fs::exists(std::string("screenshots/") + c.shot));
    }
}

}  // namespace
