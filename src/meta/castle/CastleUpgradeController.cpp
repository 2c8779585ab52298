/*
 * Runs castle floor upgrades from start to finish and shows them in the castle scene. UpgradeFloor
 * starts a record's countdown, UpdateLogic lowers it tick by tick, and a tick that finds it at
 * zero or below completes the record and, if a castle is alive, has UpgradeFloorDone play the
 * result. The static floordsData list is the shared state: the tick works on it without a scene,
 * while a CastleFloor holds its own bound copy of one record. Starting, finishing and time away
 * lead to RefreshCastle, which derives levels, buttons and indicators again. Init has to fill the
 * list before a refresh can bind floors to it.
 */
#include "meta/castle/CastleUpgradeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/EquipementController.h"
#include "core/audio/PlaySound.h"
#include "core/economy/OfflineTimeController.h"
#include "core/economy/ResourcesController.h"
#include "engine/anim/animator.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "meta/Princess.h"
#include "meta/castle/BoostUpButton.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/DungeonDoor.h"
#include "meta/castle/KnightCastleController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/RoomUnderConstruction.h"
#include "meta/castle/UI_CastleUpgradeButton.h"
#include "meta/castle/UI_HallPanel2.h"
#include "services/ads/AdController.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"

using engine::Log;

LF_REGISTER_COMPONENT(CastleUpgradeController)
// Scene buttons call UpgradeFloor by name; a button has no use for its answer.
static const int kUpgradeFloorMethod = (engine::TypeRegistry::AddMethod(
                                            "UpgradeFloor", engine::detail::MakeMethod<CastleUpgradeController>(
                                                                &CastleUpgradeController::UpgradeFloorPressed)),
                                        0);

