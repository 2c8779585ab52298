/*
 * Finds JSON files under the content root, parses them and builds assets from them, keeping both
 * results in caches keyed by resource path. LoadAsset builds on LoadData: parsed data names the
 * asset type, the type registry makes the object, and an archive fills its fields. Failures are
 * cached as null, so a bad path is read and logged once until its cache is cleared. The caches own
 * what they hold, so callers get plain pointers that last only as long as the entry.
 */
#include "engine/kernel/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/kernel/archive.h"
#include "engine/json_record.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
struct ResState {
    std::string root = LORNFIELD_CONTENT_DIR;
    std::map<std::string, std::unique_ptr<Json>> data;          // parsed files (null: failed)
    std::map<std::string, std::unique_ptr<Asset>> assets;
};
ResState& RS() {
    static ResState s;
    return s;
}

// A file that cannot be opened returns false without a message, leaving that to the caller; a
// parse failure is logged here.
bool ReadJsonFile(const std::string& file, Json& out, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (json::ParseText(ss.str(), out, &error) != json::ParseStatus::Ok) {
        Log::Error("Broken data file " + what + " (" + file + "): not valid JSON: " + error);
        return false;
    }
    return true;
}
}  // namespace

void Resources::SetContentRoot(std::string dir) {
    RS().root = std::move(dir);
    // Cache keys do not include the root, so entries from the old folder would otherwise answer
    // for the new one. This also frees every asset handed out so far.
    Clear();
}
const std::string& Resources::ContentRoot() { return RS().root; }

std::string Resources::ResourcePath(const std::string& path) {
    // The extension is appended as text, so a dot in the name survives: "Rock.v2" becomes
    // "Rock.v2.json".
    return (fs::path(RS().root) / "resources" / (path + ".json")).string();
}

std::string Resources::FileName(const std::string& path) { return "resources/" + path + ".json"; }

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(ResourcePath(path), ec);
}

const Json* Resources::LoadData(const std::string& path) {
    auto& s = RS();
    auto it = s.data.find(path);
    if (it != s.data.end()) return it->second.get();
    auto j = std::make_unique<Json>();
    const std::string file = ResourcePath(path);
    if (!ReadJsonFile(file, *j, path)) {
        std::error_code ec;
        // A file with broken JSON was already reported by ReadJsonFile; this adds the message for
        // one that is absent.
        if (!fs::exists(file, ec)) Log::Error("Resource not found: " + path);
        s.data[path] = nullptr;
        return nullptr;
    }
    return (s.data[path] = std::move(j)).get();
}

Asset* Resources::LoadAsset(const std::string& path) {
    auto& s = RS();
    if (auto it = s.assets.find(path); it != s.assets.end()) return it->second.get();
    const Json* data = LoadData(path);
    // A resource that cannot be an asset is reported once: later requests find the failure.
    if (!data) {
        s.assets[path] = nullptr;
        return nullptr;
    }
    if (!data->is_object() || !data->contains("type") || !(*data)["type"].is_string()) {
        Log::Error("Resource " + path + " has no asset type");
        s.assets[path] = nullptr;
        return nullptr;
    }
    std::string type = (*data)["type"].get<std::string>();
    auto asset = TypeRegistry::CreateAsset(type);
    if (!asset) {
        Log::Error("Unknown asset type " + type + " in " + path);
        s.assets[path] = nullptr;
        return nullptr;
    }
    asset->path_ = path;
    // The name is the last part of the path: "LevelData/Level_1" gives "Level_1".
    asset->SetName(fs::path(path).filename().string());
    LoadContext ctx;
    ctx.source = FileName(path);
    ctx.object = type;
    // An asset whose own reading code throws keeps the fields it had read.
    try {
        // The archive works on the cached tree itself, not on a copy, so any change made through
        // it would show in later LoadData results.
        Archive ar(true, const_cast<Json&>(*data), &ctx);
        asset->Serialize(ar);
    } catch (const std::exception& e) {
        Log::Error(ctx.source + ": " + type + ": reading its fields threw: " + e.what() +
                   "; the fields read before are kept");
    }
    // Runs even when Serialize threw, so an OnLoaded must cope with fields still at their
    // defaults.
    asset->OnLoaded();
    return (s.assets[path] = std::move(asset)).get();
}

std::vector<std::string> Resources::ListData(const std::string& folder) {
    std::vector<std::string> paths;
    fs::path dir = fs::path(RS().root) / "resources" / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), fs::path(RS().root) / "resources", ec);
        // Dropping the extension and using forward slashes gives the same form of path that
        // LoadData and LoadAsset take as a key.
        std::string p = rel.replace_extension().generic_string();
        paths.push_back(p);
    }
    // Directory iteration has no defined order; sorting makes load order the same on each machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<TemplateRef> Resources::ListTemplates(const std::string& folder) {
    std::vector<TemplateRef> out;
    for (auto& p : ListData(folder)) {
        const Json* d = LoadData(p);
        if (!d || !d->is_object()) continue;
        // Creates an asset and discards it just to learn whether the type is registered. A file
        // with no type, or with an unknown one, is listed as a template.
        if (d->contains("type") && (*d)["type"].is_string() && TypeRegistry::CreateAsset((*d)["type"].get<std::string>()))
            continue;  // an asset
        out.push_back(TemplateRef{p});
    }
    return out;
}

std::vector<Asset*> Resources::LoadAllAssets(const std::string& folder) {
    std::vector<Asset*> out;
    for (auto& p : ListData(folder)) {
        const Json* d = LoadData(p);
        if (!d || !d->contains("type") || !(*d)["type"].is_string()) continue;
        // Checked before LoadAsset, which would log an unknown type as an error and cache the
        // failure.
        if (!TypeRegistry::CreateAsset((*d)["type"].get<std::string>())) continue;  // a template, not an asset
        if (Asset* a = LoadAsset(p)) out.push_back(a);
    }
    return out;
}

// Pointers from LoadData dangle after this, while assets stay alive. Data files that failed are
// tried again on the next request; assets that failed stay failed until Clear.
void Resources::UnloadUnusedAssets() { RS().data.clear(); }

void Resources::Clear() {
    RS().data.clear();
    RS().assets.clear();
}

// The content root is not part of the reset: only the caches are emptied.
static const int kResetResources = RunState::OnReset([] { Resources::Clear(); });

}  // namespace engine
