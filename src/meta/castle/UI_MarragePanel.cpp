/*
 * Presents one wedding offer at a time and runs its purchase. OpenPanel stores the item and the
 * purchase callback, and Buy checks the wallet, then uses up both. Buy takes no coins and leaves
 * the item's state alone, so that work belongs to the callback.
 */
#include "meta/castle/UI_MarragePanel.h"

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_MarragePanel)
LF_REGISTER_METHOD(UI_MarragePanel, Buy)

void UI_MarragePanel::PrincessData::Serialize(engine::Archive& ar) {
    ar("name", name);
    ar("skeletonObject", skeletonObject);
    ar("weddingItem", weddingItem);
}

void UI_MarragePanel::Serialize(engine::Archive& ar) {
    ar("panel", panel);
    ar("buyWeddingItem", buyWeddingItem);
    ar("bonusDescription", bonusDescription);
    ar("weddingItemIcon", weddingItemIcon);
    ar("cost", cost);
    ar("princesses", princesses);
    ar("trToRebuild", trToRebuild);
}

// The item is borrowed, not copied: it must stay at its address until Buy clears it or another
// opening replaces it.
void UI_MarragePanel::OpenPanel(UI_HallPanel2::Item* item, const std::string& creatureName, std::function<void()> action) {
    if (UI_Panel* p = panel.get()) p->Show();
    for (const PrincessData& entry : princesses) {
        // Names must match exactly. With no match all the figures are hidden and the button keeps
        // its earlier term.
        const bool match = entry.name == creatureName;
        if (engine::GameObject* g = entry.skeletonObject.get()) g->SetActive(match);
        if (match)
            if (engine::Localize* l = buyWeddingItem.get()) l->SetTerm(entry.weddingItem);
    }
    curItem = item;
    buyAction = std::move(action);
    // With a null item the callback is stored but cannot run, because Buy returns when curItem is
    // null.
    if (!item) return;
    if (engine::Text* t = cost.get()) t->text = std::to_string(item->price * 5);
    if (engine::Localize* l = bonusDescription.get()) l->SetTerm(item->itemDescription);
    if (trToRebuild) StartCoroutine(RebuildAtEndOfFrame());
    if (engine::Image* i = weddingItemIcon.get()) i->sprite = item->itemSprite.sprite;
}

engine::Sequence UI_MarragePanel::RebuildAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    // The reference is read again because the transform may have gone during the wait.
    if (engine::RectTransform* rt = trToRebuild.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void UI_MarragePanel::Buy() {
    if (!curItem) return;
    const ResourcesController* wallet = ResourcesController::Get();
    // A missing wallet counts as 0 coins, so an item with a positive price is refused.
    const int coins = wallet ? wallet->GetResource(ResourcesController::ResourceType::COIN) : 0;
    if (coins < curItem->price) {
        const GlobalConfigs* configs = GlobalConfigs::Get();
        if (configs && configs->CurStoreInfo().IAPsIsOn() && EventsController::GoToStore.Count() > 0)
            EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
        // The item and callback are kept here, so the player can press buy again once there are
        // enough coins.
        return;
    }
    // One purchase per opening: a second tap while the panel hides finds nothing to buy.
    std::function<void()> action = std::move(buyAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Clearing
    // both fields before the action runs also makes a nested Buy return early.
    buyAction = nullptr;
    curItem = nullptr;
    if (action) action();
    if (UI_Panel* p = panel.get()) p->Hide();
}