namespace {
// The castle scene's controller while it is alive: the tick asks for it on every frame of every
// scene, so it is kept here instead of searched for.
CastleUpgradeController*& Live() {
    static CastleUpgradeController* live = nullptr;
    // Registered once, on the first call of Live. Init appends to floordsData, so the list must be
    // emptied on a run reset or the next Init would leave eight records instead of four.
    [[maybe_unused]] static const int reset = engine::RunState::OnReset([] {
        Live() = nullptr;
        CastleUpgradeController::floordsData.clear();
        CastleUpgradeController::upgrMultiply = 1;
        CastleUpgradeController::frogTutorialUsed = false;
    });
    return live;
}

std::string Number(double v) {
    char buf[32];
    // %g keeps six significant digits, so 90.5 prints as 90.5 and 1234567 as 1.23457e+06; good
    // enough for a log line.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// ---------------------------------------------------------------- CastleFloor
void CastleFloor::Serialize(engine::Archive& ar) {
    // The bound record, hasFloorData and floorState are left out: they are set at run time by
    // RefreshCastle and ChangeState.
    ar("descriptionForDevelopers", descriptionForDevelopers);
    ar("debug_skipConfigure", debug_skipConfigure);
    ar("floorObjects", floorObjects);
    ar("upgradeCost", upgradeCost);
    ar("floorStateAnimator", floorStateAnimator);
    ar("hallPanel", hallPanel);
    ar("underConstructionObject", underConstructionObject);
}

bool CastleFloor::isFullUpgrade() const {
    // Levels are indices into floorObjects, so with four objects level 3 is the last (3 + 1 >= 4).
    // An unbound floor counts as level -1 and is full only when it has no objects.
    const int level = hasFloorData ? upgradeIndex() : -1;
    return level + 1 >= static_cast<int>(floorObjects.size());
}

float CastleFloor::upgradeProgress() const {
    if (!hasFloorData) return 0;
    // The share of the countdown already done: 0 when the whole estimate is left, 0.75 when a
    // quarter of it is left. UpdateHallTimer passes this to the indicators as their scale.
    return (FloorData::MAXUPGRADEESTMIATE - floorData.upgradeEstimate()) / FloorData::MAXUPGRADEESTMIATE;
}

RoomUnderConstruction* CastleFloor::UnderConstructionObject() const { return underConstructionObject.get(); }

void CastleFloor::ChangeState(EFloorState state) {
    // A repeated state returns here, so the buttons are switched only on a real change, although
    // RefreshCastle calls this on each refresh.
    if (state == floorState) return;
    floorState = state;
    // Indexed by the enum's value, so the order must follow EFloorState.
    static const char* names[] = {"NotInited", "InUpgrade", "Idle"};
    Log::Info("Change state for: " + descriptionForDevelopers + " " + names[static_cast<int>(state)]);
    if (state == EFloorState::NotInited) return;
    UI_HallPanel2* panel = hallPanel.get();
    if (!panel) return;
    for (const auto& b : panel->upgradeButton)
        if (UI_CastleUpgradeButton* button = b.get()) button->BoostUpButton(state == EFloorState::InUpgrade);
}

int CastleFloor::UpgradeCost() const {
    // The current level picks the price of the step to the next one: at level 0 it is
    // upgradeCost[0]. A floor without a record shows that first price too.
    const int level = hasFloorData ? floorData.upgradeIndex() : 0;
    if (level < 0 || level >= static_cast<int>(upgradeCost.size())) return -999;
    return upgradeCost[static_cast<size_t>(level)];
}

// ---------------------------------------------------------------- statics
void CastleUpgradeController::Init() {
    for (int i = 0; i < 4; ++i) {
        // The position in the list equals floorIndex. UpdateLogic, UpgradeFloor and RefreshCastle
        // index the list by floor number and depend on this.
        FloorData d;
        d.floorIndex = i;
        floordsData.push_back(d);
    }
}

void CastleUpgradeController::UpdateLogic(float deltaTime) {
    // Zero stands for "this frame", so an offline period of exactly 0 seconds counts as one
    // ordinary frame.
    if (deltaTime == 0) deltaTime = engine::Time::deltaTime;
    CastleUpgradeController* castle = Live();
    for (size_t i = 0; i < floordsData.size(); ++i) {
        const FloorData& f = floordsData[i];
        if (!f.isUpgradeProcess()) continue;
        // A multiplier of 0 would freeze the countdown for good, so it is replaced by 1. Update
        // copies the scene's value in again each frame, which is why the check sits in the tick.
        if (upgrMultiply == 0) upgrMultiply = 1;
        const float estimate = f.upgradeEstimate();
        if (estimate > 0) {
            // The tick that uses up the remaining time doesn't finish the upgrade. With 0.01 s
            // left and a step of 0.02 s, this tick stores the result and the next one, finding no
            // time left, takes the branch below.
            f.setUpgradeEstimate(estimate - deltaTime * upgrMultiply);
        } else {
            f.DoneUpgrade();
            // The record is completed first, because UpgradeFloorDone refreshes the scene from it.
            // Without a live castle the record still advances and a later refresh shows the level.
            if (castle) castle->UpgradeFloorDone(static_cast<int>(i));
        }
    }
    if (castle && engine::Application::DevMode() && engine::Input::GetKeyDown(engine::KeyCode::P)) {
        Log::Info("REFRESH CASTLE DEBUG");
        castle->RefreshCastle();
    }
    if (castle) castle->UpdateHallTimer();
}

void CastleUpgradeController::UnlockNextFloor() {
    Log::Info("<color=magenta>UNLOCK NEXT FLOOR </color>");
    for (int i = 0; i < 100; ++i) {
        const std::string key = FloorData::Key("Floor_{0}_isUnlocked", i);
        // Finds the first floor whose stored flag is still 0: with floors 0 and 1 unlocked, floor
        // 2 gets the flag. The flags live in the preferences, so no castle scene is needed; if all
        // 100 are set, nothing happens.
        if (engine::Prefs::GetInt(key, 0) != 0) continue;
        engine::Prefs::SetInt(key, 1);
        Log::Info("Floor unlocked: " + std::to_string(i));
        return;
    }
}

void CastleUpgradeController::WatchAD(std::function<void()> onGiveReward, const std::string& adName) {
    TutorController* tutor = TutorController::Get();
    // The free reward runs at once, inside this call, whereas a paid one runs later from the
    // advertisement's callback. Callers must cope with both. The flag is static, so the free use
    // is spent for the whole run, not just for one scene.
    if (tutor && tutor->GetTutorInProgress(TutorController::TYPE::Frog) && !frogTutorialUsed) {
        if (onGiveReward) onGiveReward();
        frogTutorialUsed = true;
        Log::Info("AD IS FREE WHILE FROG TUTORIAL ACTIVE");
        return;
    }
    // Both slots are set, so an earlier request's dismissal cannot run for this one.
    AdController::OnGiveReward = std::move(onGiveReward);
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = AdController::Get()) ads->ShowRewarded(adName, adName, 1);
}

// ---------------------------------------------------------------- scene side
void CastleUpgradeController::Serialize(engine::Archive& ar) {
    ar("floors", floors);
    ar("upgradeMultiply", upgradeMultiply);
    HallSerialize(ar);
    ar("ratsDungeonDoor", ratsDungeonDoor);
}

void CastleUpgradeController::Awake() {
    // Set before the refresh and the subscription below, so the tick can find this castle from
    // here on.
    Live() = this;
    if (KnightCastleController* k = knightController.get()) startKnightLocalScale = k->transform().localScale();
    // Must come before RefreshCastle: a floor can be bound only to a record that already exists,
    // and without one its level stays -1 and none of its level objects is shown.
    OfflineTimeController* offline = OfflineTimeController::Get();  // brings up the rig and its floor records
    RefreshCastle();
    if (offline) {
        OfflineTimeController::AddOfflineSubscriber(this, &CastleUpgradeController::OfflineTime, "OfflineTime");
        offlineSubscribed_ = true;
    }
    if (RewardManager* rewards = RewardManager::Get()) rewards->UpdateFloorPrincessIncomeData();
}

void CastleUpgradeController::OnEnable() {
    // A change in coins can make an item affordable, so CoinsChanged works out the purchase badges
    // again. OnDisable removes the same subscription.
    ResourcesController::OnCoinsAdded.Add(this, &CastleUpgradeController::CoinsChanged);
    // A scene entered during an upgrade shows the cover closed, without the closing animation.
    for (const CastleFloor& f : floors)
        if (f.hasFloorData && f.floorData.isUpgradeProcess())
            if (RoomUnderConstruction* cover = f.UnderConstructionObject()) cover->Close(true);
}

void CastleUpgradeController::OnDisable() {
    ResourcesController::OnCoinsAdded.Remove(this, &CastleUpgradeController::CoinsChanged);
}

void CastleUpgradeController::Start() {
    CastleController* creatures = CastleController::Get();
    bool princessKind = false;
    // A frog alone doesn't count; one active princess of another skin is enough to clear "Lock" on
    // the floors. Unlike RefreshCastle, this loop also reaches floors marked debug_skipConfigure.
    if (creatures)
        for (const auto& p : creatures->allActivePrincesses)
            if (p && p->princessSkin != PrincessData::EPrincessSkin::Frog) princessKind = true;
    if (princessKind && !floors.empty())
        for (CastleFloor& f : floors)
            if (engine::Animator* a = f.floorStateAnimator.get()) a->SetBool("Lock", false);
    ActivateUpgradesButtons();
}

void CastleUpgradeController::Update() {
    // The scene's field overwrites the static multiplier every frame. After the castle is gone the
    // last value stays in force for upgrades that still run.
    upgrMultiply = upgradeMultiply;
    debugFloorsData = floordsData;
    if (!engine::Application::DevMode()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::F)) Log::Info(EquipementController::GetSkynByName("Princess", 1));
    if (Input::GetKeyDown(KeyCode::U)) UpgradeFloor(1);
    if (Input::GetKeyDown(KeyCode::J) && floordsData.size() > 1) {
        const FloorData& f = floordsData[1];
        f.setUpgradeEstimate(0);
        if (ValidFloor(1) && !floors[1].isFullUpgrade()) f.DoneUpgrade();
    }
}

