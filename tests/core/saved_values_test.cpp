// Saved values the game can play: a stored record's counts get their ranges when read, a bad token
// costs only its member, a mistyped field of a part is kept aside with the good fields kept, and
// counts saturate where they grow (levels played, attempts, lives, the shown coins).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/SaveLoad.h"
#include "core/rig/SaveRecordCheck.h"
#include "economy_fixture.h"
#include "engine/kernel/log.h"
#include "engine/prefs.h"

namespace {
using engine::Prefs;
using engine::json::OrderedJson;
using Condition = WinLooseCondition::Condition;

class SavedValues : public economy::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        UseLifeSettings(5, 0);  // five lives, no recharge: the count read is the count played
    }
    static ResourcesController* Wallet() { return CoreSingleton<ResourcesController>::Get(); }
    static int Standard() { return LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART)->levelsComplete; }
    static int Rats() { return LevelsManager::GetLevelStruct(LevelData::LevelType::RATS)->levelsComplete; }
};

// A recent last life update, so that no start-up recharge hides what the count read as.
const std::string kRecent = "\"lLU\":\"" + economy::StartTime().ToBinaryString() + "\"";

struct Probe {
    const char* name;
    std::string record;                     // the stored "saveGame" text
    const char* logged;                     // a fragment of the error that names the value
    std::function<void()> expect;           // what the game plays with
};

// Each probe: the stored record, what the log names, and that the record as read is kept aside
// under "saveGame_corrupt" before the first save writes over it.
TEST_F(SavedValues, ProbedRecordsReadAsPlayableValuesAndAreKeptAside) {
    auto lives = [](int n) { return [n] { EXPECT_EQ(LifeController::currentLifeCount, n); }; };
    auto coins = [](int n) { return [n] { EXPECT_EQ(Wallet()->Coins(), n); }; };
    const std::string wallet250 = R"("rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":250}\"]}")";
    const Probe probes[] = {
        {"lives NaN", "{\"lf\":\"NaN\"," + kRecent + "}", "\"lf\" = \"NaN\"", lives(5)},
        {"lives 3.5", "{\"lf\":\"3.5\"," + kRecent + "}", "\"lf\" = \"3.5\"", lives(5)},
        {"lives 99999999999", "{\"lf\":\"99999999999\"," + kRecent + "}", "\"lf\" = \"99999999999\"", lives(5)},
        {"lives -4", "{\"lf\":\"-4\"," + kRecent + "}", "\"lf\" = \"-4\"", lives(5)},
        {"lives above the cap", "{\"lf\":\"1000\"," + kRecent + "}", "\"lf\" = \"1000\"", lives(5)},
        {"levels complete -5", R"({"lM":["{\"lT\":1,\"lC\":-5}"]})", "lM[0].lC = -5", [] { EXPECT_EQ(Standard(), 0); }},
        {"level entry mistyped, the other kept", R"({"lM":["{\"lT\":1,\"lC\":\"12\"}","{\"lT\":2,\"lC\":1}"]})",
         "lM[0].lC = \"12\"", [] {
             EXPECT_EQ(Standard(), 0);
             EXPECT_EQ(Rats(), 1);
         }},
        {"attempts INT_MIN", R"({"lM":["{\"lT\":1,\"lC\":2,\"\u0430C\":-2147483648}"]})", "\xD0\xB0" "C = -2147483648",
         [] {
             EXPECT_EQ(Standard(), 2);
             EXPECT_EQ(LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART)->attemptsQuant, 0);
         }},
        {"coins as text", R"({"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":\\\"250\\\"}\"]}"})", "rC.r[0].q = \"250\"", coins(0)},
        {"coins as a real", R"({"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":250.0}\"]}"})", "rC.r[0].q = 250.0", coins(0)},
        {"coins beyond int", R"({"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":3000000000}\"]}"})", "rC.r[0].q = 3000000000",
         coins(0)},
        {"coins -1", R"({"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":-1}\"]}"})", "rC.r[0].q = -1", coins(0)},
        {"levels played INT_MIN", R"({"bQ":3,"tlP":-2147483648})", "tlP = -2147483648",
         [] { EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, 0); }},
        {"skips -1", R"({"sC":"{\"q\":-1,\"tW\":0}"})", "sC.q = -1",
         [] { EXPECT_GE(CoreSingleton<SkipController>::Get()->GetQuantity(), 0); }},
        // One bad token costs its member only.
        {"1e999 in an unknown key", "{\"bQ\":7,\"zNew\":1e999," + wallet250 + "}", "\"zNew\" does not read",
         coins(250)},
        {"NaN", "{\"bQ\":7,\"tlP\":NaN," + wallet250 + "}", "\"tlP\" does not read", coins(250)},
        {"Infinity", "{\"bQ\":7,\"sR\":Infinity," + wallet250 + "}", "\"sR\" does not read", coins(250)},
        {"invalid UTF-8", "{\"bQ\":7,\"zNew\":\"\xFF\xFE\"," + wallet250 + "}", "\"zNew\" does not read", coins(250)},
        {"a NUL", std::string("{\"bQ\":7,\"zNew\":\"a\0b\",", 21) + wallet250 + "}", "\"zNew\" does not read",
         coins(250)},
        {"a lone surrogate", "{\"bQ\":7,\"zNew\":\"\\ud800\"," + wallet250 + "}", "\"zNew\" does not read", coins(250)},
        {"cut short", "{" + wallet250 + ",\"bQ\":7,\"tl", "(the key does not close)", coins(250)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        FreshRun();
        Prefs::DeleteAll();
        Prefs::SetString(SaveLoad::saveGameName, p.record);
        Boot();
        ASSERT_NE(SaveLoad::saveInfo(), nullptr);
        EXPECT_TRUE(Logged(p.logged));
        EXPECT_EQ(Prefs::GetString(SaveLoad::kCorruptBackupKey), p.record);
        p.expect();
        if (p.record.find("\"bQ\":7") != std::string::npos) {
            EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, 7);
        }
        // What is saved reads back without a fault.
        SaveLoad::Save();
        const std::string saved = Prefs::GetString(SaveLoad::saveGameName);
        FreshRun();
        Prefs::DeleteAll();
        Prefs::SetString(SaveLoad::saveGameName, saved);
        Boot();
        EXPECT_FALSE(Logged("saveGame:"));
        EXPECT_FALSE(Prefs::HasKey(SaveLoad::kCorruptBackupKey));
    }
}

