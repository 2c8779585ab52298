#pragma once
// The castle hub's scene controller. When the castle opens it spawns one creature per princess
// record, in record order, each on its slot's spawn point with its slot's patrol route and its coin
// bubble; it hides the level start panel, starts the castle's income and pairs the halls with their
// walkers. It also gives the other castle pieces their shared effects: coins flying to the coin
// counter, coins and hints dropped by tapped creatures, and hiding the reward interface.
//
// A creature's slot is its skin's (the frog 0, Olivia 1, Sofia 2), so a record order other than a
// new game's (Olivia won in a level before the frog) still puts each in her own hall.
#include <cstdint>
#include <string>
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/clock.h"
#include "engine/kernel/sequence.h"
#include "meta/castle/UI_CrystalArmorPanel.h"

namespace engine {
class Animator;
class Canvas;
class RectTransform;
}  // namespace engine
class Coin;
class DailyTreasureChest;
class KnightCastleController;
class PatroledObject;
class PlaySound;
class Princess;
class RandomPlaySound;
struct SkinData;
class UISentences;

// One armour part in the stored record; `state` holds the name of the part's state.
struct ArmorData {
    std::string armorName;
    std::string state;
    std::int32_t progress = 0;
    bool locked = false;
    template <class V> void Fields(V& v) {
        v("armorName", armorName);
        v("state", state);
        v("progress", progress);
        v("locked", locked);
    }
};

// The crystal armour's stored record ("DiamondArmorData").
struct ArmorJsonWrapData {
    std::int32_t adRemain = 0;
    // The serialised UTC date-time of the last advertisement step, as decimal text; empty before.
    std::string lastTimeUpdate;
    float globalProgress = 0;
    std::vector<ArmorData> armorDatas;
    template <class V> void Fields(V& v) {
        v("adRemain", adRemain);
        v("lastTimeUpdate", lastTimeUpdate);
        v("globalProgress", globalProgress);
        v("armorDatas", armorDatas);
    }
};

class CastleController : public Singleton<CastleController> {
public:
    // --- fields, in declaration order ---
    std::vector<engine::Ref<PatroledObject>> allFloorPatrolPoints;
    std::vector<engine::Ref<engine::GameObject>> allFloorSpawnPositions;
    engine::Ref<engine::GameObject> princessesParent;
    std::vector<engine::Ref<Princess>> allActivePrincesses;
    engine::TemplateRef sentencesTemplate;
    engine::Ref<engine::RectTransform> coinsFlyTargetPos;
    engine::TemplateRef clone;
    engine::Ref<RandomPlaySound> startCoinsSound, endCoinsSound;
    engine::Ref<KnightCastleController> knight;
    std::vector<engine::Ref<UISentences>> allActiveUiSentencesPanels;
    float delay = 0.1f;
    std::int32_t count = 5;
    engine::Ref<engine::Canvas> dynamicCanvas;
    engine::Ref<engine::GameObject> wholeUI;
    engine::Ref<PlaySound> playSound;
    engine::Ref<engine::GameObject> princessButton, princess2Button, frogButton;
    engine::Ref<engine::GameObject> sofiaEventButton;
    engine::Ref<engine::GameObject> oliviaBlockObject, sofiaBlockObject;
    engine::Ref<engine::GameObject> coinVar, hintVar;
    std::vector<engine::Ref<Coin>> castleCoins;
    engine::Ref<engine::Animator> upgradePanelButtons;
    engine::Ref<DailyTreasureChest> dailyTreasure;
    bool dailyChestButtonInteractable = true;
    // The HUD's play frame: a press of its button also picks up the dropped coins and hints.
    engine::Ref<engine::GameObject> playFrame;
    // The crystal armour: its parts in forging order, the record, and the advertisement window
    // (two steps; they come back timeToReloadCrystalAd seconds after the last one).
    static constexpr std::int32_t timeToReloadCrystalAd = 86400;
    engine::Ref<UI_CrystalArmorPanel> crystalArmorPanel;
    std::vector<UI_CrystalArmorPanel::ArmorItem> diamondArmor;
    ArmorJsonWrapData armorJsonWrapData;
    std::int32_t diamondArmorDailyADRemain = 0;
    float adRemainTimer = 0;
    engine::DateTime endAdCrystalTimer;
    static constexpr std::int32_t diamondArmorDailyADMax = 2;

