/*
 * Keeps one object alive that loads the menu scene when F10 goes down. The hook on scene switches
 * calls Ensure, which creates the object if the shared reference is empty. Awake fills that
 * reference, Update polls the key and OnDestroy clears the reference again.
 */
#include "tools/editor/EditorOpener.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"

namespace tools::editor {

LF_REGISTER_COMPONENT(EditorOpener)

namespace {
engine::Ref<EditorOpener>& Instance() {
    static engine::Ref<EditorOpener> instance;
    return instance;
}
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { Instance().reset(); });

// Every scene switch of a developer run finds the opener waiting.
[[maybe_unused]] const bool kHooked = (engine::SceneManager::oldSceneGone.push_back([] {
    if (engine::Application::DevMode()) EditorOpener::Ensure();
}), true);
}  // namespace

EditorOpener* EditorOpener::Ensure() {
    if (EditorOpener* o = Instance().get()) return o;
    if (!engine::Application::DevMode()) return nullptr;
    engine::GameObject* g = engine::GameObject::Create("EditorOpener");
    engine::GameObject::DontDestroyOnLoad(g);
    return g->AddComponent<EditorOpener>();
}

void EditorOpener::Awake() {
    // A second opener, or one outside a developer run, destroys its own object, so that one key
    // press is not handled by two openers.
    if (!engine::Application::DevMode() || (Instance() && Instance().get() != this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
}

void EditorOpener::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the reference to the opener that stays.
    if (Instance().get() == this) Instance().reset();
}

void EditorOpener::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::F10)) return;
    if (engine::SceneManager::GetActiveScene().name == kMenuScene) return;
    engine::Log::Info("Editor opened (F10)");
    engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace tools::editor