void CastleUpgradeController::OnDestroy() {
    if (offlineSubscribed_) {
        OfflineTimeController::RemoveOfflineSubscribers(this, &CastleUpgradeController::OfflineTime, "OfflineTime");
        offlineSubscribed_ = false;
    }
    // The next castle's Awake may already have stored itself here, so the pointer is cleared only
    // if it is still this object.
    if (Live() == this) Live() = nullptr;
}

bool CastleUpgradeController::ValidFloor(int i) const {
    // Both lists are checked because callers use the same index for the scene's floor and for its
    // record, and the two sizes can differ.
    return i >= 0 && i < static_cast<int>(floors.size()) && i < static_cast<int>(floordsData.size());
}

bool CastleUpgradeController::UpgradeFloor(int i) {
    if (!ValidFloor(i)) {
        Log::Error("UpgradeFloor: floor " + std::to_string(i) + " is not a floor of this castle");
        return false;
    }
    const FloorData& record = floordsData[static_cast<size_t>(i)];
    if (record.isUpgradeProcess()) {
        Log::Info("Floor " + std::to_string(i) + ", is under upgrade already");
        return false;
    }
    // The target level needs an object to show. With four objects, level 2 may start an upgrade to
    // 3, but level 3 is refused. The refusals all come before the first side effect, so a false
    // answer leaves the floor untouched.
    if (record.upgradeIndex() + 1 >= static_cast<int>(floors[static_cast<size_t>(i)].floorObjects.size())) return false;
    if (RoomUnderConstruction* cover = floors[static_cast<size_t>(i)].UnderConstructionObject()) cover->Close(false);
    // Has to precede RefreshCastle, which reads the running state from the record to switch
    // buttons and indicators. Listeners of UpgradeFloorEvent run in between, so they see the
    // upgrade started but the scene not yet refreshed.
    record.StartUpgrade();
    UpgradeFloorEvent.Invoke();
    RefreshCastle();
    return true;
}

