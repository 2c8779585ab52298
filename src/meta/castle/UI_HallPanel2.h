#pragma once
// A castle floor's hall panel: the floor's goods in levels (outfits, decorations, the floor's own
// upgrade levels, wedding rings and special goods), the cells that show each item's state, the
// description of the selected item with its requirement and buy button, and the floor's income
// figures, timer, upgrade buttons and boost buttons.
//
// Items are plain records held in the panel's levels; code refers to "this very item" by its
// address, so the levels are not resized after the scene is read.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

class BoostUpButton;
class FloorRack;
class RandomPlaySound;
class StarterPackTimer;
class UI_CastleUpgradeButton;
class UI_CrystalArmorPanel;
class UI_Panel;
struct CastleFloor;
namespace engine {
class Animator;
class Button;
class Image;
class Localize;
class LocalizationParams;
class RectTransform;
class Text;
}  // namespace engine

class UI_HallPanel2 : public engine::Component {
public:
    enum class ItemType { Dress = 0, Decoration = 1, Floor = 2, Ring = 3, Armor = 4, Pet = 5 };
    enum class ItemState { Locked = 0, Unlocked = 1, Available = 2, Upgrading = 3 };
    enum class ItemBuyType { Base = 0, Time = 1, InAPP = 2, Unavailable = 3 };
    enum class PanelOwner { Knight = 0, Princess = 1 };

    struct ItemDescription {
        std::string upgradeValue;
        std::string sprite;
        void Serialize(engine::Archive& ar);
    };

    struct Item {
        std::string itemName;
        std::string itemNameKey;
        ItemType itemType = ItemType::Dress;
        std::string itemDescription;
        ItemState state = ItemState::Locked;
        ItemDescription itemSprite;
        ItemBuyType itemBuyType = ItemBuyType::Base;
        ItemDescription itemDescriptionImage;
        std::string itemRequiredDescription;
        std::string itemRequiredSprite;
        std::string itemGivesSprite, itemGivesSecondSprite;
        engine::Ref<engine::Animator> animator;
        int price = 250;
        int customEquipmentControllerID = -1;
        ItemState defaultItemState = ItemState::Locked;
        std::string itemID;

        int Price() const { return price; }
        ItemState State() const { return state; }
        void SetState(ItemState s) { state = s; }
        ItemState DefaultItemState() const { return defaultItemState; }

        // The state the castle's rules give this item now (outfit, decoration, floor level, pet).
        ItemState CheckItemState() const;

        void Serialize(engine::Archive& ar);
    };

    struct FloorLevel {
        std::string floorName;
        std::vector<Item> floorItems;
        void Serialize(engine::Archive& ar);
    };

    // --- identity ---
    std::string creatureKeyName = "Knight";
    PanelOwner panelOwner = PanelOwner::Knight;
    int overrideFloorIndex = -1;
    CastleFloor* castleFloor = nullptr;  // set by SetCaslteFloor at every castle refresh
    engine::Ref<FloorRack> dressRack;

    // --- items ---
    std::vector<FloorLevel> floorLevels;
    Item* curActiveItem = nullptr;
    int currentSelectLvl = 0;
    bool disableUpdatePanel = false;

    // --- special items ---
    Item royalArmor, diamondArmor, currentRing, crownPet;
    engine::Ref<engine::Image> ringImage;
    engine::Ref<engine::Animator> ringAnimator;

    // --- income texts ---
    engine::Ref<engine::Text> UI_PrincessAddCoins, UI_PrincessMaxCoins, UI_KnightMaxLifes;
    std::vector<engine::Ref<engine::Text>> goldReserveIndicators;
    engine::Ref<engine::LocalizationParams> coinCooldownLocal, curLevelLocalize;

    // --- description ---
    engine::Ref<engine::Localize> itemNameLocalize, itemDescriptionLocalize, buyButtonLocalize;
    engine::Ref<engine::LocalizationParams> requiredParamsLocalize;
    engine::Ref<engine::GameObject> DescriptionContainer, RequiredDescriptionContainer, ButtonsContainer, timerFrame,
        buyButton, coinImg, UI_RequitedIconHolder, UI_TimeDescription, freeActivate;
    engine::Ref<engine::Image> Lenta, UI_ItemIconContainer, UI_ItemIcon, UI_DescriptionItemIcon, UI_RequiredIcon,
        giveImage, secondgiveImage, unlockNextImage;
    std::string GreenLenta, RedLenta, PurpleLenta, ItemIconContainer_Circle, ItemIconContainer_Square;
    engine::Ref<engine::Text> UI_ItemValue, UI_ItemDescription2, UI_DescriptionItemValue, coinCountText, timerText;
    engine::Ref<engine::RectTransform> buyButtonTextContainer, itemDescription;

    // --- effects ---
    engine::Ref<RandomPlaySound> upgradeSound, pressButtonSound, selectSound;
    engine::PersistentEvent<> onEnable, onDisable;

    // --- floor controls ---
    std::vector<engine::Ref<UI_CastleUpgradeButton>> upgradeButton;
    std::vector<engine::Ref<engine::Button>> boostButtons;
    std::vector<engine::Ref<engine::GameObject>> unlockVisibleObjects;
    std::vector<engine::Ref<BoostUpButton>> upgradeIndicators;

    // --- shop and armour ---
    engine::Ref<StarterPackTimer> starterPackTimer;
    engine::Ref<UI_Panel> crystalArmor;
    engine::Ref<UI_CrystalArmorPanel> crystalArmorPanel;

    // The figures last written (also shown through their texts when those are set).
    int currentFloorLvl = 0;
    int princessMaxCoins = 0;
    int princessAddCoins = 0;
    float princessAddCoinCooldown = 0;

    // --- items and cells ---
    void SetItemState(Item* item, ItemState state);
    void RefreshPanel();
    const std::vector<Item*>& GetItems();
    Item* GetNextItemFor(const Item* item);
    void FirstItem();
    void SelectLevel(int level) { currentSelectLvl = level; }
    void ItemPressed(int number);
    void ArmorItemPressed(int diamond);
    void RingAndCrowItemPressed(int crown);
    void BuyItem();
    void CheckKnightArmor();
    void CheckRing();
    void UpdateCurrentItemDescription();

    // --- floor figures ---
    void SetCaslteFloor(CastleFloor* floor);
    void SetTimer(const std::string& text);
    void SetPrincessAddCoins(int coins);
    void SetPrincessMaxCoins(int coins);
    void SetPrincessAddCoinCooldown(float minutes);
    void SetKnightMaxLifes(int lives);
    void SetCurrentFloorLvl(int level);
    void OnNoAdsBought();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveSelection(Item* to);
    static void SetCellBool(Item* item, const char* name, bool on);
    std::vector<Item*> items_;
    bool itemsBuilt_ = false;
};
