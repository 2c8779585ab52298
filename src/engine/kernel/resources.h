#pragma once
// Loadable resources and templates under content/resources, addressed by path without extension
// ("CoreRig", "LevelData/Level_1", "Fluid Blueprints/Water10").
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {

class Asset;
class GameObject;
class Transform;
struct TemplateRef;

class Resources {
public:
    static void SetContentRoot(std::string dir);   // the content/ folder
    static const std::string& ContentRoot();
    static std::string ResourcePath(const std::string& path);  // file path of a resource
    static std::string FileName(const std::string& path);      // "resources/<path>.json", for messages

    // Data asset by path; null (with a logged error) when missing, unreadable or of another type.
    static Asset* LoadAsset(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    // Every asset under a folder, in load order (sorted by path).
    static std::vector<Asset*> LoadAllAssets(const std::string& folder);
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (Asset* a : LoadAllAssets(folder))
            if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    // The paths of every data file (assets and templates) under a folder, sorted.
    static std::vector<std::string> ListData(const std::string& folder);
    // The templates under a folder (its data files that are no asset), in path order: what a
    // resource folder of templates offers, as TemplateRefs of their paths.
    static std::vector<TemplateRef> ListTemplates(const std::string& folder);
    // The parsed data of a template or other data file; null when missing or broken (logged).
    static const nlohmann::json* LoadData(const std::string& path);
    static bool Exists(const std::string& path);

    // Unloads assets nothing references any more (here: drops cached template data).
    static void UnloadUnusedAssets();
    static void Clear();
};

// Instantiates a template at a pose, optionally under a parent, optionally inactive.
// Every component's creation step has run when this returns. Null (logged) on a missing template.
GameObject* Instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation = Quat::Identity(),
                        Transform* parent = nullptr, bool active = true);
GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr);
// Copies a live object tree; references inside the tree point to the copies.
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace engine
