// The hall panels headless by the command line, on progress the game itself stored (its wallet,
// the frog, Olivia and Sofia): the knight's armchair bought in his hall seats him asleep, Olivia's
// next hall level starts building and her sapphire ring is bought through the marriage panel; the
// store then holds the bought flag, the worn ring and the raised life limit. With ten coins the
// same presses buy nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/time.h"
#include "hall_places.h"
#include "in_process_run.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/PrincessesDataController.h"
#include "run_folder.h"
#include "state_file.h"
#include "store_file.h"

namespace {

using testing_support::ReadStoreFile;

using namespace hall_places;
constexpr At kUpgradeAll{70, 22};  // the developer run's button in the bottom left corner
constexpr At kMarriageBuy{270, 290};

// The knight's hall: the armchair (third cell of the first level), bought; then Olivia's hall: her
// second hall level (first cell of the second level) and the sapphire ring (first cell of the last).
const std::string kScript = Tap(30, kKnightHall) + Tap(60, Cell(2)) + Tap(80, kBuy) + Tap(110, kClose) +  //
                            Tap(140, kOliviaHall) + Tap(170, Tab(1)) + Tap(190, Cell(0)) + Tap(210, kBuy) +   //
                            Tap(240, Tab(4)) + Tap(260, Cell(0)) + Tap(280, kBuy) + Tap(310, kMarriageBuy) +  //
                            Tap(340, kClose);
constexpr int kFrames = 420;

class HallReplay : public RunFolderTest {
protected:
    HallReplay() : RunFolderTest("lornfield-hall") {}
    // The game's own progress in <dir>/<tag>/data: booted in this process, the wallet holding
    // `coins`, the frog, Olivia and Sofia unlocked with their halls, the game saved.
    void Seed(const std::string& tag, int coins) {
        bool saved = false;
        const int rc = in_process::Run("Boot", 200, dir_ + "/" + tag, [&] {
            if (saved || engine::Time::frameCount < 150) return;
            ResourcesController* wallet = ResourcesController::Get();
            if (!wallet) return;
            wallet->AddResource(ResourcesController::ResourceType::COIN, coins - wallet->GetResource(ResourcesController::ResourceType::COIN));
            PrincessesDataController::UnlockFrog();
            PrincessesDataController::UnlockPrincess(PrincessData::EPrincessSkin::Olivia);
            CastleUpgradeController::UnlockNextFloor();
            PrincessesDataController::UnlockSofia(PrincessData::EPrincessSkin::Sofia);
            CastleUpgradeController::UnlockNextFloor();
            SaveLoad::Save();
            limit_ = LifeController::recoverableLifeLimit;
            saved = true;
        });
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(saved);
    }
    std::vector<std::string> Play(const std::string& tag, const std::string& script = kScript, const std::string& options = "",
                                  const std::string& data = "", const std::string& utc = "2026-03-10 12:00:00") {
        std::ofstream(dir_ + "/" + tag + ".txt") << script;
        const auto log = RunLogged("--data-dir " + dir_ + "/" + (data.empty() ? tag : data) + "/data --scene Castle --utc \"" + utc +
                                       "\" --input " +
                                       dir_ + "/" + tag + ".txt --frames " + std::to_string(kFrames) + " --state " + dir_ + "/" + tag +
                                       ".json" + options,
                                   tag);
        state_ = state_file::Read(dir_ + "/" + tag + ".json");
        return log;
    }
    // The first field `name` of a component of type `type` on the object at `path`, or null.
    nlohmann::json Field(const std::vector<std::string>& path, const std::string& type, const std::string& name) const {
        if (const nlohmann::json* o = state_file::Find(state_, path))
            for (const auto& c : o->value("components", nlohmann::json::array()))
                if (c.value("type", "") == type && c.contains("fields") && c["fields"].contains(name)) return c["fields"][name];
        return nullptr;
    }
    int limit_ = 0;  // the life limit the seeded progress holds
    nlohmann::json state_;
    std::string Stored(const std::string& tag, const std::string& key) { return ReadStoreFile(dir_ + "/" + tag + "/data", key); }
};

TEST_F(HallReplay, TheArmchairTheHallLevelAndTheRingAreBoughtOnce) {
    Seed("rich", 5000);
    const auto log = Play("rich");
    Keep("rich", "castle_hall_replay");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "cur active item: armchair"), 1);
    EXPECT_EQ(Count(log, "Upgrade floor, item: FloorLevel2 in panel: OliviaHallPanel"), 1);
    EXPECT_EQ(Count(log, "Upgrade button clicked for panel: OliviaHallPanel cur active item: OliviaSapphireRing"), 1);
    EXPECT_EQ(Count(log, "BUY RING"), 1);
    EXPECT_EQ(Stored("rich", "Decoration_armchair_0"), "1");
    EXPECT_EQ(Stored("rich", "Wending_Ring"), "SAPPHIRE RING");
    // The armchair's life and the sapphire's ring life.
    EXPECT_EQ(Stored("rich", LifeController::kLimitKey), std::to_string(limit_ + 2));
    // The armchair stands in the knight's hall with the knight seated on it, his body held still.
    EXPECT_TRUE(state_file::ActiveAt(state_, {"Hall0", "armchair"}));
    const nlohmann::json* knight = state_file::Find(state_, {"Knight"});
    ASSERT_NE(knight, nullptr);
    EXPECT_NEAR((*knight)["position"][0].get<float>(), 0.95f, 0.05f);
    EXPECT_EQ(Field({"Knight"}, "Rigidbody2D", "bodyType"), 2);
    // Olivia's hall is being rebuilt: its timer counts down the half hour.
    EXPECT_TRUE(state_file::ActiveAt(state_, {"Hall1", "Cover"}));
    const std::string timer = Field({"HallButtons", "Hall1", "TimerBar", "Time"}, "Text", "text").get<std::string>();
    EXPECT_EQ(timer.rfind("29:", 0), 0u) << timer;
}

