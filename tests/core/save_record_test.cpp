// The "saveGame" record: new-player defaults, the written key order, a round trip that keeps the
// parts of services this version does not build yet byte for byte, and unreadable records.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/flow/LevelsManager.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "core/economy/ResourcesController.h"
#include "core/rig/SaveLoad.h"
#include "engine/clock.h"
#include "engine/application.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "engine/kernel/object.h"
#include "neighbours.h"
#include "services/NotificationController.h"
#include "ui/TutorController.h"

namespace {
using engine::Prefs;
using engine::json::OrderedJson;

const std::vector<std::string> kKeyOrder = {"lf", "cQ", "rC", "bQ", "lLU", "sR", "f",  "sV",  "lM", "cBL",
                                            "sC", "tlP", "lC", "nRs", "hC", "aTC", "pM", "tC", "rM", "aC"};

std::vector<std::string> Keys(const OrderedJson& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

OrderedJson Stored() {
    OrderedJson j = OrderedJson::parse(Prefs::GetString(SaveLoad::saveGameName), nullptr, false);
    return j.is_discarded() ? OrderedJson() : j;
}

// Life recharge is off (the values of a new settings asset), so that no life comes back during
// start-up (a regained life is a save point of its own) and the record stays as it was read.
class SaveRecord : public neighbours::CoreRigTest {
protected:
    void SetUp() override {
        CoreRigTest::SetUp();
        GlobalConfigs* configs = GlobalConfigs::Get();
        ASSERT_NE(configs, nullptr);
        configs->recoverableLifeLimit = 0;
        configs->minutesToRecoverLife = 0;
    }
};

TEST_F(SaveRecord, NewPlayerStartsFromDefaultsAndWritesTheTwentyKeysInOrder) {
    engine::Clock::SetUtcOverride(engine::DateTime::FromYMDHMS(2026, 3, 10, 12, 0, 0, engine::DateTime::Kind::Utc));
    Boot();
    SaveLoad::SaveInfo* info = SaveLoad::saveInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bugsQuantity, 5);
    EXPECT_EQ(info->totalLevelsPlayed, 0);
    EXPECT_EQ(info->flags, 0);
    EXPECT_EQ(info->sofiaReward, 0);
    EXPECT_EQ(info->startVersion, engine::Application::Version());
    EXPECT_TRUE(SaveLoad::IsStartWithCurrentVersion());
    EXPECT_FALSE(Prefs::HasKey("saveGame")) << "reading does not save";

    SaveLoad::Save();
    OrderedJson saved = Stored();
    EXPECT_EQ(Keys(saved), kKeyOrder);
    EXPECT_EQ(saved["cQ"], 0);
    EXPECT_EQ(saved["cBL"], 0);
    EXPECT_EQ(saved["bQ"], 5);
    EXPECT_EQ(saved["sV"], engine::Application::Version());
    EXPECT_EQ(saved["rC"], R"({"r":["{\"t\":1,\"q\":0}"]})");
    EXPECT_EQ(saved["pM"], R"({"nC":[]})");
    EXPECT_EQ(saved["tC"], R"({"bV":0,"kS":0,"fS":0,"oS":0,"dRS":0,"rS":0,"sS":0,"hS":0})");
    // A new game's daily chest starts its period now.
    EXPECT_EQ(saved["rM"], "{\"dCCD\":\"{\\\"lTU\\\":\\\"" + engine::Clock::UtcNow().ToBinaryString() + "\\\",\\\"f\\\":0}\"}");
    EXPECT_EQ(saved["aC"], R"({"fSAC":0})");
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "a save flushes the store";
    engine::Clock::ClearOverride();
}

