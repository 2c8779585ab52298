// The level catalogue from the build list and the "LevelData" assets, the per-type progress in the
// saved game, the next level, completion, multi-scene levels, rats availability and chapter names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "flow_fixture.h"

namespace {
using LevelType = LevelData::LevelType;
using Chapter = LevelsManager::EChapterName;

// Fixture for the level catalogue. A test opens a scene of the shipped build, or of a small build
// it has written first, and then asks LevelsManager, whose answers depend on the scene just
// opened. No level is really played: wins are raised as events and progress is set on the live
// records.
class Catalogue : public flow::FlowTest {
protected:
    // Raises the game over on the event hub directly, so the catalogue's reaction is tested
    // without the win rules or their delay.
    static void Win() { EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win); }
    // The progress records as the strings that go into the saved game, one per level type and in
    // record order.
    static std::vector<std::string> Saved() { return CoreSingleton<LevelsManager>::Get()->ToStrings(); }
};

TEST_F(Catalogue, TheShippedBuildHasTwentyThreeStandardLevelsOneRatsLevelAndOneDuel) {
    Open("Castle");
    const auto* records = LevelsManager::levelsStructs();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].levelType, LevelType::STANDART);
    EXPECT_EQ((*records)[0].quantity, 23);
    // firstLevel is a build index, not a level number, so it is compared through the scene's name.
    EXPECT_EQ((*records)[0].firstLevel, IndexOf("Level_001"));
    // The standard run is consecutive in the build and ends before the closing scene.
    EXPECT_EQ(LevelsManager::GetIndexScene(LevelType::STANDART, 22), IndexOf("Level_023"));
    EXPECT_EQ(LevelsManager::GetThanksForPlayingScene(), IndexOf("Thank you"));
    EXPECT_EQ((*records)[1].levelType, LevelType::RATS);
    EXPECT_EQ((*records)[1].quantity, 1);
    // The duel level is a group of its own: the standard numbering stays.
    EXPECT_EQ((*records)[2].levelType, LevelType::FIGHT);
    EXPECT_EQ((*records)[2].quantity, 1);
    EXPECT_EQ((*records)[2].firstLevel, IndexOf("Level_Duel_01"));
    EXPECT_TRUE(Logged("LevelData for level: Logo not found"));
    // A first start: one record per type, nothing completed, no attempts.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"{\"lT\":1,\"lC\":0,\"\xD0\xB0" "C\":0}", "{\"lT\":2,\"lC\":0,\"\xD0\xB0" "C\":0}",
                                                 "{\"lT\":3,\"lC\":0,\"\xD0\xB0" "C\":0}"}));
    // The next level is a zero-based number equal to the completed count, so 0 here means
    // Level_001.
    EXPECT_EQ(LevelsManager::GetNextLevel(LevelType::STANDART), 0);
    EXPECT_EQ(LevelsManager::GetIndexScene(LevelType::STANDART, 0), IndexOf("Level_001"));
    // The castle is no numbered level, so the level number and the reward both answer -1.
    EXPECT_EQ(LevelsManager::GetCurLevel(), -1);
    EXPECT_EQ(LevelsManager::GetCurChapterName(), "chapterNotInited_1");
    EXPECT_EQ(LevelsManager::GetReward(), -1);
    EXPECT_TRUE(LevelsManager::CurLevelIsCastle());
}

TEST_F(Catalogue, SavedRecordsKeepTheirOrderAndANewTypeIsAppended) {
    // The last key starts with the two bytes D0 B0, not an ASCII "a". The literal is split after
    // them because the C would otherwise be read as a further hex digit of the escape.
    const std::string fight = "{\"lT\":3,\"lC\":2,\"\xD0\xB0" "C\":9}";
    // The extra spaces are deliberate: the comparison at the end passes only if the text read is
    // kept, not if the record is printed again.
    const std::string standard = "{ \"lT\": 1, \"lC\": 12, \"\xD0\xB0" "C\": 40 }";
    engine::json::OrderedJson record = engine::json::OrderedJson::object();
    // The list holds strings that are themselves JSON, which is why searches in the saved game
    // below look for escaped quotes.
    record["lM"] = {fight, standard};
    engine::Prefs::SetString("saveGame", engine::json::Dump(record));
    Open("Castle");
    const auto& records = *LevelsManager::levelsStructs();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].levelType, LevelType::FIGHT);
    // Quantity and first level are not part of the saved text; they are filled in from the build
    // for a record that was read.
    EXPECT_EQ(records[0].quantity, 1);
    EXPECT_EQ(records[0].firstLevel, IndexOf("Level_Duel_01"));
    EXPECT_EQ(records[1].levelsComplete, 12);
    EXPECT_EQ(records[1].attemptsQuant, 40);
    EXPECT_EQ(records[2].levelType, LevelType::RATS);
    // Unchanged records are written back as they were read.
    EXPECT_EQ(Saved()[0], fight);
    EXPECT_EQ(Saved()[1], standard);
}

