// The castle hub in the game's loop, headless by the command line: on a data folder whose progress
// the game itself saved with fifteen standard levels completed (the castle open), the logo leads to
// the castle and its play button to the next standard level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "in_process_run.h"
#include "run_folder.h"

namespace {

namespace fs = std::filesystem;

class CastleLoop : public RunFolderTest {
protected:
    CastleLoop() : RunFolderTest("lornfield-castle") {}
    // The game's own progress: booted in this process, fifteen standard levels marked complete and
    // the game saved, into <dir>/data.
    void SeedFifteenLevels() {
        bool saved = false;
        const int rc = in_process::Run("Boot", 200, dir_, [&] {
            if (saved || engine::Time::frameCount < 150) return;
            LevelsManager::LevelsStruct* standard = LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART);
            if (!standard) return;
            standard->levelsComplete = 15;
            SaveLoad::Save();
            saved = true;
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(saved);
    }
    std::vector<std::string> RunFromBoot(int frames, const std::string& script, const std::string& tag) {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ + "/" + tag + ".txt") << script;
            input = " --input " + dir_ + "/" + tag + ".txt";
        }
        // Every run starts from the seeded progress, not from what an earlier run left.
        const std::string data = dir_ + "/" + tag + "-data";
        fs::remove_all(data);
        fs::copy(dir_ + "/data", data, fs::copy_options::recursive);
        return RunLogged("--data-dir " + data + " --frames " + std::to_string(frames) + input, tag);
    }
    static long IndexOf(const std::vector<std::string>& lines, const std::string& fragment, long from = 0) {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    // The frame at which `scene` becomes the active scene in an in-process run from the boot scene
    // with `script`; -1 when it never does.
    int FrameSceneStarts(const std::string& scene, const std::string& script, int frames) {
        std::ofstream(dir_ + "/probe.txt") << script;
        engine::AppOptions options;
        options.headless = true;
        options.frames = frames;
        options.seed = 1;
        options.dataDir = dir_ + "/probe-data";
        options.logFile = dir_ + "/probe.log";
        options.inputFile = dir_ + "/probe.txt";
        fs::remove_all(options.dataDir);
        fs::copy(dir_ + "/data", options.dataDir, fs::copy_options::recursive);
        int at = -1;
        engine::Application::beforeFrame = [&] {
            if (at < 0 && engine::SceneManager::GetActiveScene().name == scene) at = engine::Time::frameCount;
        };
        engine::Application::Run(options);
        engine::Application::beforeFrame = nullptr;
        return at;
    }
    // A level's recorded moves, moved by `shift` frames.
    static std::string Shifted(const std::string& path, int shift) {
        std::ifstream in(path);
        std::string out;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t sp = line.find(' ');
            out += std::to_string(std::stoi(line.substr(0, sp)) + shift) + line.substr(sp) + "\n";
        }
        return out;
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(CastleLoop, TheLogoLeadsToTheCastleAndItsPlayButtonToTheNextLevel) {
    SeedFifteenLevels();

    const std::vector<std::string> castle = RunFromBoot(1300, "", "castle");
    const long toCastle = IndexOf(castle, "Load castle, isLoadFromMap?:False");
    ASSERT_GE(toCastle, 0);
    EXPECT_GE(IndexOf(castle, "[CORE] CastleUpgradeController.Init"), 0);
    EXPECT_EQ(Count(castle, "[error]"), 0);
    KeepShot("castle", "castle_hub_from_logo.png");

    // The play button (the play frame at the foot of the screen) starts Level_016.
    const std::vector<std::string> play = RunFromBoot(1900, "1300 down 270 100\n1302 up 270 100\n", "play");
    const long pressed = IndexOf(play, "Load castle, isLoadFromMap?:False");
    ASSERT_GE(pressed, 0);
    EXPECT_GE(IndexOf(play, "Success while get level data Level_016", pressed), 0);
    KeepShot("play", "castle_hub_play_level_016.png");

    // Level_016 won by its recorded moves, counted from the frame the level starts in this run.
    const std::string press = "1300 down 270 100\n1302 up 270 100\n";
    const int start = FrameSceneStarts("Level_016", press, 1700);
    ASSERT_GT(start, 1300);
    // (A level opened by --scene starts at frame 0, where its recorded moves count from.)
    const std::string win = press + Shifted(std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels/Level_016_win.txt", start);
    const std::vector<std::string> won = RunFromBoot(start + 1400, win, "won");
    const long inLevel = IndexOf(won, "Success while get level data Level_016");
    ASSERT_GE(inLevel, 0);
    long winLine = -1;
    for (size_t i = static_cast<size_t>(inLevel); i < won.size(); ++i)
        if (won[i] == "Win") winLine = static_cast<long>(i);
    ASSERT_GE(winLine, 0) << "Level_016 is not won by its moves in the loop";

    // Collect, back to the castle, a tap on the knight's hall (he walks there), and play again.
    const int t = start + 1400;
    auto tap = [](int frame, int x, int y) {
        return std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 2) +
               " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const std::string back = win + tap(t, 270, 470) + tap(t + 150, 165, 293) + tap(t + 900, 420, 240);
    const std::vector<std::string> inCastle = RunFromBoot(t + 990, back, "back");
    const long collected = IndexOf(inCastle, "Load castle, isLoadFromMap?:False", winLine);
    ASSERT_GE(collected, 0) << "the result screen's Castle button did not lead to the castle";
    KeepShot("back", "castle_hub_knight_walks.png");

    const std::vector<std::string> next = RunFromBoot(t + 1450, back + tap(t + 1000, 270, 100), "next");
    const long first = IndexOf(next, "Load castle, isLoadFromMap?:False");
    const long level16 = IndexOf(next, "Success while get level data Level_016", first);
    const long again = IndexOf(next, "Load castle, isLoadFromMap?:False", level16);
    const long level17 = IndexOf(next, "Success while get level data Level_017", again);
    EXPECT_LT(first, level16);
    EXPECT_LT(level16, again);
    EXPECT_LT(again, level17);
    EXPECT_GE(level17, 0);
    KeepShot("next", "castle_hub_level_017_start.png");
    KeepShot("won", "castle_hub_level_016_won.png");
}

}  // namespace
