/*
 * Runs a castle hall panel around one selected item, curActiveItem. Enabling the panel selects the
 * first item of the first level; ItemPressed and MoveSelection change the selection, and
 * UpdateCurrentItemDescription redraws the description and buy button from it. BuyItem acts on the
 * same item and hands the work to CastleUpgradeController, an offer panel or the crystal armour
 * panel. The states drawn are those stored in the items, so SetItemState or CheckKnightArmor has
 * to update them before the description is redrawn.
 */
#include "meta/castle/UI_HallPanel2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/EquipementController.h"
#include "core/audio/RandomPlaySound.h"
#include "core/economy/LifeController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/localization/localization_manager.h"
#include "engine/localization/localize.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/castle/BoostUpButton.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/FloorRack.h"
#include "meta/castle/UI_CastleUpgradeButton.h"
#include "meta/castle/UI_CrystalArmorPanel.h"
#include "services/shop/PurchaseManager.h"
#include "services/shop/StarterPackTimer.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"

using engine::Log;
using ItemState = UI_HallPanel2::ItemState;
using ItemType = UI_HallPanel2::ItemType;

LF_REGISTER_COMPONENT(UI_HallPanel2)
LF_REGISTER_METHOD(UI_HallPanel2, SelectLevel)
LF_REGISTER_METHOD(UI_HallPanel2, ItemPressed)
LF_REGISTER_METHOD(UI_HallPanel2, ArmorItemPressed)
LF_REGISTER_METHOD(UI_HallPanel2, RingAndCrowItemPressed)
LF_REGISTER_METHOD(UI_HallPanel2, BuyItem)

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) p->gameObject()->SetActive(on);
}
// Switches the object around an icon, so that its frame or caption disappears together with it.
template <class C>
void ShowParentOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get())
        if (engine::Transform* parent = p->transform().parent()) parent->gameObject()->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* p = t.get()) p->text = s;
}
void SetSprite(const engine::Ref<engine::Image>& i, const std::string& sprite) {
    if (engine::Image* p = i.get()) p->sprite = sprite;
}
void SetTerm(const engine::Ref<engine::Localize>& l, const std::string& term) {
    if (engine::Localize* p = l.get()) p->SetTerm(term);
}
void Rebuild(const engine::Ref<engine::RectTransform>& layout) {
    if (engine::RectTransform* rt = layout.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}
void Play(const engine::Ref<RandomPlaySound>& s) {
    if (RandomPlaySound* p = s.get()) p->RandomPlay();
}
// Fits an image into its parent's width, keeping the sprite's aspect.
void FitIntoParent(const engine::Ref<engine::Image>& ref) {
    engine::Image* img = ref.get();
    if (!img) return;
    auto* rt = img->GetComponent<engine::RectTransform>();
    engine::Transform* up = img->transform().parent();
    auto* parent = up ? up->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !parent) return;
    // The parent's width bounds both directions: the sprite's longer side gets this length and the
    // other follows in proportion. The parent's height plays no part.
    const float w = parent->rect().width;
    const float sw = img->PreferredSize(0, 0), sh = img->PreferredSize(1, 0);
    // An image without a usable size keeps its present size; this also prevents a division by zero
    // below.
    if (sw <= 0 || sh <= 0) return;
    // With w = 100, a 200 by 100 sprite becomes 100 by 50, and a 50 by 100 sprite becomes 50 by
    // 100.
    rt->sizeDelta = sw > sh ? engine::Vec2{w, sh * w / sw} : engine::Vec2{sw * w / sh, w};
}
}  // namespace

// ---------------------------------------------------------------- records
void UI_HallPanel2::ItemDescription::Serialize(engine::Archive& ar) {
    ar("upgradeValue", upgradeValue);
    ar("sprite", sprite);
}

