// --export-levels DIR: the level file of every catalogued level (a scene of the build with level
// data of a level type), split from its scene.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/flow/LevelData.h"
#include "engine/application.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "tools/editor/LevelExport.h"
#include "tools/editor/LevelStore.h"

namespace tools::editor {
namespace {

int ExportAll(const std::string& dir) {
    int written = 0, failed = 0;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        const engine::SceneInfo info = engine::SceneManager::GetSceneByBuildIndex(i);
        const std::string dataPath = "LevelData/" + info.name;
        if (!engine::Resources::Exists(dataPath)) continue;
        auto* data = engine::Resources::Load<LevelData>(dataPath);
        if (!data || data->type == LevelData::LevelType::NO_ONE) continue;
        std::ifstream in(std::filesystem::path(engine::Resources::ContentRoot()) / info.path);
        std::stringstream text;
        text << in.rdbuf();
        engine::json::Json scene;
        LevelExportResult result;
        std::string why;
        if (engine::json::ParseText(text.str(), scene) != engine::json::ParseStatus::Ok ||
            !ExportLevel(scene, info.name, LevelTable{}, result) || !LevelStore::Save(dir, result.record, why)) {
            engine::Log::Error("Level " + info.name + " not exported" + (why.empty() ? "" : ": " + why));
            ++failed;
            continue;
        }
        ++written;
    }
    engine::Log::Info("Exported " + std::to_string(written) + " level files to " + dir);
    return failed == 0 ? 0 : 1;
}

[[maybe_unused]] const bool kRegistered = [] {
    engine::Application::exportLevels = ExportAll;
    return true;
}();

}  // namespace
}  // namespace tools::editor