// Only presents a finished upgrade; UpdateLogic has already completed the record. An index outside
// this castle skips the cover and the animator but still refreshes and raises the event.
void CastleUpgradeController::UpgradeFloorDone(int i) {
    // The creature of this floor is the one whose skin belongs to it (not the one at position i).
    if (i != 0)
        for (const auto& ref : Princess::all) {
            Princess* p = ref.get();
            if (!p || PrincessData::FloorOfSkin(p->princessSkin) != i) continue;
            Log::Info("Make princess happy at index:" + std::to_string(i));
            if (CreatureSkeletonAnimator* a = p->GetAnimator()) {
                const float duration = a->PlayAnimation(a->happy.get());
                // The creature is stopped for the value PlayAnimation returned, so that walking
                // doesn't cut into the happy animation.
                p->StopCharacter(duration);
            }
            break;
        }
    Log::Info("Upgrade floor: " + std::to_string(i));
    if (ValidFloor(i)) {
        CastleFloor& f = floors[static_cast<size_t>(i)];
        if (RoomUnderConstruction* cover = f.UnderConstructionObject()) cover->Open();
        if (engine::Animator* a = f.floorStateAnimator.get()) a->SetTrigger("Upgrade");
    }
    RefreshCastle();
    // Raised after the refresh, so listeners find the new level's object already active.
    // UpgradeFloorEvent is the opposite: it comes before its refresh.
    UpgradeFloorDoneEvent.Invoke();
}

