#pragma once
// The asset that describes one level scene ("LevelData/<scene name>"): its kind, chapter and
// difficulty, the win and lose tables, the coin reward and, for a level that spans several scenes,
// its previous and next parts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"

namespace levels {
// The chapters and difficulty badges of levels (named through LevelsManager).
enum class EChapterName {
    GreenForest = 0,
    ColdDesert = 1,
    SweetLands = 2,
    Wastelands = 3,
    SundownHills = 4,
    MistyWoods = 5,
    ForgottenTombs = 6,
    Castle = 7,
    Default = 8,
};
enum class EComplexity { Normal = 0, Medium = 1, Hard = 2 };
}  // namespace levels

class LevelData : public engine::Asset {
public:
    enum class LevelType { NO_ONE = 0, STANDART = 1, RATS = 2, FIGHT = 3 };

    struct Solution {
        std::vector<int32_t> path;  // ids of the mechanisms to use, in order
        void Serialize(engine::Archive& ar) { ar("path", path); }
    };

    // --- fields, in declaration order ---
    std::vector<Solution> solutions;
    levels::EChapterName _chapterName = levels::EChapterName::GreenForest;
    levels::EComplexity _complexity = levels::EComplexity::Normal;
    WinLooseCondition::Table winConditions;
    WinLooseCondition::Table looseConditions;
    int32_t minReward = 0;
    int32_t maxReward = 0;
    int32_t fixedReward = 0;
    engine::AssetRef<LevelData> prevLevel;
    engine::AssetRef<LevelData> nextLevel;
    bool notCountable = false;
    LevelType type = LevelType::STANDART;

    WinLooseCondition::Table& GetWinConditions() { return winConditions; }
    WinLooseCondition::Table& GetLooseConditions() { return looseConditions; }
    // `fixedReward` when not 0, else a uniform draw from `minReward` to `maxReward`, both included.
    int32_t GetReward() const;
    std::vector<std::vector<int32_t>> GetSolutionsList() const;

    // The castle map's completion mark: the preferences int "<asset name>_complete" equals 1.
    bool isCompleteByMap() const;
    void SetCompleteByMap(bool complete);

    void Serialize(engine::Archive& ar) override;
    // Checks the record: missing rules take the catalogue's defaults (logged by name).
    void OnLoaded() override;
};
