// The castle princess headless by the command line: Olivia won in Level_021's chain waits in her
// hall half an hour later with her coins; eleven taps on her (reactions, the pick-up on the tenth,
// a sulk and her stored key on the eleventh), the pick-up tapped (the wallet gains 1, or 5 for a
// gem), her coins collected (the wallet gains her store), then her hall and the knight's tapped
// (each walks there); a later visit finds her sulking at the first tap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleEconomyLinks.h"
#include "mechanics/Coin.h"
#include "run_folder.h"
#include "saved_coins.h"
#include "state_file.h"
#include "store_file.h"

namespace {

namespace fs = std::filesystem;

const char* kWon = "2026-03-10 12:00:00";
const char* kLater = "2026-03-10 12:32:00";
const char* kNextVisit = "2026-03-10 13:10:00";

// The frames of the visit's script.
constexpr int kFirst = 60;                      // the first of her eleven taps, 25 frames apart
constexpr int kPickUp = kFirst + 25 * 11 + 20;  // the tenth tap's pick-up, settled
constexpr int kCollect = kPickUp + 40;          // her bubble's collect button
constexpr int kHerHall = kCollect + 90;         // a free spot of her hall
constexpr int kKnightsHall = kHerHall + 30;     // a free spot of the knight's hall
constexpr int kEnd = kKnightsHall + 150;
// The free spots tapped in the halls (world points on each hall's floor zone).
constexpr float kSpotX = 1.5f;
constexpr float kHerFloor = -1.65f, kKnightsFloor = -3.3f;

class CastlePrincess : public RunFolderTest {
protected:
    CastlePrincess() : RunFolderTest("lornfield-castle-princess") {}
    std::string Copy(const std::string& from, const std::string& tag) {
        const std::string data = dir_ + "/" + tag + "-data";
        fs::remove_all(data);
        fs::copy(dir_ + "/" + from, data, fs::copy_options::recursive);
        return data;
    }
    // A castle run on a copy of the `from` folder inside this process (headless runs are
    // deterministic, so it sees what the command-line run with the same script sees), with `watch`
    // called before each frame.
    void Probe(const std::string& from, const char* utc, const std::string& script, int frames, const std::function<void()>& watch) {
        engine::AppOptions options;
        options.headless = true;
        options.scene = "Castle";
        options.frames = frames;
        options.dataDir = Copy(from, "probe");
        options.logFile = dir_ + "/probe.log";
        options.utc = utc;
        if (!script.empty()) {
            std::ofstream(dir_ + "/probe.txt") << script;
            options.inputFile = dir_ + "/probe.txt";
        }
        engine::Application::beforeFrame = watch;
        engine::Application::Run(options);
        engine::Application::beforeFrame = nullptr;
    }
    static Princess* Olivia() {
        for (const auto& p : Princess::all)
            if (p && p->princessName == "Princess0") return p.get();
        return nullptr;
    }
    static engine::Vec2 OnScreen(engine::Vec3 world) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return {-1, -1};
        const engine::Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vec2 Body(Princess* p) {
        const engine::Vec3 feet = p->transform().position();
        return OnScreen({feet.x, feet.y + 0.15f, 0});
    }
    static std::string Tap(int frame, engine::Vec2 p) {
        const std::string xy = " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + "\n";
        return std::to_string(frame) + " down" + xy + std::to_string(frame + 2) + " up" + xy;
    }
    int Coins(const std::string& data) { return saved_coins::Balance(testing_support::ReadStoreFile(data, "saveGame")); }
};

TEST_F(CastlePrincess, SheAnswersElevenTapsPaysOutWalksAndSulksOnTheNextVisit) {
    const std::string levelScripts = std::string(LORNFIELD_CONTENT_DIR) + "/../tests/e2e/levels";
    const auto won = RunLogged("--scene Level_021 --input " + levelScripts + "/Level_021_win.txt --frames 2600 --utc \"" + kWon +
                                   "\" --data-dir " + dir_ + "/won",
                               "won");
    ASSERT_GE(Count(won, "[PRINCESS] Princess unlocked, princess count: 1"), 1);
    const int start = Coins(dir_ + "/won");
    ASSERT_GE(start, 0);

    // Where she stands when the taps begin.
    engine::Vec2 her{-1, -1};
    Probe("won", kLater, "", kFirst + 1, [&] {
        if (engine::Time::frameCount == kFirst)
            if (Princess* p = Olivia()) her = Body(p);
    });
    ASSERT_GE(her.x, 0);
    std::string script;
    for (int i = 0; i < 11; ++i) script += Tap(kFirst + 25 * i, her);

    // The tenth tap's pick-up, where it settles; then her bubble, her store and the halls' spots.
    engine::Vec2 pickUp{-1, -1}, bubble{-1, -1}, herSpot{-1, -1}, knightsSpot{-1, -1};
    bool gem = false;
    int store = -1;
    Probe("won", kLater, script, kCollect, [&] {
        CastleController* castle = CastleController::Get();
        Princess* p = Olivia();
        if (!castle || !p) return;
        if (engine::Time::frameCount == kPickUp - 1 && !castle->castleCoins.empty())
            if (Coin* c = castle->castleCoins.front().get()) {
                pickUp = OnScreen(c->transform().position());
                gem = c->isGem;
            }
        if (engine::Time::frameCount == kCollect - 1) {
            bubble = Body(p);
            store = castle_economy::StoredCoins(p);
            herSpot = OnScreen({kSpotX, kHerFloor + 0.5f, 0});
            knightsSpot = OnScreen({kSpotX, kKnightsFloor + 0.5f, 0});
        }
    });
    ASSERT_GE(pickUp.x, 0) << "no pick-up after the tenth tap";
    ASSERT_GT(store, 0);

    // First the taps and the pick-up alone, for the wallet after the pick-up.
    script += Tap(kPickUp, pickUp);
    std::ofstream(dir_ + "/pick.txt") << script;
    RunLogged("--scene Castle --input " + dir_ + "/pick.txt --frames " + std::to_string(kCollect - 10) + " --utc \"" + kLater +
                  "\" --data-dir " + Copy("won", "pick"),
              "pick");
    EXPECT_EQ(Coins(dir_ + "/pick-data"), start + (gem ? 5 : 1)) << "the pick-up pays once";

    // The whole visit: the collect press on her bubble (above her), then the halls.
    script += Tap(kCollect, {bubble.x, bubble.y + 105});
    script += Tap(kHerHall, herSpot);
    script += Tap(kKnightsHall, knightsSpot);
    std::ofstream(dir_ + "/taps.txt") << script;
    const auto taps = RunLogged("--scene Castle --input " + dir_ + "/taps.txt --frames " + std::to_string(kEnd) + " --utc \"" + kLater +
                                    "\" --data-dir " + Copy("won", "taps") + " --state " + dir_ + "/taps.json",
                                "taps");
    EXPECT_GE(Count(taps, "Spawn Princess Skin Princess0 --- Olivia"), 1);
    EXPECT_GE(Count(taps, "Change move type to: Tap"), 1);
    EXPECT_EQ(testing_support::ReadStoreFile(dir_ + "/taps-data", "TapAction_11"), "true");
    EXPECT_EQ(Count(taps, "ЗВУК ВЛЕТАНИЯ МОНЕТ"), 1) << "her coins were not collected once";
    EXPECT_EQ(Coins(dir_ + "/taps-data"), start + (gem ? 5 : 1) + store) << "the wallet gains her store";
    EXPECT_EQ(Count(taps, "[error]"), 0);
    const nlohmann::json state = state_file::Read(dir_ + "/taps.json");
    const nlohmann::json* knight = state_file::Find(state["state"]["objects"], {"Knight"});
    const nlohmann::json* olivia = state_file::Find(state["state"]["objects"], {"Princesses", "Princess0[Olivia]"});
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(olivia, nullptr);
    EXPECT_NEAR((*knight)["position"][0].get<float>(), kSpotX, 0.3f) << "the knight walks to the spot in his hall";
    EXPECT_NEAR((*olivia)["position"][0].get<float>(), kSpotX, 0.3f) << "she walks to the spot in her hall";
    EXPECT_NEAR((*olivia)["position"][1].get<float>(), kHerFloor, 0.4f);
    fs::create_directories("screenshots");
    fs::copy_file(dir_ + "/pick.png", "screenshots/castle_hub_princess_picked_up.png", fs::copy_options::overwrite_existing);
    fs::copy_file(dir_ + "/taps.png", "screenshots/castle_hub_princess_walked.png", fs::copy_options::overwrite_existing);

    // The next visit: she still sulks; her first tap gets her angry look, not a reaction.
    engine::Vec2 again{-1, -1};
    Probe("taps-data", kNextVisit, "", kFirst + 1, [&] {
        if (engine::Time::frameCount == kFirst)
            if (Princess* p = Olivia()) again = Body(p);
    });
    ASSERT_GE(again.x, 0);
    bool sulked = false;
    Probe("taps-data", kNextVisit, Tap(kFirst, again), kFirst + 30, [&] {
        if (Princess* p = Olivia()) sulked = sulked || p->sadAnimation;
    });
    EXPECT_TRUE(sulked) << "a later visit finds her sulking";
    RunLogged("--scene Castle --input " + dir_ + "/probe.txt --frames " + std::to_string(kFirst + 30) + " --utc \"" + kNextVisit +
                  "\" --data-dir " + Copy("taps-data", "later"),
              "later");
    fs::copy_file(dir_ + "/later.png", "screenshots/castle_hub_princess_sulking.png", fs::copy_options::overwrite_existing);
}

}  // namespace
