/*
 * Loads a level's record, repairs it once after loading, and answers questions about its reward,
 * solutions and completion mark. OnLoaded makes the two tables non-empty and the reward range
 * ordered, which later readers such as GetReward rely on. The completion mark lives in the
 * preferences, not in the asset.
 */
#include "core/flow/LevelData.h"

#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/kernel/registry.h"

LF_REGISTER_ASSET(LevelData)

void LevelData::Serialize(engine::Archive& ar) {
    ar("solutions", solutions);
    ar("_chapterName", _chapterName);
    ar("_complexity", _complexity);
    ar("winConditions", winConditions);
    ar("looseConditions", looseConditions);
    ar("minReward", minReward);
    ar("maxReward", maxReward);
    ar("fixedReward", fixedReward);
    ar("prevLevel", prevLevel);
    ar("nextLevel", nextLevel);
    ar("notCountable", notCountable);
    ar("levelType", type);  // "type" names the asset class in its file
}

void LevelData::OnLoaded() {
    // A record without what the level flow needs would give a level that never ends (no win rule)
    // or cannot be lost: it takes the catalogue's defaults, the gold level's rules, and says so.
    using C = WinLooseCondition::Condition;
    if (winConditions.empty()) {
        engine::Log::Error("LevelData " + name() + ": no win conditions; the level is won by taking the gold");
        // One report of the condition is enough, as the quantity of 1 says.
        winConditions.push_back({C::PLAYER_GET_GOLD, 1, 0, {}});
    }
    if (looseConditions.empty()) {
        engine::Log::Error("LevelData " + name() + ": no lose conditions; the level is lost when the knight dies, the "
                           "gold melts or the knight is stuck");
        for (C c : {C::PLAYER_DIE, C::GOLD_MELTED, C::PLAYER_STUCK}) looseConditions.push_back({c, 1, 0, {}});
    }
    // Runs after the defaults are filled in, so it covers whatever both tables now hold. A
    // quantity of 0 or -2 becomes 1; larger ones stay.
    for (auto* table : {&winConditions, &looseConditions})
        for (WinLooseCondition::ConditionStruct& entry : *table)
            if (entry.quantity < 1) {
                engine::Log::Error("LevelData " + name() + ": a condition needs " + std::to_string(entry.quantity) +
                                   " reports; it needs 1");
                entry.quantity = 1;
            }
    // Only the upper bound is moved: 50 and 20 become 50 and 50, so the draw gives 50.
    if (minReward > maxReward) {
        engine::Log::Error("LevelData " + name() + ": minReward " + std::to_string(minReward) + " is above maxReward " +
                           std::to_string(maxReward) + "; the reward is " + std::to_string(minReward));
        maxReward = minReward;
    }
}

int32_t LevelData::GetReward() const {
    // 0 stands for "not fixed", so a fixed reward of nothing can't be expressed here; it takes
    // both bounds at 0.
    if (fixedReward != 0) return fixedReward;
    return engine::Random::Global().Range(minReward, maxReward);
}

std::vector<std::vector<int32_t>> LevelData::GetSolutionsList() const {
    std::vector<std::vector<int32_t>> out;
    out.reserve(solutions.size());
    for (const Solution& s : solutions) out.push_back(s.path);
    return out;
}

// The key is built from the asset's name, so renaming an asset loses its mark. A level without an
// entry reads as 0, not complete.
bool LevelData::isCompleteByMap() const { return engine::Prefs::GetInt(name() + "_complete", 0) == 1; }

void LevelData::SetCompleteByMap(bool complete) { engine::Prefs::SetInt(name() + "_complete", complete ? 1 : 0); }
