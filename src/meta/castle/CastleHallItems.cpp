// The hall items of the castle: their state rules, their purchase and what each kind of item
// grants (outfits, decoration flags, floor levels, the worn wedding ring, the knight's furniture),
// the knight's seat, the purchase badges and the hall part of the castle refresh.
#include <algorithm>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/EquipementController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/application.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/Decoration.h"
#include "meta/castle/FloorRack.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UI_MarragePanel.h"

using engine::Log;
using ItemType = UI_HallPanel2::ItemType;
using ItemState = UI_HallPanel2::ItemState;

LF_REGISTER_METHOD(CastleUpgradeController, UpgradeAll)
LF_REGISTER_METHOD(CastleUpgradeController, CheckDiamondShopBought)
LF_REGISTER_METHOD(CastleUpgradeController, UpgradeCurrentItemInFloorByIndex)

namespace {
const char* StateName(ItemState s) {
    switch (s) {
        case ItemState::Locked: return "Locked";
        case ItemState::Unlocked: return "Unlocked";
        case ItemState::Available: return "Available";
        case ItemState::Upgrading: return "Upgrading";
    }
    return "Locked";
}

// The item's position among the panel's items, and among those of its own type; -1 when absent.
struct Place {
    int position = -1;
    int ofType = -1;
};
// Compares addresses, so the item must be the panel's own and not a copy. In a list of Dress,
// Floor, Decoration, Floor, the last item gets position 3 and ofType 1, as one Floor item stands
// before it.
Place PlaceOf(UI_HallPanel2* panel, const UI_HallPanel2::Item& item) {
    Place p;
    int ofType = 0;
    const auto& items = panel->GetItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == &item) {
            p.position = static_cast<int>(i);
            p.ofType = ofType;
            return p;
        }
        if (items[i]->itemType == item.itemType) ++ofType;
    }
    return p;
}

// The item just before in the panel's list, of whatever type. Both position 0 and the -1 of an
// absent item give null.
UI_HallPanel2::Item* Predecessor(UI_HallPanel2* panel, int position) {
    return position > 0 ? panel->GetItems()[static_cast<size_t>(position - 1)] : nullptr;
}