void UI_HallPanel2::Item::Serialize(engine::Archive& ar) {
    ar("itemName", itemName);
    ar("itemNameKey", itemNameKey);
    ar("itemType", itemType);
    ar("itemDescription", itemDescription);
    ar("state", state);
    ar("itemSprite", itemSprite);
    ar("itemBuyType", itemBuyType);
    ar("itemDescriptionImage", itemDescriptionImage);
    ar("itemRequiredDescription", itemRequiredDescription);
    ar("itemRequiredSprite", itemRequiredSprite);
    ar("itemGivesSprite", itemGivesSprite);
    ar("itemGivesSecondSprite", itemGivesSecondSprite);
    ar("animator", animator);
    ar("price", price);
    ar("customEquipmentControllerID", customEquipmentControllerID);
    ar("defaultItemState", defaultItemState);
    ar("itemID", itemID);
}

void UI_HallPanel2::FloorLevel::Serialize(engine::Archive& ar) {
    ar("floorName", floorName);
    ar("floorItems", floorItems);
}

// Asks CastleUpgradeController for the state as it stands now and leaves the stored `state` alone,
// so the two can differ until someone writes the result back. Pets have no lookup here and count
// as locked, as does everything while there is no castle.
UI_HallPanel2::ItemState UI_HallPanel2::Item::CheckItemState() const {
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    if (!castle) return ItemState::Locked;
    switch (itemType) {
        case ItemType::Dress:
        case ItemType::Armor: return castle->GetDressItemState(*this);
        case ItemType::Decoration:
        case ItemType::Ring: return castle->GetDecorationItemState(*this);
        case ItemType::Floor: return castle->GetFloorItemState(*this);
        case ItemType::Pet: break;
    }
    return ItemState::Locked;
}

// ---------------------------------------------------------------- panel
void UI_HallPanel2::Serialize(engine::Archive& ar) {
    ar("creatureKeyName", creatureKeyName);
    ar("panelOwner", panelOwner);
    ar("overrideFloorIndex", overrideFloorIndex);
    ar("dressRack", dressRack);
    ar("floorLevels", floorLevels);
    ar("currentSelectLvl", currentSelectLvl);
    ar("disableUpdatePanel", disableUpdatePanel);
    ar("royalArmor", royalArmor);
    ar("diamondArmor", diamondArmor);
    ar("crownPet", crownPet);
    ar("ringImage", ringImage);
    ar("ringAnimator", ringAnimator);
    ar("UI_PrincessAddCoins", UI_PrincessAddCoins);
    ar("UI_PrincessMaxCoins", UI_PrincessMaxCoins);
    ar("UI_KnightMaxLifes", UI_KnightMaxLifes);
    ar("goldReserveIndicators", goldReserveIndicators);
    ar("coinCooldownLocal", coinCooldownLocal);
    ar("curLevelLocalize", curLevelLocalize);
    ar("itemNameLocalize", itemNameLocalize);
    ar("itemDescriptionLocalize", itemDescriptionLocalize);
    ar("buyButtonLocalize", buyButtonLocalize);
    ar("requiredParamsLocalize", requiredParamsLocalize);
    ar("DescriptionContainer", DescriptionContainer);
    ar("RequiredDescriptionContainer", RequiredDescriptionContainer);
    ar("ButtonsContainer", ButtonsContainer);
    ar("timerFrame", timerFrame);
    ar("buyButton", buyButton);
    ar("coinImg", coinImg);
    ar("UI_RequitedIconHolder", UI_RequitedIconHolder);
    ar("UI_TimeDescription", UI_TimeDescription);
    ar("freeActivate", freeActivate);
    ar("Lenta", Lenta);
    ar("UI_ItemIconContainer", UI_ItemIconContainer);
    ar("UI_ItemIcon", UI_ItemIcon);
    ar("UI_DescriptionItemIcon", UI_DescriptionItemIcon);
    ar("UI_RequiredIcon", UI_RequiredIcon);
    ar("giveImage", giveImage);
    ar("secondgiveImage", secondgiveImage);
    ar("unlockNextImage", unlockNextImage);
    ar("GreenLenta", GreenLenta);
    ar("RedLenta", RedLenta);
    ar("PurpleLenta", PurpleLenta);
    ar("ItemIconContainer_Circle", ItemIconContainer_Circle);
    ar("ItemIconContainer_Square", ItemIconContainer_Square);
    ar("UI_ItemValue", UI_ItemValue);
    ar("UI_ItemDescription2", UI_ItemDescription2);
    ar("UI_DescriptionItemValue", UI_DescriptionItemValue);
    ar("coinCountText", coinCountText);
    ar("timerText", timerText);
    ar("buyButtonTextContainer", buyButtonTextContainer);
    ar("itemDescription", itemDescription);
    ar("upgradeSound", upgradeSound);
    ar("pressButtonSound", pressButtonSound);
    ar("selectSound", selectSound);
    ar("onEnable", onEnable);
    ar("onDisable", onDisable);
    ar("upgradeButton", upgradeButton);
    ar("boostButtons", boostButtons);
    ar("unlockVisibleObjects", unlockVisibleObjects);
    ar("upgradeIndicators", upgradeIndicators);
    ar("starterPackTimer", starterPackTimer);
    ar("crystalArmor", crystalArmor);
    ar("crystalArmorPanel", crystalArmorPanel);
}

