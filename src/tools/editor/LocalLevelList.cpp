/*
 * Fills a parent object with one button copy per entry of the local level list and ties each press
 * to that entry's record. Fill runs at start and can be called again, replacing its earlier
 * buttons each time. Which route a press takes is settled at the press itself: a choice that is
 * set then wins over the carrier and controller.
 */
#include "tools/editor/LocalLevelList.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "tools/editor/EditorChoices.h"
#include "tools/editor/EditorHelper.h"
#include "tools/editor/EditorScreens.h"
#include "tools/editor/InputFieldStandardText.h"

namespace tools::editor {

using namespace engine;

LF_REGISTER_COMPONENT(LocalLevelList)
LF_REGISTER_METHOD(LocalLevelList, Fill)

void LocalLevelList::Serialize(Archive& ar) {
    ar("buttonTemplate", buttonTemplate);
    ar("content", content);
    ar("localLevels", localLevels);
    ar("choice", choice);
    ar("controller", controller);
}

void LocalLevelList::Fill() {
    for (auto& b : buttons)
        if (GameObject* go = b.get()) Object::Destroy(go);
    // Emptied before the list is looked up, so when no list is found the old buttons are gone and
    // none replace them.
    buttons.clear();
    if (!localLevels) localLevels = Ref<LoadLocalLevels>(World::FindObjectOfType<LoadLocalLevels>(true));
    LoadLocalLevels* list = localLevels.get();
    GameObject* parent = content ? content.get() : gameObject();
    if (!list) return;
    for (size_t i = 0; i < list->items.size(); ++i) {
        GameObject* go = Instantiate(buttonTemplate, &parent->transform());
        Button* button = go ? go->GetComponentInChildren<Button>(true) : nullptr;
        if (!button) {
            Log::Error("LocalLevelList: the button template " + buttonTemplate.path + " gives no button");
            return;
        }
        if (Text* label = go->GetComponentInChildren<Text>(true)) label->SetText(list->items[i].levelName);
        buttons.push_back(Ref<GameObject>(go));
        // Each handler keeps its own copy of the record, so a later refill of the items cannot
        // change what an existing button opens.
        const EditorLevelData level = list->items[i];
        button->onClick.AddListener([this, level] {
            if (ChoiceLocalLevelUI* c = choice.get()) {
                c->ClickButton(level);
                return;
            }
            EditorHelper* carrier = EditorHelper::Find();
            if (!carrier || !controller) return;
            // The carrier has to hold the record first, because LoadLevel is called without one.
            carrier->levelData = level;
            controller->LoadLevel();
        });
    }
}

}  // namespace tools::editor
