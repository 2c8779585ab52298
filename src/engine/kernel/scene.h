#pragma once
// Scenes: data files under content/scenes listed in a build list (content/scenes/build.json). Loading
// a scene destroys every object not marked to survive scene loads and creates the scene's objects.
// A background load reports progress up to 0.9 while activation is held; once allowed, the switch
// happens at the start of a following frame and the completion notice goes out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/event.h"

namespace engine {

struct SceneInfo {
    int buildIndex = -1;
    std::string path;  // relative to content/, e.g. "scenes/Logo.json"
    std::string name;  // file name without extension
    bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Raised once, after the scene's objects were created.
    Event<AsyncOperation*> completed;
    int buildIndex() const { return index_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int index_ = -1;
    int startFrame = 0;
};

class SceneManager {
public:
    // Reads the build list; false (logged) when missing or broken.
    static bool LoadBuildList(const std::string& file = "scenes/build.json");
    static void SetBuildList(std::vector<SceneInfo> scenes);
    static int sceneCountInBuildSettings();
    static SceneInfo GetSceneByBuildIndex(int index);
    static SceneInfo GetSceneByName(const std::string& name);
    static std::string GetScenePathByBuildIndex(int index);
    static const SceneInfo& GetActiveScene();

    // Switches at the start of the next frame.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Loads now (tools, tests, start-up). Asked for during a frame or from a hook or sequence of an
    // object it would unload, it logs an error and loads at the start of the next frame instead.
    // False when it did not load now.
    static bool LoadSceneImmediate(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Raised after a scene's objects were created (index of the new scene).
    static Event<const SceneInfo&> sceneLoaded;
    // Called when a scene switch has destroyed the old scene's objects, before the new scene's are
    // made (engine systems that start each scene afresh; kept over Reset).
    static inline std::vector<std::function<void()>> oldSceneGone;

    static void ProcessPending();  // called by the frame driver
    static void Reset();

private:
    static bool Activate(int buildIndex);
};

}  // namespace engine