void CastleUpgradeController::OfflineTime(float seconds) {
    Log::Info("Upgrade offline time for:" + Number(seconds) + " seconds");
    // The whole absence is taken off in one step, scaled by the same multiplier as a frame. An
    // upgrade that runs out here is completed by the next ordinary tick, not by this call.
    UpdateLogic(seconds);
    RefreshCastle();
}

void CastleUpgradeController::ActivateUpgradesButtons() {
    // The loop below uses floors 1 to 3 directly, so four entries are the minimum.
    if (floors.size() < 4) {
        Log::Error("CastleUpgradeController: the castle has " + std::to_string(floors.size()) +
                   " floors; its upgrade buttons need four");
        return;
    }
    const CastleController* creatures = CastleController::Get();
    auto hasSkin = [creatures](PrincessData::EPrincessSkin skin) {
        if (!creatures) return false;
        for (const auto& p : creatures->allActivePrincesses)
            if (p && p->princessSkin == skin) return true;
        return false;
    };
    // Ordered by floor: floor 1 takes skins[0], floor 2 skins[1] and floor 3 skins[2]. Floor 0 has
    // no entry and its buttons aren't touched by the first loop.
    const PrincessData::EPrincessSkin skins[] = {PrincessData::EPrincessSkin::Olivia, PrincessData::EPrincessSkin::Sofia,
                                                 PrincessData::EPrincessSkin::Frog};
    for (int floor = 1; floor <= 3; ++floor) {
        UI_HallPanel2* panel = floors[static_cast<size_t>(floor)].hallPanel.get();
        if (!panel) continue;
        const bool show = hasSkin(skins[floor - 1]);
        for (const auto& b : panel->upgradeButton)
            if (UI_CastleUpgradeButton* button = b.get()) button->gameObject()->SetActive(show);
    }
    // This pass must follow the one above, which may have just shown the buttons of a floor that
    // is already at its last level.
    for (size_t i = 0; i < floors.size(); ++i) {
        CastleFloor& f = floors[i];
        if (f.isFullUpgrade())
            if (UI_HallPanel2* panel = f.hallPanel.get())
                for (const auto& b : panel->upgradeButton)
                    if (UI_CastleUpgradeButton* button = b.get()) button->gameObject()->SetActive(false);
        const bool unlocked = i < floordsData.size() && floordsData[i].isUnlocked();
        Log::Info("Check Unlock - Floor " + std::to_string(i) + " is " + (unlocked ? "True" : "False"));
    }
}

void CastleUpgradeController::UpdateHallTimer() {
    for (CastleFloor& f : floors) {
        if (!f.hasFloorData || !f.floorData.isUpgradeProcess()) continue;
        // A countdown that passed 0 shows 0 until the next tick finishes it.
        const float estimate = std::max(0.0f, f.floorData.upgradeEstimate());
        // With 125.4 s left, 125.4 / 60 = 2.09 rounds up to 3, less 1 gives 2 minutes, and the
        // remainder 5.4 drops to 5 seconds: "2:05". At 0 the minutes come to -1, which the max
        // below turns into 0, giving "0:00".
        const float minutes = std::ceil(estimate / 60.0f) - 1;
        const int seconds = static_cast<int>(std::floor(std::fmod(estimate, 60.0f)));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.0f:%s%d", static_cast<double>(std::max(0.0f, minutes)), seconds < 10 ? "0" : "",
                      seconds);
        // One string serves the whole castle, so when several floors are upgrading it ends up with
        // the text of the last one. The panels get their own text inside the loop.
        upgradeTimer = buf;
        UI_HallPanel2* panel = f.hallPanel.get();
        if (!panel) continue;
        for (const auto& ref : panel->upgradeIndicators)
            if (BoostUpButton* b = ref.get()) {
                b->SetTimer(upgradeTimer);
                b->SetScale(f.upgradeProgress());
            }
        // The hall panel's own timer is written only while the panel is visible; the indicators
        // above are updated either way.
        if (panel->gameObject()->activeInHierarchy()) panel->SetTimer(upgradeTimer);
    }
}

