/*
 * Carries a level record from one scene to another. BackToEditor subscribes to the scene-loaded
 * event before it asks for "Editor"; the handler then unsubscribes and hands the record to the
 * level list's ClickButton. With no record or no level list, the scene simply opens as it is.
 */
#include "tools/editor/EditorHelper.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "tools/editor/EditorScreens.h"

namespace tools::editor {

LF_REGISTER_COMPONENT(EditorHelper)
LF_REGISTER_METHOD(EditorHelper, BackToEditor)

void EditorHelper::Serialize(engine::Archive& ar) { ar("variant", variant); }

void EditorHelper::Awake() {
    // Each editor scene holds a carrier for a start in that scene; the first one made lives on and
    // a later scene's copy gives way to it.
    for (EditorHelper* other : engine::World::FindObjectsOfType<EditorHelper>(true))
        if (other != this && !other->IsDestroyPending()) {
            engine::Object::Destroy(gameObject());
            return;
        }
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void EditorHelper::OnDestroy() {
    // The listener captures this, so it has to leave the event before the component goes.
    if (waiting_) engine::SceneManager::sceneLoaded.Remove(token_);
    waiting_ = false;
}

EditorHelper* EditorHelper::Find() {
    for (EditorHelper* h : engine::World::FindObjectsOfType<EditorHelper>())
        if (!h->IsDestroyPending()) return h;
    return nullptr;
}

void EditorHelper::BackToEditor() {
    // A second call during a pending load keeps the one subscription; another Add would overwrite
    // token_ and leave the first impossible to remove.
    if (!waiting_) {
        token_ = engine::SceneManager::sceneLoaded.Add([this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
        waiting_ = true;
    }
    engine::SceneManager::LoadScene("Editor");
}

void EditorHelper::OnSceneLoaded(const engine::SceneInfo& scene) {
    // Loads of other scenes keep the subscription waiting for "Editor".
    if (scene.name != "Editor") return;
    engine::SceneManager::sceneLoaded.Remove(token_);
    waiting_ = false;
    if (!levelData) return;
    if (ChoiceLocalLevelUI* choice = engine::World::FindObjectOfType<ChoiceLocalLevelUI>(true))
        choice->ClickButton(*levelData);
}

}  // namespace tools::editor