TEST_F(Catalogue, WinningCountsANewLevelOnceAndSaves) {
    Open("Level_001");
    int completions = 0;
    LevelsManager::LevelCompleteEvent.Add([&](LevelType t, int) {
        EXPECT_EQ(t, LevelType::STANDART);
        ++completions;
    });
    // Level_001 has number 0 and nothing is completed yet, so this win is of the next level and
    // moves the count from 0 to 1.
    Win();
    EXPECT_EQ(Standard()->levelsComplete, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(engine::Prefs::GetString("saveGame").find("\\\"lC\\\":1"), std::string::npos);
    // Winning it again (an old level now) changes nothing and saves nothing.
    engine::Prefs::DeleteKey("saveGame");
    Win();
    EXPECT_EQ(Standard()->levelsComplete, 1);
    // The key was deleted before the second win, so finding it again would mean a save took place.
    EXPECT_FALSE(engine::Prefs::HasKey("saveGame"));
}

TEST_F(Catalogue, AllLevelsComplete) {
    Open("Castle");
    Standard()->levelsComplete = 23;
    EXPECT_EQ(LevelsManager::GetNextLevel(LevelType::STANDART), 23);
    EXPECT_TRUE(LevelsManager::IsLastLevel(LevelType::STANDART));
    // The 23 levels are numbered 0 to 22, so number 23 has no scene.
    EXPECT_EQ(LevelsManager::GetIndexScene(LevelType::STANDART, 23), -1);
    Standard()->levelsComplete = 25;  // more than there are: capped
    EXPECT_EQ(LevelsManager::GetNextLevel(LevelType::STANDART), 23);
}

TEST_F(Catalogue, RatsLevelsOpenAtThirtyAndFiftyCompletedStandardLevels) {
    Open("Castle");
    LevelsManager::LevelsStruct* rats = LevelsManager::GetLevelStruct(LevelType::RATS);
    ASSERT_NE(rats, nullptr);
    // With the single shipped rats level, the cases with one or more completed would be closed by
    // the quantity and never reach the thresholds.
    rats->quantity = 3;  // as if the build had three
    struct Case {
        int standard, rats;
        bool open;
    };
    // The first rats level needs 30 standard levels and the second needs 50: with one rats level
    // done, 49 is too few and 50 opens the next. At 70 with 3 of 3 done, nothing is left to open.
    for (Case c : {Case{29, 0, false}, Case{30, 0, true}, Case{49, 1, false}, Case{50, 1, true}, Case{70, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.standard) + "/" + std::to_string(c.rats));
        Standard()->levelsComplete = c.standard;
        rats->levelsComplete = c.rats;
        EXPECT_EQ(LevelsManager::NextLevelIsAvail(LevelType::RATS), c.open);
    }
    // The standard count is still 70 from the last case, far above the 23 levels there are, and
    // the standard type answers yes all the same.
    EXPECT_TRUE(LevelsManager::NextLevelIsAvail(LevelType::STANDART));
}

TEST_F(Catalogue, TheRatsEventIsSwitchedOnAtThirtyFortyAndFifty) {
    Open("Level_020");
    for (int before : {28, 29, 38, 39, 49}) {
        // Cleared in each round, or the flag set at 30 would still be read at 39.
        engine::Prefs::SetInt("sofiaEventActive", 0);
        Standard()->levelsComplete = before;
        // A win counts only for the level that is next, so the current number must equal the
        // completed count; the opened scene's own number would not match these values.
        LevelsManager::curLevelInfo()->curLevel = before;
        Win();
        const int after = before + 1;
        // The comparisons bind tighter than the conditional, so the expected value is 1 after 30,
        // 40 and 50 and 0 after 29 and 39.
        EXPECT_EQ(engine::Prefs::GetInt("sofiaEventActive"), after == 30 || after == 40 || after == 50 ? 1 : 0) << after;
    }
}

TEST_F(Catalogue, ChapterNames) {
    const std::pair<int, const char*> names[] = {{0, "Green Forest"}, {1, "Cold Desert"},  {2, "Sweet Lands"},
                                                 {3, "Wastelands"},   {4, "Sundown Hills"}, {5, "Misty Woods"},
                                                 {6, "Forgotten Tombs"}, {7, "Castle"}, {8, "ChapterNameTranslator default"},
                                                 {42, "ChapterNameTranslator default"}};
    for (auto [value, name] : names) EXPECT_EQ(LevelsManager::ChapterNameTranslator(static_cast<Chapter>(value)), name);
    Open("Level_012");
    EXPECT_EQ(LevelsManager::GetCurChapterName(), "Cold Desert");
}

TEST_F(Catalogue, TheRewardRangeIncludesBothEnds) {
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"}, {"A", "[]"}, {"B", "[]"}});
    // The text gives the record's members without the outer braces; an empty text writes a record
    // with nothing set.
    WriteLevelData("A", R"("minReward": 10, "maxReward": 20)");
    WriteLevelData("B", R"("minReward": 10, "maxReward": 20, "fixedReward": 7)");
    Open("A");
    std::set<int> seen;
    // Each call draws again. With 11 even chances, missing one value in 2000 draws is practically
    // impossible.
    for (int i = 0; i < 2000; ++i) seen.insert(LevelsManager::GetReward());
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 20);
    // Both ends count: 20 - 10 + 1 = 11 different values.
    EXPECT_EQ(seen.size(), 11u);
    Open("B");
    // The fixed reward wins over the range; 7 lies outside 10 to 20, so it cannot be a lucky draw.
    EXPECT_EQ(LevelsManager::GetReward(), 7);
}

