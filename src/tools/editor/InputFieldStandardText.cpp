/*
 * Lists the stored levels and checks the name typed for a new one against them. Start proposes a
 * default name from a counter kept in the preferences, then ValueChangeCheck runs on it and on
 * each later edit, showing either the accept or the reject control. When the dialog hides, the
 * field's text is handed to MainEditorUI::LevelName.
 */
#include "tools/editor/InputFieldStandardText.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/LevelStore.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(LoadLocalLevels)
LF_REGISTER_COMPONENT(InputFieldStandardText)
LF_REGISTER_METHOD(LoadLocalLevels, LoadJson)

void LoadLocalLevels::Awake() { LoadJsonAsResource(); }

void LoadLocalLevels::LoadJsonAsResource(const std::string&) {
    items.clear();
    dictionaryPaths.clear();
    pathToDelete.clear();
    for (auto& listed : LevelStore::List(LevelStore::Folder())) {
        // The path and the level are pushed together, so one index finds both. LoadItemAndroid
        // adds a level without a path.
        pathToDelete.push_back(listed.path);
        items.push_back(std::move(listed.level));
    }
}

void LoadLocalLevels::LoadItemAndroid(const std::string& text) {
    EditorLevelData d;
    if (LevelFromText(text, d, "Level text")) items.push_back(std::move(d));
}

void InputFieldStandardText::Serialize(Archive& ar) {
    ar("inputField", inputField);
    ar("localLevels", localLevels);
    ar("acceptButton", acceptButton);
    ar("notAcceptButton", notAcceptButton);
}

std::string InputFieldStandardText::GetIndexNewLevel() {
    if (!Prefs::HasKey("indexEditorLevel")) Prefs::SetInt("indexEditorLevel", 1);
    if (!localLevels) localLevels = Ref<LoadLocalLevels>(World::FindObjectOfType<LoadLocalLevels>(true));
    int index = Prefs::GetInt("indexEditorLevel", 1);
    // Each match moves the index on while the list is walked once: from 1, levels listed as
    // MyLevel1 and MyLevel2 give 3. The result is stored, so the next search starts there.
    if (LoadLocalLevels* list = localLevels.get())
        for (const EditorLevelData& level : list->items)
            if (level.levelName == "MyLevel" + std::to_string(index)) ++index;
    Prefs::SetInt("indexEditorLevel", index);
    return std::to_string(index);
}

void InputFieldStandardText::Start() {
    const std::string name = "MyLevel" + GetIndexNewLevel();
    InputField* field = inputField.get();
    if (field) {
        field->SetTextWithoutNotify(name);
        token_ = field->onValueChanged.AddListener([this](std::string v) { ValueChangeCheck(v); });
    }
    if (GameObject* a = acceptButton.get()) a->SetActive(false);
    if (GameObject* r = notAcceptButton.get()) r->SetActive(false);
    const size_t count = localLevels ? localLevels->items.size() : 0;
    isNameUnique.assign(count, false);
    // OnDisable tests this, so a dialog hidden before Start ran does not overwrite LevelName with
    // text that was never prepared.
    started_ = true;
    // The text was set without notifying, so the first check has to be made by hand.
    ValueChangeCheck(field ? field->text : name);
}

void InputFieldStandardText::ValueChangeCheck(const std::string& candidate) {
    bool unique = true;
    if (LoadLocalLevels* list = localLevels.get()) {
        isNameUnique.resize(list->items.size());
        // No early exit: every level gets its own flag, at the same index as in items. With no
        // levels, only IsLevelNameAllowed decides.
        for (size_t i = 0; i < list->items.size(); ++i) {
            isNameUnique[i] = candidate != list->items[i].levelName;
            unique = unique && isNameUnique[i];
        }
    }
    const bool ok = unique && IsLevelNameAllowed(candidate);
    if (GameObject* a = acceptButton.get()) a->SetActive(ok);
    if (GameObject* r = notAcceptButton.get()) r->SetActive(!ok);
}

void InputFieldStandardText::ShowRejected() {
    if (GameObject* a = acceptButton.get()) a->SetActive(false);
    if (GameObject* r = notAcceptButton.get()) r->SetActive(true);
}

void InputFieldStandardText::OnDisable() {
    // The dialog hides: its name becomes the level's name.
    if (!started_) return;
    if (InputField* field = inputField.get()) MainEditorUI::LevelName = field->text;
}

void InputFieldStandardText::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (InputField* field = inputField.get()) field->onValueChanged.RemoveListener(token_);
}

}  // namespace tools::editor
