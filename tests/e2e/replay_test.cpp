// A replay of the first minutes of play, run as the command line does from the boot scene with the
// developer tools on: as Level_001 starts the debug win button is pressed; the result screen's
// interstitial placeholder covers the game and ends; then "Collect x2" (the rewarded placeholder
// runs to its end and the reward is doubled) and "Next level". The log shows each placeholder's
// pause and resume before the switch to Level_002, the saved wallet holds the doubled reward, and
// the last frame shows the HUD of level 2 with it times 5 on its coin counter (its top bar matches
// the same HUD drawn here in the test).
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/economy/ResourcesController.h"
#include "engine/render/renderer.h"
#include "flow_fixture.h"
#include "saved_coins.h"
#include "store_file.h"
#include "ui/hud/UI_GameCanvas.h"

namespace {
namespace fs = std::filesystem;

// The pointer presses of the replay, in logical screen pixels (origin bottom-left): the debug win
// button (first of the row above the HUD's bottom buttons), "Collect x2" (the second collect button
// of the result screen), "Next level" (the right one of the ways out).
const char* kReplay = R"(# Level_001 is the active scene from about frame 1051
1080 down 51 150
1081 up 51 150
# the result screen's interstitial placeholder (3 s) has come and gone
1530 down 270 388
1531 up 270 388
# the rewarded placeholder (5 s) has ended; the coins have flown and been counted
2060 down 372 290
2061 up 372 290
)";
constexpr int kFrames = 2420;
constexpr int kMidInterstitial = 1400;  // the interstitial placeholder covers the result screen

// The share of pixels of the top rows of two frames that differ by more than a few levels.
double TopBarDifference(const std::string& a, const std::string& b, int rows) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    if (!sa || !sb) return 1;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
    long differ = 0, total = 0;
    for (int y = 0; y < rows && y < ca->h && y < cb->h; ++y)
        for (int x = 0; x < ca->w && x < cb->w; ++x) {
            const auto* pa = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch + x * 4;
            const auto* pb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch + x * 4;
            ++total;
            for (int c = 0; c < 3; ++c)
                if (std::abs(pa[c] - pb[c]) > 8) {
                    ++differ;
                    break;
                }
        }
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return total ? static_cast<double>(differ) / static_cast<double>(total) : 1;
}

class Replay : public flow::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        char tmpl[] = "/tmp/lornfield-replay-XXXXXX";
        char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir_ = d;
    }
    void TearDown() override {
        World::drawBegin = nullptr;
        World::drawEnd = nullptr;
        FlowTest::TearDown();
        engine::Renderer::Get().Shutdown();
        if (!HasFailure()) fs::remove_all(dir_);
        else std::fprintf(stderr, "the replay's files are kept in %s\n", dir_.c_str());
    }
    // Level_002's HUD drawn in this process with `coins` in the wallet, its start pop over.
    std::string Reference(int coins, const std::string& name) {
        engine::Renderer::Get().Init(true, 540, 960);
        World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
        Open("Level_002");
        CoreSingleton<ResourcesController>::Get()->coins.quantity = coins;
        Steps(90);
        const std::string path = dir_ + "/" + name;
        EXPECT_TRUE(engine::Renderer::Get().SavePng(path));
        return path;
    }
    std::vector<std::string> LogLines() const {
        std::ifstream in(dir_ + "/replay.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static long IndexOf(const std::vector<std::string>& lines, const std::string& fragment, long from = 0) {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    using World = engine::World;
    std::string dir_;
};

TEST_F(Replay, FromTheBootSceneTheDebugWinCollectAndNextLevelLeadToLevelTwo) {
    std::ofstream(dir_ + "/replay.txt") << kReplay;
    const std::string shot = dir_ + "/replay.png";
    const std::string cmd = std::string(LORNFIELD_APP) + " --headless --dev --input " + dir_ + "/replay.txt --frames " +
                            std::to_string(kFrames) + " --screenshot " + shot + " --data-dir " + dir_ + "/data --log " + dir_ +
                            "/replay.log >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);

    const auto log = LogLines();
    const long level1 = IndexOf(log, "<color=green> Success while get level data Level_001 </color>");
    const long result = IndexOf(log, "WinPanel - Show", level1);
    const long interPause = IndexOf(log, "[AdStandIn] interstitial placeholder shown; application paused", result);
    const long interResume = IndexOf(log, "[AdStandIn] interstitial placeholder ended; application resumed", interPause);
    const long rewardedPause = IndexOf(log, "[AdStandIn] rewarded placeholder shown; application paused", interResume);
    const long rewardedResume = IndexOf(log, "[AdStandIn] rewarded placeholder ended; application resumed", rewardedPause);
    const long level2 = IndexOf(log, "<color=green> Success while get level data Level_002 </color>", result);
    ASSERT_GE(level1, 0);
    ASSERT_GT(result, level1);
    EXPECT_GT(interPause, result);
    EXPECT_GT(interResume, interPause);
    EXPECT_GT(rewardedPause, interResume);
    EXPECT_GT(rewardedResume, rewardedPause);
    EXPECT_GT(level2, rewardedResume) << "the switch comes after both placeholders' resume";
    EXPECT_EQ(IndexOf(log, "SceneLoader:"), -1);
    EXPECT_EQ(IndexOf(log, "is not in the build list"), -1);

    // The doubled reward of Level_001 (twice 10 to 20 coins) is in the saved wallet of the new game.
    const int coins = saved_coins::Balance(testing_support::ReadStoreFile(dir_ + "/data", "saveGame"));
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 40);
    EXPECT_EQ(coins % 2, 0);

    // Level 2's top bar: "— 2 —" on the plate and the reward times 5 on the counter.
    const std::string expected = Reference(coins, "reference.png");
    ASSERT_NE(UI_GameCanvas::Get(), nullptr);
    EXPECT_EQ(UI_GameCanvas::Get()->startLevelText->text, "\xE2\x80\x94 2 \xE2\x80\x94");
    EXPECT_LT(TopBarDifference(shot, expected, 100), 0.002);
    const std::string empty = Reference(0, "empty.png");
    EXPECT_GT(TopBarDifference(shot, empty, 100), 0.002);  // the counter does not read 0
    fs::create_directories("screenshots");
    fs::copy_file(shot, "screenshots/replay_level_002.png", fs::copy_options::overwrite_existing);

    // The same replay stopped while the interstitial placeholder covers the result screen.
    const std::string mid = dir_ + "/replay_mid.png";
    fs::remove_all(dir_ + "/data2");
    const std::string midCmd = std::string(LORNFIELD_APP) + " --headless --dev --input " + dir_ + "/replay.txt --frames " +
                               std::to_string(kMidInterstitial) + " --screenshot " + mid + " --data-dir " + dir_ +
                               "/data2 --log " + dir_ + "/replay_mid.log >/dev/null 2>&1";
    const int midRc = std::system(midCmd.c_str());
    ASSERT_TRUE(WIFEXITED(midRc));
    ASSERT_EQ(WEXITSTATUS(midRc), 0);
    fs::copy_file(mid, "screenshots/replay_interstitial_midway.png", fs::copy_options::overwrite_existing);
}

}  // namespace