void UI_HallPanel2::Awake() {
    // Each gold reserve indicator shows the coins a creature holds at that level.
    if (const GlobalConfigs* configs = GlobalConfigs::Get()) {
        const auto& capacity = configs->floorCapacityByUpgrade;
        // Stops at the shorter of the two lists, so extra indicators keep their scene text.
        // Amounts are shown at five times the stored value: a capacity of 100 reads "500".
        for (size_t n = 0; n < goldReserveIndicators.size() && n < capacity.size(); ++n)
            SetText(goldReserveIndicators[n], std::to_string(capacity[n] * 5));
    }
}

void UI_HallPanel2::OnEnable() {
    // A panel without levels shows only its floor's figures; a first level without items is bad data.
    if (!floorLevels.empty() && floorLevels.front().floorItems.empty()) {
        Log::Error("UI_HallPanel2 " + gameObject()->name() + ": the first level holds no item");
    } else if (!floorLevels.empty()) {
        // The order matters: CheckKnightArmor may change states that the description then shows,
        // and the description needs the selection made by FirstItem.
        FirstItem();
        CheckKnightArmor();
        UpdateCurrentItemDescription();
        RefreshPanel();
    }
    onEnable.Invoke();
    if (TutorController* tutor = TutorController::Get())
        Show(freeActivate, panelOwner == PanelOwner::Princess && tutor->GetTutorInProgress(TutorController::TYPE::Frog));
    if (panelOwner == PanelOwner::Knight) {
        // Looked up once and then kept, for panels whose scene leaves the reference empty.
        if (!crystalArmorPanel) crystalArmorPanel = engine::World::FindObjectOfType<UI_CrystalArmorPanel>(true);
        if (UI_CrystalArmorPanel* armour = crystalArmorPanel.get()) {
            // The shop purchase is applied first, so the armour is already marked as bought when
            // it is drawn.
            armour->UpdateShopBought();
            armour->RefreshPanel(false);
            armour->UpdateADButtonText();
        }
    }
    // Paired with the removal in OnDisable, so only an enabled panel reacts and repeated openings
    // do not add up subscriptions.
    PurchaseManager::OnNoAdsBought.Add(this, &UI_HallPanel2::OnNoAdsBought);
}

void UI_HallPanel2::OnDisable() {
    onDisable.Invoke();
    if (CastleUpgradeController* castle = CastleUpgradeController::Get()) castle->CheckItemCanBuy();
    PurchaseManager::OnNoAdsBought.Remove(this, &UI_HallPanel2::OnNoAdsBought);
}

// Accepts a null item and an item without an animator, so callers can pass the selection
// unchecked.
void UI_HallPanel2::SetCellBool(Item* item, const char* name, bool on) {
    if (!item) return;
    if (engine::Animator* a = item->animator.get()) a->SetBool(name, on);
}

