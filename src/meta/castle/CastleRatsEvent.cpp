// The Sofia rats event on the castle side: its two stored flags, Sofia's event button and the
// dungeon door's state, the door's unlocks (free the first time, then for coins or a rewarded
// advertisement) and the press that enters the rats dungeon. Also the castle upgrade
// controller's show and hide operations for the castle's characters, bound in the scene.
#include <string>

#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/prefs.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DungeonDoor.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/PrincessesDataController.h"
#include "ui/panels/UI_Panel.h"

using engine::Log;

LF_REGISTER_METHOD(CastleController, TutorUnlockDungeonDoor)
LF_REGISTER_METHOD(CastleController, UnlockDungeonDoor)
LF_REGISTER_METHOD(CastleUpgradeController, EnterRatsDungeon)
LF_REGISTER_METHOD(CastleUpgradeController, SetFrogActive)
LF_REGISTER_METHOD(CastleUpgradeController, SetOliviaActive)
LF_REGISTER_METHOD(CastleUpgradeController, SetSofiaActive)
LF_REGISTER_METHOD(CastleUpgradeController, SetKnightActive)
LF_REGISTER_METHOD(CastleUpgradeController, SetWholeUIActive)

namespace {
// These strings are the keys of stored progress. Changing one makes an existing install read the
// default 0 again.
constexpr const char* kActiveKey = "sofiaEventActive";
constexpr const char* kDoorKey = "sofiaEventDoorUnlocked";
constexpr const char* kRatsTutorKey = "RatsTutorState";
constexpr const char* kAdPlacement = "AD_forUnlockDungeonDoorSofi";

// Written as 1 or 0 and saved at once. The readers compare with 1, so a missing key or another
// number counts as off.
void StoreFlag(const char* key, bool on) {
    engine::Prefs::SetInt(key, on ? 1 : 0);
    engine::Prefs::Save();
}
// An unassigned panel is skipped, so the flag changes around these calls go ahead without it.
void HidePanel(const engine::Ref<UI_Panel>& panel) {
    if (UI_Panel* p = panel.get()) p->Hide();
}
void ShowPanel(const engine::Ref<UI_Panel>& panel) {
    if (UI_Panel* p = panel.get()) p->Show();
}
}  // namespace

// ---------------------------------------------------------------- the stored flags
bool CastleController::isSofiaEventActive() { return engine::Prefs::GetInt(kActiveKey, 0) == 1; }
void CastleController::isSofiaEventActive(bool active) { StoreFlag(kActiveKey, active); }
bool CastleController::isSofiaEventDoorUnlocked() { return engine::Prefs::GetInt(kDoorKey, 0) == 1; }
void CastleController::isSofiaEventDoorUnlocked(bool unlocked) { StoreFlag(kDoorKey, unlocked); }

// Clears the stored flag and nothing else. The door flag keeps its value, and the button and door
// follow at the next RefreshSofiaRatsEvent.
void CastleController::SofiaEventDone() {
    engine::Log::Info("Sofi saved, event done");
    isSofiaEventActive(false);
}

void CastleController::SetSofiaRatsEventActive(bool active) {
    engine::Log::Info(std::string("<color=magenta> Sofi leave castle event active [") + (active ? "True" : "False") +
                      "] </color>");
    // Stored before the refresh, which reads the flag back from the prefs. With no castle present
    // the flag is still kept, and a later refresh picks it up.
    isSofiaEventActive(active);
    if (CastleController* castle = Get()) castle->RefreshSofiaRatsEvent();
}

// ---------------------------------------------------------------- the castle's side
void CastleController::RefreshSofiaRatsEvent() {
    const bool active = isSofiaEventActive();
    if (engine::GameObject* button = princess2_OnRatsEventButton.get()) {
        // Hidden first, then shown again only if a Sofia record exists and the event is active.
        // Without her record the button stays hidden even during the event.
        button->SetActive(false);
        for (const auto& record : PrincessesDataController::m_princesses())
            if (record && record->princessType == PrincessData::EPrincessType::Sofia) {
                button->SetActive(active);
                break;
            }
    }
    CastleUpgradeController* castle = CastleUpgradeController::Get();
    DungeonDoor* door = castle ? castle->ratsDungeonDoor.get() : nullptr;
    if (!door) return;
    using State = DungeonDoor::EDoorState;
    // An inactive event locks the door whatever the door flag says. While active, a set flag gives
    // Unlocked and a clear one gives AtEventAnimation.
    door->DoorSetState(!active ? State::Locked : isSofiaEventDoorUnlocked() ? State::Unlocked : State::AtEventAnimation);
}

void CastleController::TutorUnlockDungeonDoor() {
    HidePanel(tutorSofiDungeonUnlockDoorPanel);
    // The flag has to be set before the refresh, because the refresh chooses the door's state from
    // it.
    isSofiaEventDoorUnlocked(true);
    RefreshSofiaRatsEvent();
}

