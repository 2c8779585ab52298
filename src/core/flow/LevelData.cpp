#include "core/flow/LevelData.h"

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

int32_t LevelData::GetReward() const {
    if (fixedReward != 0) return fixedReward;
    return engine::Random::Global().Range(minReward, maxReward);
}

std::vector<std::vector<int32_t>> LevelData::GetSolutionsList() const {
    std::vector<std::vector<int32_t>> out;
    out.reserve(solutions.size());
    for (const Solution& s : solutions) out.push_back(s.path);
    return out;
}

bool LevelData::isCompleteByMap() const { return engine::Prefs::GetInt(name() + "_complete", 0) == 1; }

void LevelData::SetCompleteByMap(bool complete) { engine::Prefs::SetInt(name() + "_complete", complete ? 1 : 0); }