TEST_F(SavedValues, AHugeUnknownMemberIsDroppedOnceAndNotRewrittenAtEverySave) {
    const std::string big(save_check::kMaxUnknownMemberBytes + 1, 'x');
    const std::string record = R"({"bQ":7,"zSmall":{"kept":true},"zHuge":")" + big + "\"}";
    Prefs::SetString(SaveLoad::saveGameName, record);
    Boot();
    EXPECT_TRUE(Logged("the unknown key \"zHuge\" holds"));
    EXPECT_EQ(Prefs::GetString(SaveLoad::kCorruptBackupKey), record);
    SaveLoad::Save();
    const OrderedJson saved = Stored();
    EXPECT_EQ(saved["bQ"], 7);
    EXPECT_EQ(saved["zSmall"], (OrderedJson{{"kept", true}}));
    EXPECT_FALSE(saved.contains("zHuge"));
}

// Counts at the int limits through a level start, a win, a shown reward and a save.
TEST_F(SavedValues, CountsAtTheLimitsSaturate) {
    StoreRecord(OrderedJson{{"tlP", INT_MAX}, {"lf", "999"}, {"lLU", economy::StartTime().ToBinaryString()},
                            {"rC", R"({"r":["{\"t\":1,\"q\":2147483647}"]})"}});
    Boot();
    EXPECT_FALSE(Logged("saveGame:"));
    SaveLoad::instance()->LevelStart();
    EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, INT_MAX);
    EXPECT_EQ(Stored()["tlP"], INT_MAX);

    LifeController* life = CoreSingleton<LifeController>::Get();
    life->AddLife(INT_MAX);
    EXPECT_EQ(LifeController::currentLifeCount, LifeController::kMaxLives);  // the cap, not a wrap
    EXPECT_EQ(Stored()["lf"], "999");

    Wallet()->AddResource(ResourcesController::ResourceType::COIN, INT_MAX);
    EXPECT_EQ(Wallet()->Coins(), INT_MAX);

    const std::pair<int32_t, int32_t> shown[] = {
        {INT_MAX, INT_MAX}, {429496730, INT_MAX}, {INT_MIN, INT_MIN}, {-1, -5}, {250, 1250}};
    for (auto [stored, seen] : shown) EXPECT_EQ(ResourcesController::Shown(stored), seen) << stored;
}

// A ring bonus adds to the one worn; taking the rings off takes the whole bonus back.
TEST_F(SavedValues, RingBonusesAddUpAndResetTakesThemAllOff) {
    Boot();
    LifeController* life = CoreSingleton<LifeController>::Get();
    const int limit = LifeController::recoverableLifeLimit;
    life->RingAdditionIncrease(1);
    life->RingAdditionIncrease(1);
    EXPECT_EQ(LifeController::ringAdditionalLife, 2);
    EXPECT_EQ(Prefs::GetInt(LifeController::kRingKey), 2);
    life->ResetRingAdditionalLifes();
    EXPECT_EQ(LifeController::recoverableLifeLimit, limit);
    EXPECT_EQ(Prefs::GetInt(LifeController::kLimitKey), limit);
    EXPECT_EQ(Prefs::GetInt(LifeController::kRingKey), 0);
}

// A skip is taken only when the rules take its report: not during a win's delay, not after a loss.
TEST_F(SavedValues, ASkipIsTakenOnlyWhileTheLevelIsUndecided) {
    Boot();
    SkipController* skips = CoreSingleton<SkipController>::Get();
    struct Case {
        const char* name;
        std::function<void(WinLooseCondition&)> decide;
    };
    const Case cases[] = {
        {"win waiting out its delay",
         [](WinLooseCondition& rules) {
             rules.SetWinDelay(1);
             EventsController::OnCondition.Invoke(Condition::PLAYER_GET_GOLD);
         }},
        {"loss", [](WinLooseCondition&) { EventsController::OnCondition.Invoke(Condition::PLAYER_DIE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* level = engine::GameObject::Create("Level rules");
        auto* rules = level->AddComponent<WinLooseCondition>();
        rules->winConditions->push_back({Condition::PLAYER_GET_GOLD, 1, 0, {}});
        rules->looseConditions->push_back({Condition::PLAYER_DIE, 1, 0, {}});
        skips->AddSkips(1 - skips->GetQuantity());
        LifeController::currentLifeCount = 3;
        const int lives = 3;
        c.decide(*rules);
        EXPECT_FALSE(SkipController::LevelAcceptsSkip());
        EXPECT_FALSE(skips->Skip());
        EXPECT_EQ(skips->GetQuantity(), 1);
        Steps(90);
        EXPECT_EQ(skips->GetQuantity(), 1);
        if (std::string(c.name) == "loss") {
            EXPECT_EQ(LifeController::currentLifeCount, lives - 1);
        }
        engine::Object::DestroyImmediate(level);
        Steps(1);
    }
}
}  // namespace
