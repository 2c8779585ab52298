#pragma once
// Fixtures for the level flow and the scene switches: the core rig booted headless over the
// shipped build list (boot, logo, castle, shop, map, twenty standard levels, one rats level, the
// end-of-game scene), or over a small build list written for the test.
#include <string>
#include <utility>
#include <vector>

#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "engine/kernel/object.h"
#include "neighbours.h"

namespace flow {

class FlowTest : public neighbours::CoreRigTest {
protected:
    void SetUp() override;

    // Makes the named build scene the active one at once (its objects' creation steps run now).
    void Open(const std::string& sceneName);
    static int IndexOf(const std::string& sceneName);
    static SceneLoader* Loader();
    // Steps until the running switch has completed (false when it does not within `maxFrames`).
    bool FinishSwitch(int maxFrames = 600, float dt = 1.0f / 60.0f);
    static LevelsManager::LevelsStruct* Standard();
    static int ActiveIndex();
    static std::string ActiveName();
    // Gives the player `lives` lives.
    static void SetLives(int lives);

    // A private content folder with the shipped rig and settings and the given scenes, in build
    // order; each entry is (scene name, its objects as a JSON array text).
    void WriteBuild(const std::vector<std::pair<std::string, std::string>>& scenes);
    // A LevelData asset under "LevelData/<name>".
    void WriteLevelData(const std::string& name, const std::string& fields);
};

// Objects of a level scene: the flow controllers and a camera.
std::string LevelObjects(float winDelay = 0);

}  // namespace flow