// A stored record with every part filled: odd spacing, escapes, raw UTF-8 and fields this version
// does not know.
std::string RichRecord() {
    const std::string lm1 = "{\"lT\":1,\"lC\":12,\"\xD0\xB0" "C\":40}";
    const std::string lm2 = R"({ "lT" : 2, "lC" : 0, "\u0430C" : 3 })";
    OrderedJson record = OrderedJson::object();
    record["lf"] = "3";
    record["cQ"] = 0;
    record["rC"] = R"({"r":["{\"t\":1,\"q\":250}"], "future": true})";
    record["bQ"] = 7;
    record["lLU"] = "5249156144000000000";
    record["sR"] = 12;
    record["f"] = 1;
    record["sV"] = "0.0.9";
    record["lM"] = {lm1, lm2};
    record["cBL"] = 0;
    record["sC"] = R"({"q":2,"tW":0,"lDWA":"26.12.2025 01:42","bLDWA":"-8586000000000000000","rADT":"0"})";
    record["tlP"] = 41;
    record["lC"] = R"({"lC":"ru"})";
    record["nRs"] = {"GOLD,5;LIFE,1", "SKIP,1"};
    record["hC"] = R"({"hC":4})";
    record["aTC"] = R"({"cG":2,"lTN":"test_01"})";
    record["pM"] = R"({"nC":["com.pellowen.lornfield.noadspack"],  "x":1})";
    record["tC"] = R"({"bV":9,"kS":3,"fS":0,"oS":1,"dRS":0,"rS":0,"sS":0,"hS":2,"newTutor":5})";
    // A chest that is full already: loading brings it up to date without changing it.
    record["rM"] = R"({"dCCD":"{\"lTU\":\"5249156144000000000\",\"f\":5}"})";
    record["aC"] = R"({ "fSAC": 17 })";
    record["zNewer"] = {{"kept", true}};
    return engine::json::Dump(record);
}

TEST_F(SaveRecord, RoundTripKeepsEveryPartByteForByte) {
    // All of it must survive.
    const std::string text = RichRecord();
    Prefs::SetString("saveGame", text);

    Boot();
    EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, 7);
    EXPECT_EQ(SaveLoad::saveInfo()->startVersion, "0.0.9");
    EXPECT_EQ(CoreSingleton<ResourcesController>::Get()->Coins(), 250);
    SaveLoad::Save();
    EXPECT_EQ(Prefs::GetString("saveGame"), text);
    // The raw Cyrillic letter stays raw in the stored text.
    EXPECT_NE(Prefs::GetString("saveGame").find("\xD0\xB0" "C"), std::string::npos);
}

// Whichever request comes first and builds the rig, the record is read once: the rig's creation
// step reads it, and the read that asked for the rig hands nothing over a second time (the pending
// notification rewards would come back doubled, the level records twice).
TEST_F(SaveRecord, ReadOnceWhicheverRequestBuildsTheRig) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a service request", [] { CoreSingleton<LevelsManager>::Get(); }},
        {"SaveLoad::Init", [] { SaveLoad::Init(); }},
        {"a level query", [] { LevelsManager::GetReward(); }},
        {"a level's rules", [] { engine::GameObject::Create("Level")->AddComponent<WinLooseCondition>(); }},
        {"the Sofia reward", [] { SaveLoad::SetSofiaReward(12); }},
    };
    const std::string text = RichRecord();
    for (const auto& [name, build] : ways) {
        SCOPED_TRACE(name);
        engine::World::Reset();
        Prefs::OpenInMemory();
        GlobalConfigs* configs = GlobalConfigs::Get();
        ASSERT_NE(configs, nullptr);
        configs->recoverableLifeLimit = 0;
        configs->minutesToRecoverLife = 0;
        Prefs::SetString("saveGame", text);
        build();
        ASSERT_NE(Core::Get(), nullptr);
        EXPECT_EQ(LogIndices("[CORE] SaveLoad.Init").size(), 1u);
        EXPECT_EQ(CoreSingleton<NotificationController>::Get()->SaveNotificationRewards(),
                  (std::vector<std::string>{"GOLD,5;LIFE,1", "SKIP,1"}));
        SaveLoad::Save();
        EXPECT_EQ(Prefs::GetString("saveGame"), text);
        engine::Log::StartCapture();
    }
}

TEST_F(SaveRecord, MissingOrEmptyStartVersionReadsAsTheFirstVersion) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"bQ":1})", "0.1"}, {R"({"sV":""})", "0.1"}, {R"({"sV":"0.0.9"})", "0.0.9"}};
    for (auto [text, version] : cases) {
        engine::World::Reset();
        Prefs::SetString("saveGame", text);
        Boot();
        ASSERT_NE(SaveLoad::saveInfo(), nullptr) << text;
        EXPECT_EQ(SaveLoad::saveInfo()->startVersion, version) << text;
        EXPECT_FALSE(SaveLoad::IsStartWithCurrentVersion()) << text;
    }
}

