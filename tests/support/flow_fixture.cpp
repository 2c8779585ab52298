/*
 * Boots the core rig over a list of scenes and lets a test open one and follow the switches
 * between them. SetUp loads the shipped build list. WriteBuild can replace it with a small one in
 * the temporary content folder and has to run before Open, which looks the scene name up in the
 * loaded list. Open asks for the rig before it loads the scene.
 */
#include "flow_fixture.h"

#include <fstream>
#include <sstream>

#include "core/rig/CoreSingleton.h"
#include "core/economy/LifeController.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"

namespace flow {
namespace {
std::string ReadShipped(const std::string& rel) {
    std::ifstream in(std::string(LORNFIELD_CONTENT_DIR) + "/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

void FlowTest::SetUp() {
    CoreRigTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
}

void FlowTest::Open(const std::string& sceneName) {
    const int index = IndexOf(sceneName);
    ASSERT_GE(index, 0) << sceneName;
    Boot();  // as the first scene's objects do, ask for the rig
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(index));
}

int FlowTest::IndexOf(const std::string& sceneName) { return engine::SceneManager::GetSceneByName(sceneName).buildIndex; }

SceneLoader* FlowTest::Loader() { return CoreSingleton<SceneLoader>::Get(); }

bool FlowTest::FinishSwitch(int maxFrames, float dt) {
    // With no switch running this returns true without stepping a frame, so start the switch
    // first.
    return StepUntil([] { return !Loader()->alreadySwitched; }, maxFrames, dt);
}

LevelsManager::LevelsStruct* FlowTest::Standard() { return LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART); }

int FlowTest::ActiveIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }
std::string FlowTest::ActiveName() { return engine::SceneManager::GetActiveScene().name; }

void FlowTest::SetLives(int lives) { LifeController::SetLifeCount(lives); }

void FlowTest::WriteBuild(const std::vector<std::pair<std::string, std::string>>& scenes) {
    // The temporary folder replaces the shipped content root, so the rig, its settings and the
    // transitions are copied in before anything loads them.
    WriteContent("resources/CoreRig.json", ReadShipped("resources/CoreRig.json"));
    WriteContent("resources/GlobalConfigs.json", ReadShipped("resources/GlobalConfigs.json"));
    for (const char* t : {"Shadow", "ShadowReload", "ShadowNext", "ShadowMap", "ShadowShop", "ShadowCastle"})
        WriteContent(std::string("resources/Transitions/") + t + ".json", ReadShipped(std::string("resources/Transitions/") + t + ".json"));
    std::string list = "{\"scenes\": [";
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string path = "scenes/" + scenes[i].first + ".json";
        WriteContent(path, "{\"name\": \"" + scenes[i].first + "\", \"objects\": " + scenes[i].second + "}");
        // Only entries after the first get a leading comma: scenes A and B give "scenes/A.json",
        // "scenes/B.json".
        list += (i ? ", \"" : "\"") + path + "\"";
    }
    WriteContent("scenes/build.json", list + "]}");
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
}

void FlowTest::WriteLevelData(const std::string& name, const std::string& fields) {
    WriteContent("resources/LevelData/" + name + ".json", "{\"type\": \"LevelData\"" + (fields.empty() ? "" : ", " + fields) + "}");
}

std::string LevelObjects(float winDelay) {
    // The delay is spliced in as text between two raw strings; 0 becomes 0.000000, which is still
    // a JSON number.
    return R"([{"name": "Main Camera", "components": [{"type": "Camera"}]},
               {"name": "Level", "components": [{"type": "GameplayController"},
                 {"type": "WinLooseCondition", "winDelay": )" +
           std::to_string(winDelay) + R"(}, {"type": "ActionsController"}]}])";
}

}  // namespace flow