TEST_F(Catalogue, NamesAreComparedExactly) {
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"}, {"level_a", "[]"}, {"Level_B", "[]"}});
    WriteLevelData("Level_A", "");
    WriteLevelData("Level_B", "");
    Open("level_a");
    EXPECT_TRUE(Logged("LevelData for level: level_a not found"));
    // Only Level_B matches its record letter for letter. The scene level_a differs from Level_A in
    // case, so it adds nothing.
    EXPECT_EQ(LevelsManager::GetLevelsQuantity(LevelType::STANDART), 1);
    EXPECT_FALSE(LevelsManager::CurLevelIsGameplay());
}

TEST_F(Catalogue, ATwoSceneLevelCountsOnceWithTheNumberOfItsFirstPart) {
    // Standard levels S0, S1 (two parts: S1 then S1b, whose later part lies after the standard run)
    // and S2.
    WriteBuild({{"Boot", "[]"}, {"Logo", "[]"}, {"Castle", "[]"}, {"Shop", "[]"}, {"Map", "[]"},
                {"S0", "[]"}, {"S1", "[]"}, {"S2", "[]"}, {"S1b", "[]"}});
    WriteLevelData("S0", "");
    WriteLevelData("S1", R"("nextLevel": "LevelData/S1b")");
    WriteLevelData("S1b", R"("prevLevel": "LevelData/S1")");
    WriteLevelData("S2", "");
    Open("Castle");
    EXPECT_TRUE(Logged("LevelData for level: S1b not found"));
    // S0 is done, so S1, number 1, is the next level to count.
    Standard()->levelsComplete = 1;

    Open("S1");
    EXPECT_EQ(LevelsManager::GetCurLevel(), 1);
    Win();  // the first part does not count
    EXPECT_EQ(Standard()->levelsComplete, 1);

    Open("S1b");
    EXPECT_TRUE(LevelsManager::IsContinuedLevel());
    EXPECT_EQ(LevelsManager::GetCurLevel(), 1);  // the first part's number
    // The raw position is kept beside the level number: S0 has build index 5 and S1b has 8, which
    // gives 3.
    EXPECT_EQ(LevelsManager::curLevelInfo()->curLevel, 3);
    Win();
    // The second part counts under number 1, so the total goes from 1 to 2 and S2, number 2, comes
    // next.
    EXPECT_EQ(Standard()->levelsComplete, 2);

    // Replaying the old two-scene level later does not skip the unplayed S2.
    Open("S1");
    Open("S1b");
    Win();
    // Number 1 is already below the completed count of 2, so the replay adds nothing.
    EXPECT_EQ(Standard()->levelsComplete, 2);
}

TEST_F(Catalogue, EveryEntryIntoALevelCountsAnAttemptAndTheCountIsSaved) {
    Open("Castle");
    Loader()->LoadStartLevel();
    // A switch runs over several frames; the attempt can be checked only once it has finished.
    ASSERT_TRUE(FinishSwitch());
    Loader()->ReloadScene();
    ASSERT_TRUE(FinishSwitch());
    // One load and one reload make two attempts; opening the castle added none.
    EXPECT_EQ(Standard()->attemptsQuant, 2);
    EXPECT_EQ(LevelsManager::GetLevelAttempts(), 2);
    SaveLoad::Save();
    EXPECT_NE(engine::Prefs::GetString("saveGame").find("\xD0\xB0" "C\\\":2"), std::string::npos);
    // Returns the count and then sets it to zero, so the plain read has to come before it.
    EXPECT_EQ(LevelsManager::GetLevelAttmeptsWithClear(), 2);
    EXPECT_EQ(LevelsManager::GetLevelAttempts(), 0);
}

TEST_F(Catalogue, TheCompletionMarkOfTheCastleMap) {
    Open("Level_003");
    LevelData* data = LevelsManager::GetCurLevelData();
    // Scenes without level data are possible, so the pointer is checked before it is used.
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isCompleteByMap());
    data->SetCompleteByMap(true);
    // The mark is stored under a key of its own, made from the scene name and "_complete", and not
    // in the progress records.
    EXPECT_EQ(engine::Prefs::GetInt("Level_003_complete"), 1);
    EXPECT_TRUE(data->isCompleteByMap());
}

}  // namespace