TEST_F(SaveRecord, OwnValues) {
    Prefs::SetString("saveGame", R"({"sR":30,"tlP":2,"bQ":1})");
    Prefs::Save();
    Boot();
    EXPECT_EQ(SaveLoad::SofiaReward(), 30);
    EXPECT_EQ(SaveLoad::SofiaReward(), 0);
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "the Sofia reward does not save";

    SaveLoad* save = SaveLoad::instance();
    ASSERT_NE(save, nullptr);
    save->LevelStart();
    save->LevelStart();  // a restart counts again
    EXPECT_EQ(Stored()["tlP"], 4);

    std::vector<std::pair<int, int>> added;
    SaveLoad::BugsAdded.Add([&](int32_t whole, int32_t add) { added.emplace_back(whole, add); });
    save->AddBugs(-1);
    EXPECT_EQ(save->GetBugs(), 0);
    EXPECT_EQ(Stored()["bQ"], 0);
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{0, -1}}));

    EXPECT_FALSE(SaveLoad::TutorialIsComplete());
    int completed = 0;
    SaveLoad::TutorComplete.Add([&] { ++completed; });
    SaveLoad::CompleteTutorial();
    SaveLoad::CompleteTutorial();
    EXPECT_TRUE(SaveLoad::TutorialIsComplete());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Stored()["f"], 1);
}

TEST_F(SaveRecord, ApplicationPauseSaves) {
    Boot();
    engine::World::SendApplicationPause(false);
    EXPECT_FALSE(Prefs::HasKey("saveGame"));
    engine::World::SendApplicationPause(true);
    EXPECT_EQ(Keys(Stored()), kKeyOrder);
}

struct CorruptCase {
    const char* name;
    std::string text;
    bool backedUp;
    int32_t bugs;          // as read
    int32_t levelsPlayed;  // as read
};

TEST_F(SaveRecord, UnreadableRecordIsBackedUpAndTheGameStarts) {
    const CorruptCase cases[] = {
        {"cut short", "{\"bQ\":3,", true, 3, 0},  // what reads is kept
        {"empty", "", false, 5, 0},
        {"not an object", "[1,2,3]", true, 5, 0},
        {"wrong types", R"({"bQ":"five","tlP":3,"lM":"x","nRs":[1,"SKIP,1"]})", true, 0, 3},
        {"huge numbers", R"({"bQ":99999999999999,"tlP":-1e300,"sR":2})", true, 0, 0},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();
        engine::Log::StartCapture();
        Prefs::SetString("saveGame", c.text);
        Boot();
        ASSERT_NE(SaveLoad::saveInfo(), nullptr);
        EXPECT_TRUE(Logged("saveGame: "));
        EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, c.bugs);
        EXPECT_EQ(SaveLoad::saveInfo()->totalLevelsPlayed, c.levelsPlayed);
        EXPECT_EQ(Prefs::HasKey("saveGame_corrupt"), c.backedUp);
        if (c.backedUp) {
            EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), c.text);
        }
        EXPECT_TRUE(StepUntilInited());
        SaveLoad::Save();
        EXPECT_EQ(Keys(Stored()), kKeyOrder);
    }
}

TEST_F(SaveRecord, ARecordNestedPastTheLimitIsKeptAsideAndWhatReadsIsKept) {
    // A key of a newer version holding 100,000 levels of nesting, next to the player's progress.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string text = R"({"bQ":7,"rC":"{\"r\":[\"{\\\"t\\\":1,\\\"q\\\":250}\"]}","zNewer":{"kept":true},"zDeep":)" +
                             deep + "}";
    Prefs::SetString("saveGame", text);
    Boot();
    ASSERT_NE(SaveLoad::saveInfo(), nullptr);
    EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, 7);
    EXPECT_EQ(CoreSingleton<ResourcesController>::Get()->Coins(), 250);
    EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), text);
    EXPECT_TRUE(Logged("saveGame: the stored record is nested deeper than"));
    EXPECT_TRUE(StepUntilInited());
    SaveLoad::Save();
    OrderedJson saved = Stored();
    EXPECT_EQ(saved["bQ"], 7);
    EXPECT_EQ(saved["zNewer"], (OrderedJson{{"kept", true}}));  // an unknown key that reads is kept
    EXPECT_FALSE(saved.contains("zDeep"));                      // the one cut short is only in the backup
    // The next start reads the saved record as it is.
    const std::string written = Prefs::GetString("saveGame");
    engine::World::Reset();
    engine::Log::StartCapture();
    Prefs::SetString("saveGame", written);
    Boot();
    EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, 7);
    EXPECT_FALSE(Logged("saveGame: the stored record"));
}

