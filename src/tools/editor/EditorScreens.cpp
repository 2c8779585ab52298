/*
 * Moves a stored level record into the editing scene, and hides or restores the editor's controls.
 * When the carrier asks for a local load, Start passes its record to ClickButton, which hands it
 * to the builder, copies its names and background into MainEditorUI's static values and then
 * switches the step bar to Puzzle. Those statics outlive a scene, so ResetShared has to put them
 * back by hand.
 */
#include "tools/editor/EditorScreens.h"

#include "tools/editor/EditorChoices.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorMenus.h"
#include "tools/editor/LoadLevel.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(MainEditorUI)
LF_REGISTER_COMPONENT(ChoiceLocalLevelUI)
LF_REGISTER_METHOD(MainEditorUI, SetNotActive)

void MainEditorUI::SetNotActive() {
    // The list starts over on each call and children already hidden are skipped below, so
    // ShowHidden has to run before the next SetNotActive, or the first set is forgotten.
    activeUiList.clear();
    hasActiveUiList = true;
    for (Transform* child : transform().children()) {
        GameObject* go = child ? child->gameObject() : nullptr;
        if (!go || !go->activeSelf()) continue;
        activeUiList.push_back(Ref<GameObject>(go));
        go->SetActive(false);
    }
}

void MainEditorUI::ShowHidden() {
    if (!hasActiveUiList) return;
    for (auto& r : activeUiList)
        if (GameObject* go = r.get()) go->SetActive(true);
    activeUiList.clear();
}

void MainEditorUI::ResetShared() {
    LevelName.clear();
    NameCastle.clear();
    backgroundVariant = 0;
    activeUiList.clear();
    hasActiveUiList = false;
    MainMenuUI::hiddenForList.clear();
    NewUITop::state = NewUITop::StateUI::CastleBackGround;
    SwipeManager::swipeDirection = SwipeManager::Swipe::None;
}

void ChoiceLocalLevelUI::Serialize(Archive& ar) {
    ar("MainScrollView", MainScrollView);
    ar("newUiTop", newUiTop);
    ar("helper", helper);
}

void ChoiceLocalLevelUI::Start() {
    EditorHelper* carrier = helper ? helper.get() : EditorHelper::Find();
    if (carrier && carrier->variant == EditorHelper::VariantLoad::localLoad && carrier->levelData)
        ClickButton(*carrier->levelData);
}

void ChoiceLocalLevelUI::ClickButton(const EditorLevelData& level) {
    MainMenuUI::hiddenForList.clear();
    if (LoadLevelEditor* builder = World::FindObjectOfType<LoadLevelEditor>(true)) builder->LoadLevelInEditor(level);
    gameObject()->SetActive(false);
    if (GameObject* view = MainScrollView.get()) view->SetActive(true);
    // Set before ChangeStateUI below, so that code run by the switch finds the new level's values.
    MainEditorUI::LevelName = level.levelName;
    MainEditorUI::NameCastle = level.foregroundVariant;
    MainEditorUI::backgroundVariant = level.backgroundVariant;
    NewUITop* top = newUiTop ? newUiTop.get() : World::FindObjectOfType<NewUITop>();
    if (top) top->ChangeStateUI(NewUITop::StateUI::Puzzle);
}

}  // namespace tools::editor