void UI_HallPanel2::SetItemState(Item* item, ItemState s) {
    // With disableUpdatePanel set, the stored state is kept as well, not just the drawing.
    if (disableUpdatePanel || !item) return;
    item->state = s;
    engine::Animator* a = item->animator.get();
    // The state is stored even when the cell cannot be animated now; RefreshPanel raises its flag
    // once the cell is active.
    if (a && a->isActiveAndEnabled()) {
        // All three flags are written, so the flag of the previous state goes down. RefreshPanel
        // cannot do this part, since it only raises flags.
        a->SetBool("Unlocked", s == ItemState::Unlocked);
        a->SetBool("Available", s == ItemState::Available);
        a->SetBool("Upgrading", s == ItemState::Upgrading);
        a->SetBool("Selected", item == curActiveItem);
    }
    RefreshPanel();
}

// Raises the flag that matches each item's stored state and lowers none. It covers the items in
// floorLevels only; the knight's armours and the ring are separate members, marked by
// CheckKnightArmor and CheckRing.
void UI_HallPanel2::RefreshPanel() {
    for (FloorLevel& level : floorLevels)
        for (Item& item : level.floorItems) {
            engine::Animator* a = item.animator.get();
            if (!a || !a->isActiveAndEnabled()) continue;
            if (item.state == ItemState::Upgrading) a->SetBool("Upgrading", true);
            if (item.state == ItemState::Available) a->SetBool("Available", true);
            if (item.state == ItemState::Unlocked) a->SetBool("Unlocked", true);
        }
}

const std::vector<UI_HallPanel2::Item*>& UI_HallPanel2::GetItems() {
    // A separate flag, not an empty list, marks the work as done, so a panel without items is not
    // scanned again. The cached pointers lead into floorItems, so the levels must not gain or lose
    // items after the first call.
    if (!itemsBuilt_) {
        for (FloorLevel& level : floorLevels)
            for (Item& item : level.floorItems) items_.push_back(&item);
        itemsBuilt_ = true;
    }
    return items_;
}

// Finds the item by address, so a copy is not recognised. The last item of a level has no
// successor even when another level follows, and the armours and rings outside floorLevels give
// null too.
UI_HallPanel2::Item* UI_HallPanel2::GetNextItemFor(const Item* item) {
    for (FloorLevel& level : floorLevels)
        for (size_t i = 0; i < level.floorItems.size(); ++i)
            if (&level.floorItems[i] == item)
                return i + 1 < level.floorItems.size() ? &level.floorItems[i + 1] : nullptr;
    return nullptr;
}

// Selects without redrawing the description; OnEnable does that after the states have been
// checked.
void UI_HallPanel2::FirstItem() {
    if (floorLevels.empty() || floorLevels.front().floorItems.empty()) return;
    curActiveItem = &floorLevels.front().floorItems.front();
    if (curActiveItem->animator) {
        SetCellBool(curActiveItem, "Selected", true);
        Play(selectSound);
    }
}

// The number is an index within the level currently selected, not across the whole panel. Both
// indices come from scene data, so both are checked before use.
void UI_HallPanel2::ItemPressed(int number) {
    if (currentSelectLvl < 0 || currentSelectLvl >= static_cast<int>(floorLevels.size()) || number < 0 ||
        number >= static_cast<int>(floorLevels[static_cast<size_t>(currentSelectLvl)].floorItems.size())) {
        Log::Error("UI_HallPanel2 " + gameObject()->name() + ": no item " + std::to_string(number) + " in level " +
                   std::to_string(currentSelectLvl));
        return;
    }
    Item* pressed = &floorLevels[static_cast<size_t>(currentSelectLvl)].floorItems[static_cast<size_t>(number)];
    // Items are compared by name, not by address. Pressing the selected item again skips the sound
    // and the change of outfit but still redraws the description.
    if (!curActiveItem || pressed->itemName != curActiveItem->itemName) {
        if (curActiveItem && curActiveItem->animator) SetCellBool(curActiveItem, "Selected", false);
        curActiveItem = pressed;
        if (pressed->animator) {
            SetCellBool(pressed, "Selected", true);
            Play(selectSound);
        }
        const bool outfit = pressed->itemType == ItemType::Dress || pressed->itemType == ItemType::Armor;
        // Asks for the current state instead of the stored one, so an outfit is put on only if the
        // castle counts it as unlocked at this moment.
        if (outfit && pressed->CheckItemState() == ItemState::Unlocked)
            if (EquipementController* holder = EquipementController::GetByCreatureName(creatureKeyName)) {
                if (FloorRack* rack = dressRack.get()) {
                    // The worn skin's name is read here, before SetSkin puts on the new one: the
                    // old outfit is switched on in the rack and the pressed one is switched off.
                    rack->SetActiveItem(holder->GetSkinName(), true, true);
                    rack->SetActiveItem(pressed->itemID, false, true);
                }
                // The creature's own holder number: a princess's outfit dresses her, not holder 0.
                EquipementController::SetSkin(creatureKeyName, pressed->itemID, CastleController::CurrentSkinID(creatureKeyName));
            }
    }
    UpdateCurrentItemDescription();
}