TEST_F(SaveRecord, APartThatDoesNotReadIsKeptAsideBeforeItsServiceResetsIt) {
    const std::pair<const char*, std::string> cases[] = {
        {"wallet", R"({"bQ":2,"rC":"{garbage"})"},
        {"wallet entry", R"({"bQ":2,"rC":"{\"r\":[\"{garbage\"]}"})"},
        {"wallet entries not a list", R"({"bQ":2,"rC":"{\"r\":5}"})"},
        {"skips", R"({"bQ":2,"sC":"[1,2]"})"},
        {"level progress", R"({"bQ":2,"lM":["{\"lT\":1,\"lC\":3}","{garbage"]})"},
        {"castle chest", R"({"bQ":2,"rM":"{\"dCCD\":\"{garbage\"}"})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        engine::World::Reset();
        engine::Log::StartCapture();
        Prefs::DeleteAll();
        Prefs::SetString("saveGame", text);
        Boot();
        ASSERT_NE(SaveLoad::saveInfo(), nullptr);
        EXPECT_EQ(SaveLoad::saveInfo()->bugsQuantity, 2);  // the rest of the record is read
        // A part of the wrong shape is named as a part; a field of the wrong type within one as a value.
        EXPECT_TRUE(Logged("saveGame: parts that do not read") || Logged("saveGame: values that do not read"));
        EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), text);
    }
}

TEST_F(SaveRecord, AnEarlierBackupIsNeverOverwritten) {
    Prefs::SetString("saveGame_corrupt", "older damage");
    Prefs::SetString("saveGame", "newer damage");
    Boot();
    EXPECT_EQ(Prefs::GetString("saveGame_corrupt"), "older damage");
    EXPECT_EQ(Prefs::GetString("saveGame_corrupt_2"), "newer damage");
    // The same damage read again (no save happened in between) is not copied twice.
    engine::World::Reset();
    Prefs::SetString("saveGame_corrupt", "older damage");
    Prefs::SetString("saveGame_corrupt_2", "newer damage");
    Prefs::SetString("saveGame", "newer damage");
    Boot();
    EXPECT_FALSE(Prefs::HasKey("saveGame_corrupt_3"));
}

TEST_F(SaveRecord, OlderRecordWithCoinsOnlyInCQKeepsThem) {
    Prefs::SetString("saveGame", R"({"cQ":250,"rC":""})");
    Boot();
    EXPECT_EQ(CoreSingleton<ResourcesController>::Get()->Coins(), 250);
    SaveLoad::Save();
    EXPECT_EQ(Stored()["cQ"], 0);
    EXPECT_EQ(Stored()["rC"], R"({"r":["{\"t\":1,\"q\":250}"]})");
}

TEST_F(SaveRecord, TutorialStatesComeFromTheOlderKeysWhenTheRecordHasNone) {
    Prefs::SetInt("BV", 1);
    Prefs::SetInt("KnightSTATE", 3);
    Prefs::SetInt("PrincessSTATE", 2);
    Prefs::SetInt("Princess2STATE", 4);
    Prefs::SetInt("DailyChestUse", 0);
    Boot();
    EXPECT_EQ(CoreSingleton<TutorController>::Get()->SaveData(),
              R"({"bV":9,"kS":3,"fS":0,"oS":2,"dRS":0,"rS":0,"sS":4,"hS":0})");
}

TEST_F(SaveRecord, SaveBeforeTheRecordWasReadWritesNothing) {
    Prefs::SetString("saveGame", R"({"bQ":9})");
    SaveLoad::Save();  // no rig, nothing read: the stored record must stay as it is
    EXPECT_EQ(Prefs::GetString("saveGame"), R"({"bQ":9})");
}

}  // namespace