void CastleUpgradeController::UpdatePrincessIncomeDataUI() {
    RewardManager* rewards = RewardManager::Get();
    if (!rewards) return;
    // Brings the income figures up to date before they are read below. Without a RewardManager the
    // panels keep their previous values, the level included.
    rewards->UpdateFloorPrincessIncomeData();
    for (CastleFloor& f : floors) {
        UI_HallPanel2* panel = f.hallPanel.get();
        if (!panel || !f.hasFloorData) continue;
        // Levels count from 0 in the record and from 1 on the panel.
        panel->SetCurrentFloorLvl(f.upgradeIndex() + 1);
        panel->SetPrincessMaxCoins(f.floorData.GetGoldCapacity());
        panel->SetPrincessAddCoins(f.floorData.princessGoldIncome);
        panel->SetPrincessAddCoinCooldown(f.floorData.princessGoldTimeIncome);
    }
}

int CastleUpgradeController::GetFloorUpgradeIndex(int floorNumber) const {
    // Reads the stored level directly, so it needs neither a bound record nor a valid floor in
    // this scene. A floor never saved gives 0.
    return engine::Prefs::GetInt(FloorData::Key("Floor_{0}_Upgrade", floorNumber), 0);
}

int CastleUpgradeController::GetFloorUpgradeCost(int i) const {
    return i >= 0 && i < static_cast<int>(floors.size()) ? floors[static_cast<size_t>(i)].UpgradeCost() : -999;
}

int CastleUpgradeController::GetFloorUpgradesCount(int i) const {
    // Counts level objects, the starting level included, so four objects mean three possible
    // upgrades.
    return i >= 0 && i < static_cast<int>(floors.size()) ? static_cast<int>(floors[static_cast<size_t>(i)].floorObjects.size())
                                                         : 0;
}

void CastleUpgradeController::BoostFloor(int i) {
    // Every hall's panel is hidden, not just that of floor i, and this happens even when the index
    // is then rejected.
    for (CastleFloor& f : floors)
        if (UI_HallPanel2* panel = f.hallPanel.get())
            if (UI_Panel* p = panel->GetComponent<UI_Panel>()) p->Hide();
    if (!ValidFloor(i)) return;
    const FloorData& record = floordsData[static_cast<size_t>(i)];
    Log::Info("UPGRADE FLOOR index: " + std::to_string(record.floorIndex));
    // Ends nothing itself: the next UpdateLogic tick finds no time left and goes through the
    // normal completion, with its animation and events.
    record.setUpgradeEstimate(0);
}

