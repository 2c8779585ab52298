#pragma once
// The level catalogue and the player's progress, on the core rig.
//
// The catalogue is built once per process from the scenes of the build (in build order) and the
// "LevelData" assets: every build scene that has an asset of its own name (a first part, of a kind
// other than NO_ONE) is a level of that asset's type. There is one progress record per level type
// (levels completed, attempts), saved in the "saveGame" record as "lM". The catalogue, the current
// level and the two events belong to the process; the five scene indices are set on the rig.
//
// The levels of one type must lie at consecutive build indices: a level's number is its build
// index minus the first build index of its type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/flow/LevelData.h"
#include "core/rig/PackedText.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/event.h"

class LevelsManager : public CoreSingleton<LevelsManager> {
public:
    using EChapterName = levels::EChapterName;
    using EComplexity = levels::EComplexity;

    // The saved form of one level type's progress. The first letter of the key "аC" is the Cyrillic
    // small letter a (U+0430), written and read as these exact bytes.
    struct LevelsStructPS {
        int lT = 0;  // level type
        int lC = 0;  // levels completed
        int aC = 0;  // attempts
        template <class V>
        void Fields(V& v) {
            v("lT", lT);
            v("lC", lC);
            v("\xD0\xB0"
              "C",
              aC);
        }
        bool operator==(const LevelsStructPS&) const = default;
    };

    // The progress of one level type, with its catalogued levels.
    struct LevelsStruct {
        LevelData::LevelType levelType = LevelData::LevelType::NO_ONE;
        int levelsComplete = 0;
        int firstLevel = -1;
        std::vector<engine::Ref<LevelData>> levelsData;
        int quantity = 0;
        int attemptsQuant = 0;
        // The text the record was read from, written back while the record still holds what it held.
        PackedText<LevelsStructPS> saved;
    };

    // What the active level scene is.
    struct CurLevelInfo {
        int fakeLevelNumb = -1;  // while a later part plays: the number of its first part
        int curScene = -1;
        int curLevel = -1;
        int levelStructIndex = -1;
        engine::Ref<LevelData> curLevelData;
    };

    // --- static members ---
    // (type, attempts of the type), raised when a level counts as completed.
    static inline engine::Event<LevelData::LevelType, int> LevelCompleteEvent;
    static inline engine::Event<> LevelsCompleteUpdate;

    // --- fields set on the rig ---
    int logoScene = 1;
    int castleScene = 2;
    int thanksForPlaying = -1;
    int shopScene = 3;
    int mapScene = 4;

    // --- catalogue and progress ---
    static void Init();
    // `curBonusLevel` is accepted and not used; null `data`: no saved records.
    void LoadData(int32_t curBonusLevel, const std::vector<std::string>* data);
    // One saved text per record, in record order.
    std::vector<std::string> ToStrings() const;

    static LevelData::LevelType GetCurLevelType();
    static int GetCurLevel();
    static std::string GetCurChapterName();
    static EComplexity GetCurComplexity();
    static LevelData* GetCurLevelData();
    static WinLooseCondition::Table* GetWinConditions();
    static WinLooseCondition::Table* GetLooseConditions();
    static int GetReward();
    // The solution paths of the current level, in asset order (empty when it has none); none when
    // the active scene is no level.
    static std::optional<std::vector<std::vector<int32_t>>> GetSolutionsList();
    static bool CurLevelIsGameplay();
    static bool CurLevelIsCastle();
    static bool IsContinuedLevel();
    static LevelsStruct* GetLevelStruct(LevelData::LevelType type);
    static int GetNextLevel(LevelData::LevelType type);
    static int GetNextLevel();
    static bool IsLastLevel(LevelData::LevelType type);
    static bool IsLastLevel();
    static int GetIndexScene(LevelData::LevelType type, int index);
    static int GetLevelsQuantity(LevelData::LevelType type);
    static bool NextLevelIsAvail(LevelData::LevelType type);
    static int GetCastleScene(bool loadFromMap);
    static int GetLogoScene();
    static int GetShopScene();
    static int GetMapScene();
    static int GetThanksForPlayingScene();
    static void SaveLevelForStore();
    static void ReturnFromStore();
    static void LevelStageChange(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    static void LevelComplete();
    static void StartNewScene();
    static int GetLevelAttempts();
    static int GetLevelAttmeptsWithClear();
    static void DebugSkipMore(int quantity);
    static std::string ChapterNameTranslator(EChapterName chapter);

    // The records (none until the catalogue is built) and the current level (none outside levels).
    static std::vector<LevelsStruct>* levelsStructs();
    static CurLevelInfo* curLevelInfo();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Works out the current level for the active scene; true when there is one.
    static bool Refresh();
    static LevelsStruct* CurStruct();

    bool subscribed_ = false;
};
