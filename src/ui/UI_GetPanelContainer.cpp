/*
 * Answers a static request event with a delayed popup. An enabled container hears GetItemEvent,
 * and OnGetItem starts Showing, which raises the shared flag, waits, then fills and opens the
 * panel. The event and the flag are static, so they outlive a container, which is why clearing is
 * hooked to the scene switch as well.
 */
#include "ui/UI_GetPanelContainer.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(UI_GetPanelContainer)
LF_REGISTER_METHOD(UI_GetPanelContainer, GetPanel_Closed)

namespace {
// With this set, later containers skip the subscription, so ClearFlag is added once however many
// popups are created. A run reset lowers it and the next Awake hooks again.
bool sceneHooked = false;
void ClearFlag() { UI_GetPanelContainer::getItemShow = false; }
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    UI_GetPanelContainer::GetItemEvent.Clear();
    sceneHooked = false;
});
}  // namespace

void UI_GetPanelContainer::ItemSettings::Serialize(engine::Archive& ar) {
    ar("name", name);
    ar("itemSceneObject", itemSceneObject);
    ar("item", item);
    ar("glowColor", glowColor);
}

void UI_GetPanelContainer::Serialize(engine::Archive& ar) {
    ar("UI_GetPanel", UI_GetPanel);
    ar("itemLocalize", itemLocalize);
    ar("ItemGlow", ItemGlow);
    ar("itemsSettings", itemsSettings);
}

void UI_GetPanelContainer::Awake() {
    if (!sceneHooked) {
        SceneLoader::SceneSwitched.Add(&ClearFlag);
        sceneHooked = true;
    }
}

void UI_GetPanelContainer::OnEnable() { GetItemEvent.Add(this, &UI_GetPanelContainer::OnGetItem); }

void UI_GetPanelContainer::OnDisable() {
    GetItemEvent.Remove(this, &UI_GetPanelContainer::OnGetItem);
    getItemShow = false;
}

void UI_GetPanelContainer::OnDestroy() { getItemShow = false; }

void UI_GetPanelContainer::OnGetItem(Item item, float) { StartCoroutine(Showing(item)); }

engine::Sequence UI_GetPanelContainer::Showing(Item item) {
    getItemShow = true;
    co_await engine::WaitForSeconds(2.0f);
    // The pictures are switched off first, or an earlier item's picture would stay beside the new
    // one.
    for (auto& s : itemsSettings)
        if (s.itemSceneObject) s.itemSceneObject->SetActive(false);
    if (UI_GetPanel) UI_GetPanel->SetActive(true);
    // There is no break: if an item is listed twice, the last entry's glow and name win. An
    // unlisted item opens the panel without a picture.
    for (auto& s : itemsSettings) {
        if (s.item != item) continue;
        if (s.itemSceneObject) s.itemSceneObject->SetActive(true);
        if (ItemGlow) ItemGlow->color = s.glowColor;
        if (itemLocalize) itemLocalize->SetTerm(s.name);
    }
}
