// The crystal armour forge and the strange chest in the castle, headless by the command line: the
// HUD's anvil opens the forge and ten hammer strokes forge the whole armour on coins the game itself
// granted; the chest's frame opens its panel, whose advertisement pays the chest's coins and starts
// its charge. Each run logs no error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/economy/ResourcesController.h"
#include "engine/kernel/time.h"
#include "in_process_run.h"
#include "run_folder.h"
#include "store_file.h"

namespace {

namespace fs = std::filesystem;

// Screen places (540 x 960, from the foot): the anvil and the chest frame along the HUD's right
// edge; the forge's hammer; the chest panel's open button.
constexpr int kAnvilX = 495, kAnvilY = 440;
constexpr int kFrameX = 490, kFrameY = 545;
constexpr int kHammerX = 167, kHammerY = 295;
constexpr int kWatchX = 270, kWatchY = 290;

class ForgeReplay : public RunFolderTest {
protected:
    ForgeReplay() : RunFolderTest("lornfield-forge") {}
    // A castle progress with `coins` stored coins, granted through the wallet, into <dir>/data.
    void SeedCoins(int coins) {
        bool granted = false;
        const int rc = in_process::Run("Castle", 30, dir_, [&] {
            if (granted || engine::Time::frameCount < 10) return;
            if (ResourcesController* wallet = ResourcesController::Get()) {
                wallet->AddResource(ResourcesController::ResourceType::COIN, coins, false, "Test", "Test");
                granted = true;
            }
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(granted);
    }
    // One castle run on a copy of the seeded folder; the log's lines. The copy stays in <tag>-data.
    std::vector<std::string> Castle(const std::string& tag, const std::string& script, int frames) {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const std::string data = dir_ + "/" + tag + "-data";
        fs::remove_all(data);
        if (fs::exists(dir_ + "/data")) fs::copy(dir_ + "/data", data, fs::copy_options::recursive);
        return RunLogged("--data-dir " + data + " --scene Castle --seed 3 --utc \"2026-03-10 12:00:00\" --frames " +
                             std::to_string(frames) + " --input " + dir_ + "/" + tag + ".txt",
                         tag);
    }
    std::string Stored(const std::string& tag, const std::string& key) {
        return testing_support::ReadStoreFile(dir_ + "/" + tag + "-data", key);
    }
    void KeepShot(const std::string& tag, const std::string& name) {
        fs::create_directories("screenshots");
        fs::copy_file(dir_ + "/" + tag + ".png", "screenshots/" + name, fs::copy_options::overwrite_existing);
    }
    static std::string Tap(int frame, int x, int y) {
        const std::string xy = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return std::to_string(frame) + " down" + xy + std::to_string(frame + 2) + " up" + xy;
    }
    // The anvil at frame 40, then `strokes` hammer strokes half a second apart.
    static std::string Forge(int strokes) {
        std::string s = Tap(40, kAnvilX, kAnvilY);
        for (int i = 0; i < strokes; ++i) s += Tap(80 + 30 * i, kHammerX, kHammerY);
        return s;
    }
    static nlohmann::json Record(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }
};

TEST_F(ForgeReplay, TenHammerStrokesForgeTheWholeArmour) {
    SeedCoins(6000);

    // Half-way: five strokes finish the first two parts and half of the third.
    const auto half = Castle("half", Forge(5), 260);
    EXPECT_EQ(Count(half, "[error]"), 0);
    EXPECT_EQ(Count(half, "CrystalArmorPanel - Show"), 1);
    KeepShot("half", "castle_forge_replay_half.png");
    const nlohmann::json halfRecord = Record(Stored("half", "DiamondArmorData"));
    ASSERT_TRUE(halfRecord.is_object()) << Stored("half", "DiamondArmorData");
    EXPECT_EQ(halfRecord["globalProgress"], 50);
    ASSERT_EQ(halfRecord["armorDatas"].size(), 5u);
    EXPECT_EQ(halfRecord["armorDatas"][0]["state"], "Unlocked");
    EXPECT_EQ(halfRecord["armorDatas"][2]["state"], "Available");
    EXPECT_EQ(halfRecord["armorDatas"][2]["progress"], 50);
    EXPECT_EQ(Stored("half", "DiamondArmorBought"), "");

    // To the end: the tenth stroke finishes the armour; the forge shows it done before it closes.
    const auto done = Castle("done", Forge(10), 80 + 30 * 9 + 50);
    EXPECT_EQ(Count(done, "[error]"), 0);
    KeepShot("done", "castle_forge_replay_done.png");
    EXPECT_EQ(Stored("done", "DiamondArmorBought"), "1");
    const nlohmann::json doneRecord = Record(Stored("done", "DiamondArmorData"));
    ASSERT_TRUE(doneRecord.is_object());
    EXPECT_EQ(doneRecord["globalProgress"], 100);
    for (const auto& part : doneRecord["armorDatas"]) EXPECT_EQ(part["state"], "Unlocked") << part.dump();
    EXPECT_EQ(Stored("done", "Knight_0_currentSkin"), "3");

    // An eleventh stroke on the finished armour, in a later run: nothing more is charged.
    const auto again = Castle("again", Forge(10) + Tap(80 + 30 * 10, kHammerX, kHammerY), 80 + 30 * 10 + 200);
    EXPECT_EQ(Count(again, "[error]"), 0);
    EXPECT_EQ(Record(Stored("again", "DiamondArmorData"))["globalProgress"], 100);
    EXPECT_EQ(Count(again, "CrystalArmorPanel - Hide"), 1) << "the forge closes itself 2 s after the last step";
}

TEST_F(ForgeReplay, TheStrangeChestPaysForItsAdvertisementAndStartsItsCharge) {
    // The frame at frame 40, then the panel's open button: the rewarded advertisement plays to its
    // end and the chest opens, pays and starts to charge.
    const std::string script = Tap(40, kFrameX, kFrameY) + Tap(80, kWatchX, kWatchY);
    const auto log = Castle("chest", script, 1150);
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "StrangeChestPanel - Show"), 1);
    KeepShot("chest", "castle_chest_replay_paid.png");
    EXPECT_NE(Stored("chest", "StrangeChestCharge"), "") << "the charge's start is stored";
}

}  // namespace