TEST_F(HallReplay, WithTenCoinsTheSamePressesBuyNothing) {
    Seed("poor", 10);
    const auto log = Play("poor");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_EQ(Count(log, "Upgrade floor, item:"), 0);
    EXPECT_EQ(Count(log, "BUY RING"), 0);
    EXPECT_EQ(Stored("poor", "Decoration_armchair_0"), "");
    EXPECT_EQ(Stored("poor", "Wending_Ring"), "");
    EXPECT_FALSE(state_file::ActiveAt(state_, {"Hall0", "armchair"}));
    EXPECT_FALSE(state_file::ActiveAt(state_, {"Hall1", "Cover"}));
}

// Buying every hall's goods for nothing is a developer's shortcut: its button is there only with --dev.
TEST_F(HallReplay, OnlyADeveloperRunHasTheButtonThatBuysEverything) {
    for (const bool dev : {false, true}) {
        const std::string tag = dev ? "dev" : "play";
        SCOPED_TRACE(tag);
        const auto log = Play(tag, Tap(30, kUpgradeAll), dev ? " --dev" : "");
        EXPECT_EQ(Count(log, "[error]"), 0);
        EXPECT_EQ(state_file::ActiveAt(state_, {"HallPanels", "UpgradeAll"}), dev);
        EXPECT_EQ(Count(log, "cur active item: armchair") == 1, dev);
        EXPECT_EQ(Stored(tag, "Decoration_armchair_0"), dev ? "1" : "");
        EXPECT_EQ(state_file::ActiveAt(state_, {"Hall0", "armchair"}), dev);
    }
}

// A fully built hall loses its upgrade button; the goods button under it still opens the hall's panel.
TEST_F(HallReplay, AFullyBuiltHallStillOpensItsPanel) {
    // Everything bought twice, half an hour apart, builds every hall to its last level.
    Play("first", Tap(30, kUpgradeAll), " --dev", "full");
    Play("second", Tap(30, kUpgradeAll), " --dev", "full", "2026-03-10 12:40:00");
    const auto log = Play("built", Tap(60, kKnightHall), "", "full", "2026-03-10 14:00:00");
    Keep("built", "castle_hall_fully_built");
    EXPECT_EQ(Count(log, "[error]"), 0);
    EXPECT_FALSE(state_file::ActiveAt(state_, {"HallButtons", "Hall0", "Upgrade"}));
    EXPECT_EQ(Count(log, "KnightHallPanel - Show"), 1);
}

}  // namespace