void CastleUpgradeController::WireButtons(int i) {
    CastleFloor& f = floors[static_cast<size_t>(i)];
    UI_HallPanel2* panel = f.hallPanel.get();
    if (!panel) return;
    // Returns true for an object already handled, otherwise records it and returns false. A button
    // listed by two floors therefore belongs to the first floor that reaches it, and keeps that
    // floor's index and price.
    auto wired = [](std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* g) {
        for (const auto& r : list)
            if (r.get() == g) return true;
        list.emplace_back(g);
        return false;
    };
    const bool full = f.isFullUpgrade();
    for (const auto& ref : panel->upgradeButton) {
        UI_CastleUpgradeButton* b = ref.get();
        if (!b || wired(configuredBtns, b->gameObject())) continue;
        if (engine::Text* label = b->costLabel.get()) label->text = std::to_string(GetFloorUpgradeCost(i));
        if (engine::Button* button = b->button.get()) {
            // RefreshCastle empties the lists, so each refresh wires every button again. Without
            // this removal the listeners would pile up and one click would run several times.
            button->onClick.RemoveAllListeners();
            if (PlaySound* sound = button->GetComponent<PlaySound>()) {
                engine::Ref<PlaySound> s(sound);
                button->onClick.AddListener([s] {
                    if (PlaySound* p = s.get()) p->PlaySoundNimber(0);
                });
            }
            if (!b->ignoreUpgrade)
                button->onClick.AddListener([i] {
                    Log::Info("Click button index: " + std::to_string(i));
                    Log::Info(std::to_string(i) + " uindex");
                });
        }
        // This method only hides buttons; showing them is the job of ActivateUpgradesButtons.
        if (full) b->gameObject()->SetActive(false);
    }
    for (const auto& ref : panel->boostButtons) {
        engine::Button* button = ref.get();
        if (!button || wired(configuredShopBtn, button->gameObject())) continue;
        button->onClick.RemoveAllListeners();
        // The reward may arrive long after the click, when the castle scene could be gone. The
        // listener therefore holds a Ref and tests it when it runs, and a reward that finds no
        // castle is dropped.
        engine::Ref<CastleUpgradeController> self(this);
        engine::Ref<PlaySound> sound(button->GetComponent<PlaySound>());
        button->onClick.AddListener([self, sound, i] {
            WatchAD(
                [self, i] {
                    if (CastleUpgradeController* c = self.get()) c->BoostFloor(i);
                },
                "AD_BoostFloor_CastleFloor");
            if (PlaySound* p = sound.get()) p->PlaySoundNimber(0);
        });
        if (full) button->gameObject()->SetActive(false);
    }
}

void CastleUpgradeController::RefreshCastle() {
    // The lists guard against double wiring within one refresh only. Clearing them lets
    // WireButtons write current prices and floor indices again.
    configuredBtns.clear();
    configuredShopBtn.clear();
    for (size_t i = 0; i < floors.size(); ++i) {
        CastleFloor& f = floors[i];
        // Binding happens once per floor and is tried again on later refreshes until a record
        // exists. A scene floor beyond the four records stays unbound.
        if (!f.hasFloorData && i < floordsData.size()) {
            Log::Info("Try found floor data for floor index: " + std::to_string(i) + " name [" + f.descriptionForDevelopers + "] ");
            // This is a copy, not a reference. UpdateLogic and BoostFloor write through
            // floordsData while the hall timer reads this copy, so the countdown must stay
            // somewhere both can reach, not in a plain member of the record.
            f.floorData = floordsData[i];
            f.floorData.floorIndex = static_cast<int>(i);
            f.hasFloorData = true;
        }
        // Placed after the binding, so a skipped floor still has its record and still counts in
        // the timer and income updates.
        if (f.debug_skipConfigure) continue;
        RefreshHallItems(i);
        if (engine::Animator* a = f.floorStateAnimator.get()) a->SetBool("Lock", false);
        const int level = f.upgradeIndex();
        // Exactly one level object is active: at level 2 that is floorObjects[2]. For an unbound
        // floor the level is -1, which matches no index, so they are all hidden.
        for (size_t k = 0; k < f.floorObjects.size(); ++k)
            if (engine::GameObject* g = f.floorObjects[k].get()) g->SetActive(static_cast<int>(k) == level);
        const bool upgrading = f.hasFloorData && f.floorData.isUpgradeProcess();
        // Floor 0 is left out, so nothing here moves it from NotInited or switches its boost
        // buttons.
        if (i != 0) f.ChangeState(upgrading ? CastleFloor::EFloorState::InUpgrade : CastleFloor::EFloorState::Idle);
        // The progress indicators only mean something while an upgrade runs.
        if (UI_HallPanel2* panel = f.hallPanel.get())
            for (const auto& ref : panel->upgradeIndicators)
                if (BoostUpButton* b = ref.get()) b->gameObject()->SetActive(upgrading);
        WireButtons(static_cast<int>(i));
    }
    // Runs after the loop because it skips floors that have no bound record yet.
    UpdatePrincessIncomeDataUI();
    if (CastleController* creatures = CastleController::Get()) creatures->RefreshSofiaRatsEvent();
    CheckItemCanBuy();
}
