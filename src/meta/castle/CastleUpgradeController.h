#pragma once
// The castle's floors: the four floor records made once at start-up, the upgrade timers that the
// rig ticks on every frame of every scene, and the castle scene's side of them (starting and
// showing upgrades, the time spent away, the hall timer, the floors' buttons and covers).
//
// An upgrade runs 1800 s of game time with advertisements on and ends on the next tick with them
// off; a rewarded advertisement ends a running one at once. An upgrade that ends outside the castle
// is only recorded; the castle shows the new level at its next refresh.
#include <functional>
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/event.h"
#include "engine/anim/animation_reference.h"
#include "engine/math.h"
#include "meta/castle/FloorData.h"
#include "meta/castle/UI_HallPanel2.h"

class CreatureSkeletonAnimator;
class DungeonDoor;
class KnightCastleController;
class RoomUnderConstruction;
class UI_MarragePanel;
namespace engine {
class Animator;
}

struct CastleFloor {
    enum class EFloorState { NotInited = 0, InUpgrade = 1, Idle = 2 };

    std::string descriptionForDevelopers;
    bool debug_skipConfigure = false;
    std::vector<engine::Ref<engine::GameObject>> floorObjects;
    std::vector<int> upgradeCost;
    engine::Ref<engine::Animator> floorStateAnimator;
    engine::Ref<UI_HallPanel2> hallPanel;
    FloorData floorData;
    bool hasFloorData = false;
    engine::Ref<RoomUnderConstruction> underConstructionObject;
    EFloorState floorState = EFloorState::NotInited;

    int upgradeIndex() const { return hasFloorData ? floorData.upgradeIndex() : -1; }
    int floorIndex() const { return hasFloorData ? floorData.floorIndex : -1; }
    bool isFullUpgrade() const;
    float upgradeProgress() const;
    RoomUnderConstruction* UnderConstructionObject() const;
    void ChangeState(EFloorState state);
    // The cost shown for the floor's next level; -999 past the end of upgradeCost.
    int UpgradeCost() const;

    void Serialize(engine::Archive& ar);
};

class CastleUpgradeController : public Singleton<CastleUpgradeController> {
public:
    static inline std::vector<FloorData> floordsData;
    static inline float upgrMultiply = 1;
    static inline bool frogTutorialUsed = false;
    static inline engine::Event<> UpgradeFloorEvent;
    static inline engine::Event<> UpgradeFloorDoneEvent;
    static inline engine::Event<> DungeonDoorPressedEvent;

    std::vector<CastleFloor> floors;
    float upgradeMultiply = 1;
    std::vector<FloorData> debugFloorsData;
    std::string upgradeTimer;
    std::vector<engine::Ref<engine::GameObject>> configuredBtns;
    std::vector<engine::Ref<engine::GameObject>> configuredShopBtn;

    // Appends the four floor records, floor indices 0 to 3.
    static void Init();
    // The per-frame tick (0: the frame's scaled delta time).
    static void UpdateLogic(float deltaTime);
    static void UnlockNextFloor();
    // Plays the rewarded advertisement adName and runs onGiveReward when it pays (the frog
    // tutorial's first use is free).
    static void WatchAD(std::function<void()> onGiveReward, const std::string& adName);
    static const std::vector<FloorData>& Floors() { return floordsData; }

    // Starts the upgrade of floor i; false when it was refused (running, at the last level, no
    // such floor), so a purchase charges only for a started upgrade.
    bool UpgradeFloor(int i);
    void UpgradeFloorPressed(int i) { UpgradeFloor(i); }
    void UpgradeFloorDone(int i);
    void OfflineTime(float seconds);
    void ActivateUpgradesButtons();
    void UpdateHallTimer();
    void UpdatePrincessIncomeDataUI();
    int GetFloorUpgradeIndex(int floorNumber) const;
    int GetFloorUpgradeCost(int i) const;
    int GetFloorUpgradesCount(int i) const;
    // Rebuilds the castle's floors from the store: binds the records, the floors' states, their
    // level objects, covers and buttons.
    void RefreshCastle();
    // The floor boost's reward: the running upgrade of floor i ends on the next tick.
    void BoostFloor(int i);

    // --- hall items and their purchase ---
    using Item = UI_HallPanel2::Item;
    using ItemState = UI_HallPanel2::ItemState;
    static inline engine::Event<> OnChestBought;
    static inline engine::Event<> OnADChestBought;

    // The worn wedding ring's item; none until a ring is found or bought.
    Item* currentRing = nullptr;
    std::vector<engine::Ref<engine::GameObject>> decorationItems;
    engine::Ref<UI_MarragePanel> marragePanel;
    std::vector<engine::Ref<UI_HallPanel2>> halls;
    engine::Ref<CreatureSkeletonAnimator> knightInstance;
    engine::Ref<KnightCastleController> knightController;
    engine::Ref<engine::GameObject> knightSleepPosition;
    engine::AssetRef<engine::AnimationReference> sleepChairAnimation, dringChairAnimation;
    engine::Vec3 startKnightLocalScale{1, 1, 1};
    bool knightVineAwailable = false;
    // Purchases skip the coin check and the payment (set by UpgradeAll for the scene's life).
    bool force = false;
    // The purchase badges of the four halls.
    engine::Ref<engine::GameObject> UpgradeKnight_Notif, UpgradeOlivia_Notif, UpgradeSophie_Notif, UpgradeFrogt_Notif;

    UI_HallPanel2* GetHallPanelByItem(const Item& item) const;
    ItemState GetDressItemState(const Item& item) const;
    ItemState GetDecorationItemState(const Item& item) const;
    ItemState GetFloorItemState(const Item& item) const;
    void UpgradeCurrentSelectedItem(UI_HallPanel2* panel);
    void BuyRing(UI_HallPanel2* panel);
    void BuyWendingRing(UI_HallPanel2* panel, int floorPosition);
    void CheckCurrentRing(Item* item);
    static void KnightAdditionalStatsByItem(const std::string& id);
    void SetKnightToChair(bool vineAwailable);
    void CheckDiamondShopBought();
    void UpgradeCurrentItemInFloorByIndex(int floorPosition);
    // Buys every item of every hall for nothing; only from the debug button of a --dev run.
    void UpgradeAll(bool max);
    // Shows the badge of each hall that has an affordable item.
    void CheckItemCanBuy();
    // The floor position that owns a hall panel (its override when set); -1 when none does.
    int FloorPositionOf(const UI_HallPanel2* panel) const;

    // --- the rats dungeon door and the castle's characters ---
    enum class ERatEnter { Try = 0, Entered = 1 };
    engine::Ref<DungeonDoor> ratsDungeonDoor;
    // The press on the dungeon door: enters the next rats level when the door is unlocked, else
    // offers its unlock; nothing while the Sofia rats event is off.
    void EnterRatsDungeon();
    void EnterRatDungeonEvent(ERatEnter step);
    // Show or hide the castle creature at position 0, 1 or 2 of Princess::all, the knight, or the
    // castle's whole interface.
    void SetFrogActive(bool active);
    void SetOliviaActive(bool active);
    void SetSofiaActive(bool active);
    void SetKnightActive(bool active);
    void SetWholeUIActive(bool active);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool ValidFloor(int i) const;
    void WireButtons(int i);
    // The items, knight's seat, rack and visible objects of floor i's hall.
    void RefreshHallItems(size_t i);
    void HallSerialize(engine::Archive& ar);
    void CoinsChanged() { CheckItemCanBuy(); }
    bool offlineSubscribed_ = false;
};
