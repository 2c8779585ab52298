/*
 * Keeps the list of known scenes and carries out switches between them. LoadScene and
 * LoadSceneAsync only record a request; ProcessPending later acts on it, while LoadSceneImmediate
 * switches at once if the world allows it. All routes end in Activate, which reads the file,
 * removes the old scene's objects and builds the new ones. Build indices are positions in the
 * list, and an index of -1 marks a scene that was not found.
 */
#include "engine/kernel/scene.h"
#include "engine/kernel/scene_data_filter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json_record.h"
#include "engine/kernel/loader.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

Event<const SceneInfo&> SceneManager::sceneLoaded;

namespace {
struct SceneState {
    std::vector<SceneInfo> build;
    SceneInfo active;
    // A single slot, with -1 for no request: a second LoadScene before the switch replaces the
    // first.
    int pendingSync = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async;
};
SceneState& SS() {
    static SceneState s;
    return s;
}
}  // namespace

bool SceneManager::LoadBuildList(const std::string& file) {
    fs::path p = fs::path(Resources::ContentRoot()) / file;
    std::ifstream in(p);
    if (!in) {
        Log::Error("Build list not found: " + p.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    std::string error = "no \"scenes\" list";
    if (json::ParseText(ss.str(), j, &error) != json::ParseStatus::Ok || !j.is_object() || !j.contains("scenes") ||
        !j["scenes"].is_array()) {
        Log::Error("Broken build list " + p.string() + ": " + error);
        return false;
    }
    std::vector<SceneInfo> list;
    for (auto& e : j["scenes"]) {
        if (!e.is_string()) {
            Log::Error("Build list " + p.string() + ": entry " + std::to_string(list.size()) + " of \"scenes\" is a " +
                       e.type_name() + ", not a scene path; skipped");
            continue;
        }
        SceneInfo info;
        // Counts accepted entries only, so a skipped one leaves no gap: in ["a.json", 5, "b.json"]
        // the last gets index 1.
        info.buildIndex = static_cast<int>(list.size());
        info.path = e.get<std::string>();
        // "scenes/Logo.json" gives "Logo", the name GetSceneByName compares with.
        info.name = fs::path(info.path).stem().string();
        list.push_back(info);
    }
    SetBuildList(std::move(list));
    return true;
}

void SceneManager::SetBuildList(std::vector<SceneInfo> scenes) {
    // Overwrites whatever indices the caller set, because GetSceneByBuildIndex uses the index as a
    // position in this vector.
    for (size_t i = 0; i < scenes.size(); ++i) scenes[i].buildIndex = static_cast<int>(i);
    SS().build = std::move(scenes);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SS().build.size()); }

SceneInfo SceneManager::GetSceneByBuildIndex(int index) {
    if (index < 0 || index >= sceneCountInBuildSettings()) return {};
    return SS().build[static_cast<size_t>(index)];
}

SceneInfo SceneManager::GetSceneByName(const std::string& name) {
    // The match is exact, and if two scenes share a file name the earlier one in the list wins.
    for (auto& s : SS().build)
        if (s.name == name) return s;
    return {};
}

std::string SceneManager::GetScenePathByBuildIndex(int index) { return GetSceneByBuildIndex(index).path; }

const SceneInfo& SceneManager::GetActiveScene() { return SS().active; }

void SceneManager::LoadScene(int buildIndex) {
    if (!GetSceneByBuildIndex(buildIndex).IsValid()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    SS().pendingSync = buildIndex;
}

void SceneManager::LoadScene(const std::string& name) {
    SceneInfo s = GetSceneByName(name);
    if (!s.IsValid()) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    SS().pendingSync = s.buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!GetSceneByBuildIndex(buildIndex).IsValid()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = buildIndex;
    // ProcessPending compares against this frame, so a load never advances in the frame it was
    // requested.
    op->startFrame = Time::frameCount;
    SS().async.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneInfo s = GetSceneByName(name);
    if (!s.IsValid()) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(s.buildIndex);
}

// Reads and parses everything before touching the world, so a missing or broken file leaves the
// running scene whole. Callers check the index first.
bool SceneManager::Activate(int buildIndex) {
    SceneInfo info = GetSceneByBuildIndex(buildIndex);
    fs::path p = fs::path(Resources::ContentRoot()) / info.path;
    std::ifstream in(p);
    Json j;
    std::string error = "missing";
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        error = "not a JSON object";
        // Forces the object check below to fail, whatever the parser left in j.
        if (json::ParseText(ss.str(), j, &error) != json::ParseStatus::Ok) j = nullptr;
    }
    if (!j.is_object()) {
        Log::Error("Scene file " + p.string() + " is missing or broken (" + error + "); the current scene stays");
        return false;
    }
    if (const auto& filter = SceneDataFilter()) filter(info, j);
    // The order matters from here: old objects go first, then the hooks run with neither scene's
    // objects present. The active scene is set before Build, so code that runs while objects are
    // made already sees the new one. Listeners of sceneLoaded come after the build.
    World::UnloadSceneObjects();
    for (const auto& hook : oldSceneGone) hook();
    World::activeSceneIndex = buildIndex;
    SS().active = info;
    DataLoader::Options opt;
    // A scene without an "objects" entry loads as an empty scene.
    DataLoader::Build(j.contains("objects") ? j["objects"] : Json::array(), info.path, opt);
    sceneLoaded.Invoke(info);
    World::PreloadAll();
    return true;
}

bool SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!GetSceneByBuildIndex(buildIndex).IsValid()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    if (const char* why = World::SceneUnloadRefusal()) {
        Log::Error("LoadSceneImmediate(" + std::to_string(buildIndex) + ") asked for " + why +
                   "; the scene loads at the start of the next frame instead");
        // Takes the same slot as any LoadScene call, so it replaces a switch already waiting
        // there.
        LoadScene(buildIndex);
        return false;
    }
    return Activate(buildIndex);
}

void SceneManager::ProcessPending() {
    auto& s = SS();
    if (s.pendingSync >= 0) {
        int i = s.pendingSync;
        // Cleared before activating, so a LoadScene called while the new scene is being built is
        // kept for the next call instead of being wiped.
        s.pendingSync = -1;
        Activate(i);
    }
    if (s.async.empty()) return;
    // Loads run one at a time in request order.
    auto op = s.async.front();
    // Progress takes one call and activation a later one. With one call per frame, a load
    // requested in frame 10 reaches 0.9 in frame 11 and can activate in frame 12.
    if (op->progress_ < 0.9f) {
        if (Time::frameCount > op->startFrame) op->progress_ = 0.9f;
        return;
    }
    // An operation held here also holds up every background load queued behind it.
    if (!op->allowSceneActivation) return;
    // Removed before activating, so code run by the switch can queue new loads or reset the queue;
    // the local shared_ptr keeps the operation alive until its notice is sent.
    s.async.erase(s.async.begin());
    Activate(op->index_);
    op->progress_ = 1.0f;
    // Set before the notice, so listeners already see isDone() as true.
    op->done_ = true;
    op->completed.Invoke(op.get());
}

// The build list stays, so scenes can be loaded again without rereading it. Listeners of
// sceneLoaded are dropped and must subscribe again, and a background load still queued will never
// complete.
void SceneManager::Reset() {
    auto& s = SS();
    s.active = {};
    s.pendingSync = -1;
    s.async.clear();
    sceneLoaded.Clear();
}

}  // namespace engine
