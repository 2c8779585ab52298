// The castle princess headless by the command line: Olivia won in Level_021's chain waits in her
// hall half an hour later with her coins; eleven taps on her (reactions, the pick-up on the tenth,
// a sulk and her stored key on the eleventh), then her coins collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "meta/Princess.h"
#include "run_folder.h"
#include "store_file.h"

namespace {

namespace fs = std::filesystem;

const char* kWon = "2026-03-10 12:00:00";
const char* kLater = "2026-03-10 12:32:00";

class CastlePrincess : public RunFolderTest {
protected:
    CastlePrincess() : RunFolderTest("lornfield-castle-princess") {}
    std::string Copy(const std::string& tag) {
        const std::string data = dir_ + "/" + tag + "-data";
        fs::remove_all(data);
        fs::copy(dir_ + "/won", data, fs::copy_options::recursive);
        return data;
    }
    // Where Olivia's body is on the screen at `frame` of a castle run on the won progress, found by
    // the same run inside this process (headless runs are deterministic).
    engine::Vec2 OliviaOnScreenAt(int frame) {
        engine::AppOptions options;
        options.headless = true;
        options.scene = "Castle";
        options.frames = frame + 1;
        options.dataDir = Copy("probe");
        options.logFile = dir_ + "/probe.log";
        options.utc = kLater;
        engine::Vec2 at{-1, -1};
        engine::Application::beforeFrame = [&] {
            if (engine::Time::frameCount != frame) return;
            for (const auto& p : Princess::all)
                if (p && p->princessName == "Princess0")
                    if (engine::Camera* cam = engine::Camera::main()) {
                        const engine::Vec3 feet = p->transform().position();
                        const engine::Vec3 s = cam->WorldToScreenPoint({feet.x, feet.y + 0.15f, 0});
                        at = {s.x, s.y};
                    }
        };
        engine::Application::Run(options);
        engine::Application::beforeFrame = nullptr;
        return at;
    }
    static std::string Tap(int frame, engine::Vec2 p) {
        const std::string xy = " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + "\n";
        return std::to_string(frame) + " down" + xy + std::to_string(frame + 2) + " up" + xy;
    }
};

TEST_F(CastlePrincess, SheWaitsWithHerCoinsAndAnswersElevenTaps) {
    const std::string levelScripts = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels";
    const auto won = RunLogged("--scene Level_021 --input " + levelScripts + "/Level_021_win.txt --frames 2600 --utc \"" + kWon +
                                   "\" --data-dir " + dir_ + "/won",
                               "won");
    ASSERT_GE(Count(won, "[PRINCESS] Princess unlocked, princess count: 1"), 1);

    const int first = 60;
    const engine::Vec2 her = OliviaOnScreenAt(first);
    ASSERT_GE(her.x, 0);
    std::string script;
    for (int i = 0; i < 11; ++i) script += Tap(first + 25 * i, her);
    // Then the collect press on her bubble, which floats above her.
    const int collect = first + 25 * 11 + 30;
    script += Tap(collect, {her.x, her.y + 105});
    std::ofstream(dir_ + "/taps.txt") << script;
    const auto taps = RunLogged("--scene Castle --input " + dir_ + "/taps.txt --frames " + std::to_string(collect + 60) +
                                    " --utc \"" + kLater + "\" --data-dir " + Copy("taps"),
                                "taps");
    EXPECT_GE(Count(taps, "Spawn Princess Skin Princess0 --- Olivia"), 1);
    EXPECT_GE(Count(taps, "Change move type to: Tap"), 1);
    EXPECT_EQ(testing_support::ReadStoreFile(dir_ + "/taps-data", "TapAction_11"), "true");
    EXPECT_EQ(Count(taps, "ЗВУК ВЛЕТАНИЯ МОНЕТ"), 1) << "her coins were not collected once";
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/taps.png", "screenshots/castle_hub_princess_collected.png", fs::copy_options::overwrite_existing);
}

}  // namespace