// Selects one of the items kept outside floorLevels; `to` must not be null. Unlike ItemPressed it
// does not compare with the present selection, so a repeated press plays the sound again, and it
// changes no outfit.
void UI_HallPanel2::MoveSelection(Item* to) {
    if (curActiveItem && curActiveItem->animator) SetCellBool(curActiveItem, "Selected", false);
    curActiveItem = to;
    if (to->animator) {
        SetCellBool(to, "Selected", true);
        Play(selectSound);
    }
    UpdateCurrentItemDescription();
}

void UI_HallPanel2::ArmorItemPressed(int diamond) { MoveSelection(diamond != 0 ? &diamondArmor : &royalArmor); }
// currentRing is a copy that CheckRing fills from the ring the castle holds; until an unlocked
// ring is found it is an item with default values.
void UI_HallPanel2::RingAndCrowItemPressed(int crown) { MoveSelection(crown != 0 ? &crownPet : &currentRing); }

void UI_HallPanel2::BuyItem() {
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    if (panelOwner == PanelOwner::Princess) {
        if (!curActiveItem) return;
        Play(upgradeSound);
        if (!castle) return;
        // Rings have their own purchase path; the princess's other items go through the ordinary
        // upgrade.
        if (curActiveItem->itemType == ItemType::Ring)
            castle->BuyRing(this);
        else
            castle->UpgradeCurrentSelectedItem(this);
        return;
    }
    if (!curActiveItem) return;
    // These items are not paid with coins here: the click opens an offer or a panel, chosen by
    // itemID, and the item's state is left unchanged.
    if (curActiveItem->itemBuyType == ItemBuyType::InAPP) {
        Play(pressButtonSound);
        if (curActiveItem->itemID == "2") {
            PurchaseManager* shop = PurchaseManager::Get();
            // The offer is shown only while the shop exists and noADS is unset, the same flag by
            // which CheckKnightArmor marks the royal armour as owned.
            if (shop && !shop->noADS) {
                StarterPackTimer* offers = starterPackTimer.get();
                if (!offers) offers = engine::World::FindObjectOfType<StarterPackTimer>(true);
                if (offers) {
                    // Once the last chance at the starter pack has failed, the plain no-ads panel
                    // is shown in its place.
                    if (shop->starterPackLastChanceFailed)
                        offers->ShowNoAdsPanel();
                    else
                        offers->ShowStarterPackPanel();
                }
            }
        } else if (curActiveItem->itemID == "3") {
            // This item is earned by forging, so the button only opens the crystal armour panel.
            if (UI_Panel* p = crystalArmor.get()) p->Show();
        }
        return;
    }
    Play(upgradeSound);
    if (castle) castle->UpgradeCurrentSelectedItem(this);
}

