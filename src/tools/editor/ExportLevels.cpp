// --export-levels DIR: the level file of every catalogued level (a scene of the build with level
// data of a level type), split from its scene; --level-file FILE: a level scene built from a file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/flow/LevelData.h"
#include "engine/application.h"
#include "engine/json_record.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/scene_data_filter.h"
#include "tools/editor/LoadLevel.h"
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

// The level file's scene loads as its shell: the builder first, the rest of the scene that the file
// does not hold after it.
bool UseLevelFile(const std::string& file, const std::string& sceneName) {
    EditorLevelData check;
    if (!LevelStore::ReadFile(file, check)) return false;
    LoadLevel::levelFile = file;
    engine::SceneDataFilter() = [sceneName](const engine::SceneInfo& info, engine::json::Json& scene) {
        if (info.name != sceneName) return;
        LevelExportResult result;
        if (ExportLevel(scene, info.name, LevelTable{}, result)) scene = std::move(result.shell);
    };
    return true;
}

[[maybe_unused]] const bool kRegistered = [] {
    engine::Application::exportLevels = ExportAll;
    engine::Application::useLevelFile = UseLevelFile;
    return true;
}();

}  // namespace
}  // namespace tools::editor