    // Ends the rats round's castle event: logs "Sofi saved, event done" and stores
    // "sofiaEventActive" as 0.
    static void SofiaEventDone();
    // Starts or ends the Sofia rats event (not built yet: logs so).
    static void SetSofiaRatsEventActive(bool active);

    // The knight's crystal armour is bought: "DiamondArmorBought" holds 1.
    static bool diamondArmorBought();
    static void SetDiamondArmorBought(bool bought);
    // Reads "DiamondArmorData" into the parts, the forge and the advertisement window.
    void DiamondArmorLoadData();
    // Writes the parts and the forge into "DiamondArmorData"; `ad` restarts the window first.
    void DiamondArmorSaveData(bool ad);
    void RefreshArmorADTime();
    // Counts the advertisement window down; at its end the two steps come back.
    void DiamondArmorADChargeTimer();

    // Skins: every purchase or choice raises OnSkinBought, then OnSkinBoughtWithArgs (skin, creature).
    static inline engine::Event<> OnSkinBought;
    static inline engine::Event<std::string, std::string> OnSkinBoughtWithArgs;
    // Wears an owned skin of the knight, the princess or the frog (scene buttons).
    void SelectCharacterSkin(const std::string& skinName);
    void SelectPrincessSkin(const std::string& skinName);
    void SelectFrogSkin(const std::string& skinName);
    // Wears an owned skin and keeps the creature's record in step; the skin's record, or null (logged
    // as an error) when the settings list has none.
    static const SkinData* SetSkin(const std::string& skinName, const std::string& creatureKeyName);
    // Makes a skin owned and wears it; a princess or frog wearing it earns faster (its skinCoinBonus
    // in minutes off the period of the income record with princessIndex creatureId).
    static const SkinData* BuySkin(const std::string& skinName, const std::string& creatureKeyName, int creatureId);
    // The holder number whose stored skin is the creature's own: 1 for the princess, else 0.
    static int CurrentSkinID(const std::string& creatureKeyName);

    void InitPrincesses();
    void InitPrincessesUIHolder();
    void CreateUIHolderPanel(engine::GameObject* target);
    void ClonProcess(engine::RectTransform* start, engine::GameObject* toDelete);
    engine::Sequence ClonProcessRoutine(engine::Ref<engine::RectTransform> start, engine::Ref<engine::GameObject> toDelete);
    void Clone(engine::RectTransform* start);
    void SpawnCoin(engine::Transform* target);
    void SpawnHint(engine::Transform* target);
    void PickUpAllCoins();
    void DisablePrincessRewardPanel(bool hide);
    void SetAllUIActive(bool on);
    // The income refresh: each bubble shows its creature's store, and a creature holding coins
    // offers them (GiveReward), one holding none walks on.
    void RefreshRewardStates();
    // A picked coin leaves the list.
    void ForgetCoin(Coin* coin);

    // The slot (spawn point and patrol route) of a creature's skin: the frog 0, Olivia 1, Sofia 2;
    // -1 for another value.
    static int SlotOfSkin(int skin);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void CreateUiSentenceHolder(Princess* p);
    Coin* Drop(engine::GameObject* original, engine::Transform* target, bool hint);
    void CoinsArrive();
    void DebugKeys();
    void FeedCountdowns();
    bool spawning_ = false;
    bool placedByScene_ = false;
};

// Moves the castle knight's tutorial from not shown (0) to due (1) once, when the castle opens.
class KnightTutorialUnlock : public engine::Component {
public:
    void Awake() override;
};

// Placed beside the knight's chest tutorial target; it sets nothing.
class KnightChestTutorialUnlock : public engine::Component {};