// Rebuilds the knight's ring, life figure and two armour states from what is owned. It returns at
// once on other panels, so shared code can call it without checking the owner.
void UI_HallPanel2::CheckKnightArmor() {
    if (panelOwner != PanelOwner::Knight) return;
    CheckRing();
    SetText(UI_KnightMaxLifes, std::to_string(LifeController::recoverableLifeLimit));
    auto mark = [](Item& item, bool owned) {
        // An armour is either owned or on offer; it is never locked. The state is written even
        // when the cell has no animator.
        item.state = owned ? ItemState::Unlocked : ItemState::Available;
        SetCellBool(&item, owned ? "Unlocked" : "Available", true);
    };
    const PurchaseManager* shop = PurchaseManager::Get();
    // A missing PurchaseManager counts as not owned, so the armour is then shown as available.
    mark(royalArmor, shop && shop->noADS);
    mark(diamondArmor, CastleController::diamondArmorBought());
}

void UI_HallPanel2::CheckRing() {
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    // Without an unlocked ring the earlier copy stays as it is.
    if (!castle || !castle->currentRing || castle->currentRing->state != ItemState::Unlocked) return;
    const Item& worn = *castle->currentRing;
    // Clearing the copy in place keeps its address, so curActiveItem stays valid if the ring is
    // selected. Fields not copied below fall back to their defaults.
    currentRing = Item{};
    currentRing.itemName = worn.itemName;
    currentRing.state = worn.state;
    currentRing.itemSprite = worn.itemSprite;
    currentRing.itemDescription = worn.itemDescription;
    currentRing.itemDescriptionImage = worn.itemDescriptionImage;
    // The copy gets this panel's own animator, so selecting it highlights the cell on this panel
    // and not the one the original item belongs to.
    currentRing.animator = ringAnimator;
    if (engine::Animator* a = ringAnimator.get()) a->SetBool("Unlocked", true);
    SetSprite(ringImage, worn.itemSprite.sprite);
}