UI_HallPanel2::Item* FindById(UI_HallPanel2* panel, const std::string& id) {
    for (UI_HallPanel2::Item* item : panel->GetItems())
        if (item->itemID == id) return item;
    return nullptr;
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

// Each field travels under its key string, odd spellings included. A key changed here no longer
// matches data stored under the old one.
void CastleUpgradeController::HallSerialize(engine::Archive& ar) {
    ar("decorationItems", decorationItems);
    ar("marragePanel", marragePanel);
    ar("halls", halls);
    ar("knightInstance", knightInstance);
    ar("knightController", knightController);
    ar("knightSleepPosition", knightSleepPosition);
    ar("sleepChairAnimation", sleepChairAnimation);
    ar("dringChairAnimation", dringChairAnimation);
    ar("UpgradeKnight_Notif", UpgradeKnight_Notif);
    ar("UpgradeOlivia_Notif", UpgradeOlivia_Notif);
    ar("UpgradeSophie_Notif", UpgradeSophie_Notif);
    ar("UpgradeFrogt_Notif", UpgradeFrogt_Notif);
}

// ---------------------------------------------------------------- state rules
UI_HallPanel2* CastleUpgradeController::GetHallPanelByItem(const Item& item) const {
    // Searches by address through the panels of `floors`, not `halls`. An item of a panel that no
    // floor holds gets null, which the state rules below turn into Locked.
    for (const CastleFloor& f : floors) {
        UI_HallPanel2* panel = f.hallPanel.get();
        if (!panel) continue;
        const auto& items = panel->GetItems();
        if (std::find(items.begin(), items.end(), &item) != items.end()) return panel;
    }
    return nullptr;
}

// Ownership comes first; an outfit not owned is offered only when the item before it is Unlocked.
// That is read from the predecessor's stored state, so the earlier items of the panel must have
// been given their states before this one is asked.
ItemState CastleUpgradeController::GetDressItemState(const Item& item) const {
    UI_HallPanel2* panel = GetHallPanelByItem(item);
    if (!panel) return ItemState::Locked;
    EquipementController* holder = EquipementController::GetByCreatureName(panel->creatureKeyName);
    if (!holder) return ItemState::Locked;
    if (EquipementController::Skin_IsUnlocked(holder->keyName, item.itemID)) return ItemState::Unlocked;
    const Item* prev = Predecessor(panel, PlaceOf(panel, item).position);
    if (!prev) return ItemState::Locked;  // a first outfit is one unlocked by default
    Log::Info("Check prev item " + prev->itemName + " for " + item.itemName + ", and state: " + StateName(prev->state));
    return prev->state == ItemState::Unlocked ? ItemState::Available : ItemState::Locked;
}

// The purchase flag is looked up by itemName, the same key the purchase writes, while outfits go
// by itemID. Unlike the outfit rule, this one has the predecessor work out its state anew, so it
// does not depend on the order of the refresh.
ItemState CastleUpgradeController::GetDecorationItemState(const Item& item) const {
    UI_HallPanel2* panel = GetHallPanelByItem(item);
    if (!panel) return ItemState::Locked;
    if (Decoration::IsDecorationPurchased(item.itemName, 0)) return ItemState::Unlocked;
    const int position = PlaceOf(panel, item).position;
    // The panel's first item, and one set to Available by default, need no predecessor.
    if (position == 0 || item.defaultItemState == ItemState::Available) return ItemState::Available;
    const Item* prev = Predecessor(panel, position);
    return prev && prev->CheckItemState() == ItemState::Unlocked ? ItemState::Available : ItemState::Locked;
}

// Compares the item's rank among the Floor items with the hall's upgrade index. With index 0 and
// an upgrade running, rank 0 is Unlocked and rank 1 Upgrading; rank 2 stays Locked if rank 1
// stands right before it, since an Upgrading predecessor does not count as Unlocked.
ItemState CastleUpgradeController::GetFloorItemState(const Item& item) const {
    UI_HallPanel2* panel = GetHallPanelByItem(item);
    if (!panel) return ItemState::Locked;
    const Place place = PlaceOf(panel, item);
    const CastleFloor* floor = panel->castleFloor;
    // Without a floor the index is -1, below the first rank of 0, so no Floor item counts as
    // built.
    const int level = floor ? floor->upgradeIndex() : -1;
    const bool running = floor && floor->hasFloorData && floor->floorData.isUpgradeProcess();
    if (running && place.ofType == level + 1) return ItemState::Upgrading;
    if (level >= place.ofType) return ItemState::Unlocked;
    if (place.position == 0) return ItemState::Available;
    const Item* prev = Predecessor(panel, place.position);
    return prev && prev->state == ItemState::Unlocked ? ItemState::Available : ItemState::Locked;
}

// ---------------------------------------------------------------- purchase
int CastleUpgradeController::FloorPositionOf(const UI_HallPanel2* panel) const {
    int position = -1;
    for (size_t i = 0; i < floors.size(); ++i)
        if (floors[i].hallPanel.get() == panel) position = static_cast<int>(i);
    if (position != -1 && panel->overrideFloorIndex != -1) position = panel->overrideFloorIndex;
    return position;
}

// Buys the panel's selected item in a fixed order: checks, payment, grant, save, refresh. The
// refusals all stand before the coins are taken, and nothing returns early after that. A new
// condition that can refuse a purchase belongs above the payment.
void CastleUpgradeController::UpgradeCurrentSelectedItem(UI_HallPanel2* panel) {
    if (!panel) return;
    Item* item = panel->curActiveItem;
    const std::string panelName = panel->gameObject()->name();
    if (!item) {
        Log::Error("Hall panel " + panelName + ": no item is selected");
        return;
    }
    Log::Info("Upgrade button clicked for panel: " + panelName + " cur active item: " + item->itemName);

    const int floorPosition = FloorPositionOf(panel);
    // BuySkin matches this number against the income records' princessIndex. A negative custom ID
    // means the hall's own floor position: -1 on floor 2 gives 2, while a custom ID of 0 gives 0.
    const int creatureId = item->customEquipmentControllerID < 0 ? floorPosition : item->customEquipmentControllerID;

    int levelNumber = -1;
    for (size_t l = 0; l < panel->floorLevels.size() && levelNumber < 0; ++l)
        for (const Item& candidate : panel->floorLevels[l].floorItems)
            if (&candidate == item) levelNumber = static_cast<int>(l);
    if (levelNumber < 0) {
        Log::Error("Hall panel " + panelName + ": item " + item->itemName + " is in none of its levels");
        return;
    }
    Log::Info("Found an item in floor: " + std::to_string(levelNumber));

    // The price is taken only for an item that will act.
    if (floorPosition < 0) {
        Log::Error("Hall panel " + panelName + ": no floor owns it; item " + item->itemName + " is not bought");
        return;
    }
    // The state is worked out anew here, not read from item->state, so that an item owned by now
    // is not paid for twice.
    if (item->CheckItemState() == ItemState::Unlocked) {
        Log::Info("Item " + item->itemName + " in panel " + panelName + " is bought already");
        return;
    }
    // BuySkin can fail on a skin the settings do not list, so the lookup is made before any coins
    // go.
    if (item->itemType == ItemType::Dress && !EquipementController::FindSkinData(panel->creatureKeyName, item->itemID)) {
        Log::Error("Hall panel " + panelName + ": item " + item->itemName + " names no skin of " +
                   panel->creatureKeyName);
        return;
    }
    if (item->itemType == ItemType::Floor) {
        if (!ValidFloor(floorPosition)) {
            Log::Error("UpgradeFloor: floor " + std::to_string(floorPosition) + " is not a floor of this castle");
            return;
        }
        const FloorData& record = floordsData[static_cast<size_t>(floorPosition)];
        if (record.isUpgradeProcess()) {
            Log::Info("Floor " + std::to_string(floorPosition) + ", is under upgrade already");
            return;
        }
        // Stops at the last built stage. With 3 floor objects, index 1 may still grow (2 < 3), but
        // index 2 may not (3 >= 3).
        if (record.upgradeIndex() + 1 >= static_cast<int>(floors[static_cast<size_t>(floorPosition)].floorObjects.size()))
            return;
    }

    // `force`, set by UpgradeAll, skips the wallet altogether: no balance check, no price, no
    // store.
    if (!force) {
        ResourcesController* wallet = ResourcesController::Get();
        if (!wallet) return;
        // A balance equal to the price is enough. With too few coins the purchase ends here in
        // either case; the store is asked for only when in-app purchases are on and something
        // listens to the event.
        if (wallet->GetResource(ResourcesController::ResourceType::COIN) < item->price) {
            const GlobalConfigs* configs = GlobalConfigs::Get();
            if (configs && configs->CurStoreInfo().IAPsIsOn() && EventsController::GoToStore.Count() > 0)
                EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
            return;
        }
        wallet->AddResource(ResourcesController::ResourceType::COIN, -item->price, true, item->itemName, "Upgrade_Hall");
    }

    switch (item->itemType) {
        case ItemType::Dress:
            Log::Info("Upgrade dress " + panel->creatureKeyName + " -index- " + std::to_string(creatureId));
            CastleController::BuySkin(item->itemID, panel->creatureKeyName, creatureId);
            break;
        case ItemType::Decoration: Decoration::SetDecorationPurchased(item->itemName); break;
        case ItemType::Floor:
            UpgradeFloor(floorPosition);
            Log::Info("Upgrade floor, item: " + item->itemName + " in panel: " + panelName + ", floorIndex" +
                      std::to_string(floorPosition));
            break;
        case ItemType::Ring:
            Decoration::SetDecorationPurchased(item->itemName);
            BuyWendingRing(panel, floorPosition);
            break;
        case ItemType::Armor:
        case ItemType::Pet: break;
    }
    // The chest events are raised after the grant but before the save and the refresh, so
    // listeners see the hall items' states as they were before this purchase's refresh.
    if (item->itemID == "ChestBig") OnChestBought.Invoke();
    if (item->itemID == "adChest") OnADChestBought.Invoke();
    if (panel->panelOwner == UI_HallPanel2::PanelOwner::Knight) {
        KnightAdditionalStatsByItem(item->itemID);
        panel->CheckKnightArmor();
    }
    engine::Prefs::Save();
    // The castle is refreshed before the description and the panel, so that both are redrawn after
    // the item states have been renewed.
    RefreshCastle();
    panel->UpdateCurrentItemDescription();
    panel->RefreshPanel();
}

// The purchase waits for the marriage panel's callback, and until then nothing is paid. The
// callback buys whatever the hall has selected when it runs, not the item passed to OpenPanel.
void CastleUpgradeController::BuyRing(UI_HallPanel2* panel) {
    UI_MarragePanel* marriage = marragePanel.get();
    if (!panel || !marriage || !panel->curActiveItem) return;
    engine::Ref<CastleUpgradeController> self(this);
    engine::Ref<UI_HallPanel2> hall(panel);
    // Holds Refs and asks them again on the call, because the controller or the hall may be gone
    // by the time the player answers.
    marriage->OpenPanel(panel->curActiveItem, panel->creatureKeyName, [self, hall] {
        if (CastleUpgradeController* c = self.get())
            if (UI_HallPanel2* p = hall.get()) c->UpgradeCurrentSelectedItem(p);
    });
}

// Makes the selected ring the worn one, then moves the ring bonuses to this hall's creature. Her
// income record is the first whose princessIndex equals floorPosition, and its princess name leads
// to the saved record that gets the bonus.
void CastleUpgradeController::BuyWendingRing(UI_HallPanel2* panel, int floorPosition) {
    PrincessRewardData* income = nullptr;
    for (PrincessRewardData& r : RewardManager::rewardDatas)
        if (r.princessIndex == floorPosition) {
            income = &r;
            break;
        }
    // Only one creature wears a ring: the rings of the other halls are locked again.
    if (currentRing && !currentRing->itemID.empty())
        for (CastleFloor& f : floors) {
            // This pass runs only when a ring was worn before. It looks at the last level of each
            // other hall, so rings must stay in a hall's last level to be found.
            UI_HallPanel2* other = f.hallPanel.get();
            if (!other || other == panel || other->floorLevels.empty()) continue;
            for (Item& ring : other->floorLevels.back().floorItems) {
                if (ring.itemType != ItemType::Ring) continue;
                other->SetItemState(&ring, ItemState::Locked);
                Decoration::SetDecorationLocked(ring.itemName);
            }
        }
    // Replaced only now, because the condition on the locking pass needs the ring worn before.
    currentRing = panel->curActiveItem;
    const std::string id = currentRing ? currentRing->itemID : std::string();
    engine::Prefs::SetString("Wending_Ring", id);
    Log::Info("BUY RING " + panel->currentRing.itemID);

    // A hall without an income record still has its ring worn and stored, but no bonus changes.
    if (!income || !income->princessData) return;
    std::shared_ptr<PrincessData> record;
    for (const auto& p : PrincessesDataController::m_princesses()) {
        if (!p) continue;
        // The loop clears the bonus of every record and so must not stop at the match; the test on
        // `record` keeps the first one found. Without the clearing, the former wearer would keep
        // her bonus.
        p->ringIncomeBonus = 0;
        if (!record && p->princessName == income->princessData->princessName) record = p;
    }
    if (!record) return;
    LifeController* lives = LifeController::Get();
    if (id == "EMERALD RING") {
        record->ringIncomeBonus = 3;
        if (lives) lives->ResetRingAdditionalLifes();
    } else if (id == "SAPPHIRE RING") {
        // The extra life is given only while none is held. Going from the sapphire ring to the
        // golden crown therefore adds no second life, and the income bonus falls from 2 to 0.
        if (lives && LifeController::ringAdditionalLife == 0) lives->RingAdditionIncrease(1);
        record->ringIncomeBonus = 2;
    } else if (id == "GOLDEN CROWN") {
        if (lives && LifeController::ringAdditionalLife == 0) lives->RingAdditionIncrease(1);
    }
    PrincessesDataController::SaveData();
}

// Finds the worn ring again from the stored ID. RefreshHallItems offers it the items one by one,
// and the one whose itemID matches becomes currentRing.
void CastleUpgradeController::CheckCurrentRing(Item* item) {
    if (!item || !engine::Prefs::HasKey("Wending_Ring")) return;
    if (engine::Prefs::GetString("Wending_Ring") == item->itemID) currentRing = item;
}

// Called on purchase and not from the refresh, which runs many times and would raise the limit
// again and again.
void CastleUpgradeController::KnightAdditionalStatsByItem(const std::string& id) {
    LifeController* lives = LifeController::Get();
    if (!lives) return;
    if (id == "armchair") lives->IncreaseLifeLimit(1);
    if (id == "drink") lives->IncreaseLifeLimit(2);
}

// Puts the knight beside the seat object, stops physics from moving him and chooses what he does
// there. Without a seat object he keeps his position but still gets the chair behaviour. The flag
// is remembered so that CheckDiamondShopBought can seat him again in the same way.
void CastleUpgradeController::SetKnightToChair(bool vineAwailable) {
    KnightCastleController* knight = knightController.get();
    if (!knight) return;
    engine::Transform* t = &knight->transform();
    if (engine::GameObject* seat = knightSleepPosition.get())
        t->SetPosition(seat->transform().position() + seat->transform().right() * 0.8f);
    knight->chairLogic = true;
    if (auto* body = knight->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Static);
    knightVineAwailable = vineAwailable;
    knight->FlipTo(engine::Vec3{1, 0, 0});
    // Set after the turn, so the starting scale is the one that stays.
    t->SetLocalScale(startKnightLocalScale);
    if (vineAwailable) {
        // Mostly he drinks: a draw of 0.5 starts the drink routine, one of 0.05 plays a random
        // animation.
        if (engine::Random::Global().Value() > 0.1f)
            knight->StartCoroutine(knight->IEDrinkDelay(0));
        else
            knight->PlayRandomAnimation();
    } else if (CreatureSkeletonAnimator* a = knightInstance.get()) {
        a->PlayAnimation(sleepChairAnimation.get(), true, true, 0.1f);
    }
}

// Acts only while the "DiamondArmorShop" preference holds 1; otherwise the knight is left as he
// is.
void CastleUpgradeController::CheckDiamondShopBought() {
    if (engine::Prefs::GetInt("DiamondArmorShop", 0) != 1) return;
    CastleController::SetDiamondArmorBought(true);
    SetKnightToChair(knightVineAwailable);
}

void CastleUpgradeController::UpgradeCurrentItemInFloorByIndex(int floorPosition) {
    if (floorPosition < 0 || floorPosition >= static_cast<int>(floors.size())) {
        Log::Error("UpgradeCurrentItemInFloorByIndex: floor " + std::to_string(floorPosition) + " is not a floor of this castle");
        return;
    }
    UpgradeCurrentSelectedItem(floors[static_cast<size_t>(floorPosition)].hallPanel.get());
}

// Runs every item of every hall through the normal purchase, free of charge. Owned items and
// others that cannot act are turned away by the checks there.
void CastleUpgradeController::UpgradeAll(bool max) {
    if (!engine::Application::DevMode()) {
        Log::Error("UpgradeAll: a debug operation of --dev runs");
        return;
    }
    if (!max) return;
    force = true;
    for (const auto& ref : halls) {
        UI_HallPanel2* panel = ref.get();
        if (!panel) continue;
        for (UI_HallPanel2::FloorLevel& level : panel->floorLevels)
            for (Item& item : level.floorItems) {
                // The purchase works on the panel's selection, so each item is selected first; the
                // last one stays selected afterwards.
                panel->curActiveItem = &item;
                UpgradeCurrentSelectedItem(panel);
            }
    }
}

// ---------------------------------------------------------------- badges and refresh
void CastleUpgradeController::CheckItemCanBuy() {
    // All badges go off first, because the loop below only ever turns them on.
    for (const auto* badge : {&UpgradeKnight_Notif, &UpgradeOlivia_Notif, &UpgradeSophie_Notif, &UpgradeFrogt_Notif})
        Show(*badge, false);
    const ResourcesController* wallet = ResourcesController::Get();
    const int coins = wallet ? wallet->GetResource(ResourcesController::ResourceType::COIN) : 0;
    for (const CastleFloor& f : floors) {
        UI_HallPanel2* panel = f.hallPanel.get();
        if (!panel) continue;
        for (const UI_HallPanel2::FloorLevel& level : panel->floorLevels) {
            // The first Available item speaks for its level. With 100 coins and Available items at
            // 150 and 80 in that order, this level lights no badge, though another level of the
            // hall still can.
            const auto it = std::find_if(level.floorItems.begin(), level.floorItems.end(),
                                         [](const Item& i) { return i.state == ItemState::Available; });
            if (it == level.floorItems.end()) continue;
            if (coins < it->price) {
                Log::Info("CAN NOT BUY - " + it->itemName + " --- " + panel->creatureKeyName);
                continue;
            }
            const std::string& key = panel->creatureKeyName;
            if (key == "Knight") Show(UpgradeKnight_Notif, true);
            if (key == "Princess2") Show(UpgradeSophie_Notif, true);
            if (key == "Frog") Show(UpgradeFrogt_Notif, true);
            if (key == "Princess") Show(UpgradeOlivia_Notif, true);
        }
    }
}

// Gives the items of floor i their states in one pass, then updates what depends on them:
// decoration objects, the worn ring, the knight's seat and the dress rack. The order of the list
// matters, since the outfit and floor rules read the stored state of the item before.
void CastleUpgradeController::RefreshHallItems(size_t i) {
    CastleFloor& f = floors[i];
    UI_HallPanel2* panel = f.hallPanel.get();
    if (!panel) return;
    if (f.hasFloorData) f.floorData.floorIndex = static_cast<int>(i);
    // Must come before the item loop, as GetFloorItemState reads the floor through the panel.
    panel->SetCaslteFloor(&f);
    Log::Info("<color=orange>---Start configure floor hall panel[" + panel->gameObject()->name() + "] upgradeIndex" +
              std::to_string(f.upgradeIndex()) + " isUnlock:" +
              (f.hasFloorData && f.floorData.isUnlocked() ? "True" : "False") + " </color>");

    for (size_t j = 0; j < panel->floorLevels.size(); ++j) {
        auto& list = panel->floorLevels[j].floorItems;
        for (size_t k = 0; k < list.size(); ++k) {
            Item& item = list[k];
            const ItemState computed = item.CheckItemState();
            // An item not owned and still Locked takes its default state instead of the computed
            // one: default Available with computed Locked ends as Available.
            if (item.defaultItemState != ItemState::Locked && computed != ItemState::Unlocked &&
                item.state == ItemState::Locked) {
                panel->SetItemState(&item, item.defaultItemState);
                continue;
            }
            // The first two items of the first level are always owned. Their forced state is what
            // the next item sees: an unowned outfit third in the list finds an Unlocked
            // predecessor and becomes Available.
            if (j == 0 && k < 2) {
                panel->SetItemState(&item, ItemState::Unlocked);
                continue;
            }
            panel->SetItemState(&item, computed);
            // Scene objects are tied to items by name: an object called like the itemID shows only
            // while that item is Unlocked.
            for (const auto& ref : decorationItems)
                if (engine::GameObject* g = ref.get(); g && g->name() == item.itemID)
                    g->SetActive(computed == ItemState::Unlocked);
            CheckCurrentRing(&item);
        }
    }

    // The knight's furniture is looked for on floor 0 only. The drink is tested first, so with
    // both pieces owned he is seated with the drink.
    if (i == 0) {
        const Item* drink = FindById(panel, "drink");
        const Item* armchair = FindById(panel, "armchair");
        if (drink && drink->state == ItemState::Unlocked)
            SetKnightToChair(true);
        else if (armchair && armchair->state == ItemState::Unlocked)
            SetKnightToChair(false);
    }

    if (FloorRack* rack = panel->dressRack.get()) {
        for (Item* item : panel->GetItems())
            if (item->itemType == ItemType::Dress) rack->SetActiveItem(item->itemID, item->state == ItemState::Unlocked, true);
        // The worn outfit is taken off the rack after the loop has hung up the owned ones; the
        // other way round, the loop would put it back.
        if (EquipementController* holder = EquipementController::GetByCreatureName(panel->creatureKeyName))
            rack->SetActiveItem(holder->GetSkinName(), false, true);
    }
    for (const auto& ref : panel->unlockVisibleObjects) Show(ref, true);
}