// Unlocks by advertisement or by coins. The advertisement path returns at once and leaves the work
// to the reward callback; the coin path finishes within this call.
void CastleController::UnlockDungeonDoor(bool ad) {
    // The callback holds a reference instead of a bare this, because the castle may be gone by the
    // time the reward arrives.
    engine::Ref<CastleController> self(this);
    if (ad) {
        onRewardAction = [self] {
            CastleController* c = self.get();
            // Stored before the castle is checked, so a reward earned after the castle has gone
            // still unlocks the door. Only the panel and the refresh need the live object.
            isSofiaEventDoorUnlocked(true);
            if (!c) return;
            HidePanel(c->sofiDungeonUnlockDoorPanel);
            c->RefreshSofiaRatsEvent();
        };
        CastleUpgradeController::WatchAD(onRewardAction, kAdPlacement);
        return;
    }
    ResourcesController* wallet = ResourcesController::Get();
    // If the payment fails, the panel stays as it is and the flag is untouched.
    if (!wallet || !PayRatsDoor(wallet->GetResource(ResourcesController::ResourceType::COIN), true)) return;
    HidePanel(sofiDungeonUnlockDoorPanel);
    isSofiaEventDoorUnlocked(true);
    RefreshSofiaRatsEvent();
}

// Returns true only after the price has been taken. The caller passes the amount held, and that
// number, not a fresh wallet read, decides.
bool CastleController::PayRatsDoor(std::int32_t held, bool earned) {
    ResourcesController* wallet = ResourcesController::Get();
    if (!wallet) return false;
    // Holding exactly the price is enough: at a price of 100, 100 coins pay and leave 0, while 99
    // go to the store branch.
    if (held >= ratsDoorPrice) {
        wallet->AddResource(ResourcesController::ResourceType::COIN, -ratsDoorPrice, earned, "Rats_Door", "Gameplay");
        return true;
    }
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // The store opens for coins only when the configs are present and in-app purchases are on.
    // Either way the result is false, so the door stays shut until another attempt.
    if (configs && configs->CurStoreInfo().IAPsIsOn())
        EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
    return false;
}

// ---------------------------------------------------------------- the door press
void CastleUpgradeController::EnterRatsDungeon() {
    Log::Info("Try enter rats dungeon");
    // Logged before any check, so refused presses count as tries too. Entered is logged only on
    // the unlocked path.
    EnterRatDungeonEvent(ERatEnter::Try);
    // An inactive event ends the press here, so DungeonDoorPressedEvent is not raised for it.
    if (!CastleController::isSofiaEventActive()) {
        Log::Info("<color=orange> Sofi event is null</color>");
        return;
    }
    if (CastleController::isSofiaEventDoorUnlocked()) {
        // Entering uses up the unlock. It is cleared and saved before the level load, so the next
        // press during the event asks for a new unlock.
        CastleController::isSofiaEventDoorUnlocked(false);
        if (SceneLoader* loader = SceneLoader::Get())
            loader->LoadLevel(LevelData::LevelType::RATS, LevelsManager::GetNextLevel(LevelData::LevelType::RATS));
        EnterRatDungeonEvent(ERatEnter::Entered);
    } else {
        CastleController* creatures = CastleController::Get();
        const int tutor = engine::Prefs::GetInt(kRatsTutorKey, 0);
        // States 0 to 2 get the free tutorial panel, and other values get the paid one. A new
        // player reads 0 and stores 2, so a second press still finds the tutorial; this method
        // does not move the state past 2.
        if (tutor >= 0 && tutor <= 2) {
            engine::Prefs::SetInt(kRatsTutorKey, 2);
            engine::Prefs::Save();
            if (creatures) ShowPanel(creatures->tutorSofiDungeonUnlockDoorPanel);
        } else if (creatures) {
            ShowPanel(creatures->sofiDungeonUnlockDoorPanel);
        }
    }
    // Raised for both the entry and the panel path, after the flags and tutorial state have been
    // stored.
    DungeonDoorPressedEvent.Invoke();
}

// Writes a log line and changes no state.
void CastleUpgradeController::EnterRatDungeonEvent(ERatEnter step) {
    Log::Info(std::string("<color=green> Rats_FB_Event = :Enter_State_") + (step == ERatEnter::Try ? "Try" : "Entered") +
              "</color>");
}

// ---------------------------------------------------------------- the castle's characters
namespace {
void SetCreatureActive(size_t position, bool active) {
    // A position past the end is ignored: with two creatures registered, asking for 2 does
    // nothing.
    if (position >= Princess::all.size()) return;
    if (Princess* p = Princess::all[position].get()) p->gameObject()->SetActive(active);
}
}  // namespace

// These positions index Princess::all and are not the hall numbers: the frog is 0 here but 3 in
// HallOf. The three methods depend on the order of that list.
void CastleUpgradeController::SetFrogActive(bool active) { SetCreatureActive(0, active); }
void CastleUpgradeController::SetOliviaActive(bool active) { SetCreatureActive(1, active); }
void CastleUpgradeController::SetSofiaActive(bool active) { SetCreatureActive(2, active); }

void CastleUpgradeController::SetKnightActive(bool active) {
    // The knight is looked up when the reference is empty and then kept, so later calls need no
    // search. If none is found, the next call searches again.
    if (!knightController) knightController = engine::Ref<KnightCastleController>(engine::World::FindObjectOfType<KnightCastleController>(true));
    if (KnightCastleController* k = knightController.get()) k->gameObject()->SetActive(active);
}

void CastleUpgradeController::SetWholeUIActive(bool active) {
    if (CastleController* creatures = CastleController::Get())
        if (engine::GameObject* ui = creatures->wholeUI.get()) ui->SetActive(active);
}