// Redraws the whole description in three stages: the parts common to all items, then what depends
// on the state, then what depends on the way of buying. Later stages override earlier ones, so the
// order of the two switches must be kept.
void UI_HallPanel2::UpdateCurrentItemDescription() {
    Item* item = curActiveItem;
    if (!item) return;
    const bool floorItem = item->itemType == ItemType::Floor;
    SetTerm(itemNameLocalize, item->itemNameKey);
    // Start from hidden, so nothing of the item shown before remains; the stages below switch on
    // what this one needs.
    Show(DescriptionContainer, false);
    ShowOf(UI_ItemDescription2, false);
    Show(ButtonsContainer, false);
    ShowOf(Lenta, floorItem);

    if (floorItem) {
        // Red unless the item opens a level: the first item of the first level gets green, and the
        // first item of the fifth level (index 4) gets purple. The first items of the levels
        // between them stay red.
        std::string ribbon = RedLenta;
        for (size_t l = 0; l < floorLevels.size(); ++l) {
            const auto& list = floorLevels[l].floorItems;
            if (list.empty() || &list.front() != item) continue;
            if (floorLevels.size() >= 5 && l == 4)
                ribbon = PurpleLenta;
            else if (l == 0)
                ribbon = GreenLenta;
        }
        SetSprite(Lenta, ribbon);
    }
    if (engine::Image* frame = UI_ItemIconContainer.get()) {
        frame->sprite = floorItem ? ItemIconContainer_Square : ItemIconContainer_Circle;
        // The square frame for floors and the round one for other items have different sizes, so
        // the size is set together with the sprite.
        if (auto* rt = frame->GetComponent<engine::RectTransform>())
            rt->sizeDelta = floorItem ? engine::Vec2{69, 69} : engine::Vec2{80, 80};
    }

    ShowOf(UI_ItemIcon, true);
    ShowOf(UI_DescriptionItemIcon, !item->itemDescriptionImage.sprite.empty());
    SetSprite(UI_DescriptionItemIcon, item->itemDescriptionImage.sprite);
    ShowOf(UI_DescriptionItemValue, !item->itemDescriptionImage.upgradeValue.empty());

    const Item* next = GetNextItemFor(item);
    // The hint of what comes next is hidden at the end of a level and when the next item cannot be
    // bought.
    if (!next || next->itemBuyType == ItemBuyType::Unavailable) {
        ShowParentOf(unlockNextImage, false);
    } else {
        ShowParentOf(unlockNextImage, true);
        SetSprite(unlockNextImage, next->itemSprite.sprite);
    }
    ShowParentOf(giveImage, !item->itemGivesSprite.empty());
    SetSprite(giveImage, item->itemGivesSprite);
    ShowParentOf(secondgiveImage, !item->itemGivesSecondSprite.empty());
    SetSprite(secondgiveImage, item->itemGivesSecondSprite);

    SetText(UI_DescriptionItemValue, item->itemDescriptionImage.upgradeValue);
    Show(DescriptionContainer, true);
    Show(UI_RequitedIconHolder, !item->itemRequiredSprite.empty());

    const GlobalConfigs* configs = GlobalConfigs::Get();
    // Missing configs count as advertisements being off.
    const bool adsOn = configs && configs->CurStoreInfo().AdsIsOn();
    // Without advertisements a running floor upgrade counts as finished. This changes the stored
    // state, not only the picture, and has to happen before the switch below so that the item is
    // drawn as unlocked.
    if (!adsOn && floorItem && item->state == ItemState::Upgrading) item->state = ItemState::Unlocked;

    auto describe = [&] {
        SetTerm(itemDescriptionLocalize, item->itemDescription);
        SetSprite(UI_ItemIcon, item->itemSprite.sprite);
        SetText(UI_ItemValue, item->itemSprite.upgradeValue);
    };
    switch (item->state) {
        case ItemState::Locked:
            describe();
            ShowOf(requiredParamsLocalize, true);
            if (engine::LocalizationParams* p = requiredParamsLocalize.get())
                // The requirement names another item by its term, shown in the player's language.
                p->SetParameterValue("item", item->itemRequiredDescription,
                                     engine::LocalizationManager::HasTerm(item->itemRequiredDescription));
            SetSprite(UI_RequiredIcon, item->itemRequiredSprite);
            // Fitting reads the sprite's size, so the sprite has to be set first.
            FitIntoParent(UI_RequiredIcon);
            // Overrides the general switch-on above: a locked item without a sprite shows no empty
            // icon.
            ShowOf(UI_ItemIcon, !item->itemSprite.sprite.empty());
            ShowOf(UI_RequiredIcon, true);
            Show(RequiredDescriptionContainer, true);
            break;
        case ItemState::Unlocked:
            describe();
            ShowOf(UI_RequiredIcon, false);
            ShowOf(requiredParamsLocalize, false);
            Show(RequiredDescriptionContainer, false);
            break;
        case ItemState::Available:
        // A running upgrade is drawn like an available item; both open the button container, which
        // the buying stage checks next.
        case ItemState::Upgrading:
            Show(RequiredDescriptionContainer, false);
            Show(UI_TimeDescription, false);
            ShowOf(UI_RequiredIcon, false);
            ShowOf(requiredParamsLocalize, false);
            describe();
            Show(ButtonsContainer, true);
            Show(buyButton, true);
            break;
    }
    // Done after the switch because describe() may have changed the sprite whose proportions are
    // used.
    if (UI_ItemIcon && !UI_ItemIcon->sprite.empty()) FitIntoParent(UI_ItemIcon);
    // Switched back on for each item, since an in-app item shown before may have hidden it.
    Show(coinImg, true);

    // Read after the state switch: the container is on for available and upgrading items only, so
    // locked and unlocked ones skip the button captions below.
    const bool buttons = ButtonsContainer && ButtonsContainer->activeSelf();
    // Shown at five times the stored price: 200 reads "1000".
    const std::string shownPrice = std::to_string(item->price * 5);
    switch (item->itemBuyType) {
        case ItemBuyType::Base:
            if (!buttons) break;
            Show(timerFrame, false);
            Show(UI_TimeDescription, false);
            SetTerm(buyButtonLocalize, "Menu/buy");
            SetText(coinCountText, shownPrice);
            // The button's text row is laid out again after its caption and price are set, as both
            // change its width.
            Rebuild(buyButtonTextContainer);
            break;
        case ItemBuyType::Time:
            if (buttons) {
                Show(timerFrame, adsOn);
                SetTerm(buyButtonLocalize, "Castle/upgrade");
                SetText(coinCountText, shownPrice);
                Show(UI_TimeDescription, false);
                ShowOf(UI_ItemIcon, false);
                Rebuild(buyButtonTextContainer);
            }
            // Outside the check, so a timed item hides this icon in each of its states, even after
            // the state stage has shown it.
            ShowOf(UI_ItemIcon, false);
            break;
        case ItemBuyType::InAPP:
            if (!buttons) break;
            Show(timerFrame, false);
            Show(UI_TimeDescription, false);
            SetText(coinCountText, "");
            // There is no price in coins here, so both the figure and the coin picture are taken
            // away.
            Show(coinImg, false);
            SetTerm(buyButtonLocalize, "Castle/learnMore");
            Rebuild(buyButtonTextContainer);
            break;
        case ItemBuyType::Unavailable:
            // Overrides the state stage: an item that cannot be bought keeps its description but
            // loses the buttons and the requirement, even if its state is available.
            Show(DescriptionContainer, true);
            Show(UI_TimeDescription, false);
            Show(ButtonsContainer, false);
            Show(buyButton, false);
            Show(RequiredDescriptionContainer, false);
            break;
    }
    // Last, once each text and visibility change that affects the size has been made.
    Rebuild(itemDescription);
}

// ---------------------------------------------------------------- floor figures
void UI_HallPanel2::SetCaslteFloor(CastleFloor* floor) {
    // The pointer is kept even when it is null. A negative overrideFloorIndex means that the floor
    // keeps its own index.
    castleFloor = floor;
    if (!floor || overrideFloorIndex < 0) return;
    Log::Info("Override floor index in " + gameObject()->name() + " " + std::to_string(floor->floorData.floorIndex) +
              " -> " + std::to_string(overrideFloorIndex));
    // Writes into the floor's own data, so everyone who reads this floor's index afterwards gets
    // the overriding one.
    floor->floorData.floorIndex = overrideFloorIndex;
}

void UI_HallPanel2::SetTimer(const std::string& text) { SetText(timerText, text); }

void UI_HallPanel2::SetPrincessAddCoins(int coins) {
    // The stored figure stays unscaled and only the label is multiplied: 20 is kept as 20 and
    // reads "+100".
    princessAddCoins = coins;
    SetText(UI_PrincessAddCoins, "+" + std::to_string(coins * 5));
}

void UI_HallPanel2::SetPrincessMaxCoins(int coins) {
    princessMaxCoins = coins;
    SetText(UI_PrincessMaxCoins, std::to_string(coins * 5));
}

void UI_HallPanel2::SetPrincessAddCoinCooldown(float minutes) {
    princessAddCoinCooldown = minutes;
    if (engine::LocalizationParams* p = coinCooldownLocal.get()) {
        char buf[32];
        // Shown in whole minutes, rounded: 2.6 reads "3", while the stored value keeps its
        // fraction.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(minutes));
        p->SetParameterValue("quant", buf);
    }
}

// Lives are shown as they are, without the factor of five that the coin labels use.
// CheckKnightArmor writes the same label from LifeController, so the later call wins.
void UI_HallPanel2::SetKnightMaxLifes(int lives) { SetText(UI_KnightMaxLifes, std::to_string(lives)); }

void UI_HallPanel2::SetCurrentFloorLvl(int level) {
    currentFloorLvl = level;
    if (engine::LocalizationParams* p = curLevelLocalize.get()) p->SetParameterValue("num", std::to_string(level));
}

void UI_HallPanel2::OnNoAdsBought() {
    // States first, drawing second: the royal armour has to be marked as owned before the
    // description reads its state. On a princess's panel this call changes nothing and only the
    // redraw remains.
    CheckKnightArmor();
    RefreshPanel();
    UpdateCurrentItemDescription();
}
