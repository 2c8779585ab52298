/*
 * Steers the longer castle tutorials, which react to panels, collected coins, upgrades and the
 * chest. A tutorial that is due in TutorController registers itself through Begin, moves its slot
 * to InProgress and shows its first panel; event handlers and methods called by name then advance
 * it. Begun is shared by the tutorials so that one at a time takes the castle. The frog and Olivia
 * tutorials hold back a creature's collect button until their panel calls EnableCoinButton, and
 * the frog's may rebuild the castle's creatures before it goes on.
 */
#include "ui/tutorials/CreatureCastleTutors.h"

#include <vector>

#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "meta/Princess.h"
#include "meta/castle/CastleController.h"
#include "meta/castle/CastleMovementManager.h"
#include "meta/castle/CastleUpgradeController.h"
#include "meta/castle/DailyTreasureChest.h"
#include "meta/castle/PrincessesDataController.h"
#include "meta/castle/RewardManager.h"
#include "meta/castle/UISentences.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/tutorials/LevelTutorials.h"

LF_REGISTER_COMPONENT(UI_FrogCastleTutor)
LF_REGISTER_METHOD(UI_FrogCastleTutor, EnableCoinButton)
LF_REGISTER_METHOD(UI_FrogCastleTutor, Show_UpgradeFocus4Panel_or_ClosePanel)
LF_REGISTER_METHOD(UI_FrogCastleTutor, FrogHallPanel_Hided)
LF_REGISTER_COMPONENT(UI_PrincessCastleTutor)
LF_REGISTER_METHOD(UI_PrincessCastleTutor, EnableCoinButton)
LF_REGISTER_COMPONENT(UI_Princess2CastleTutor)
LF_REGISTER_COMPONENT(UI_KnightChestCastleTutor)
LF_REGISTER_METHOD(UI_KnightChestCastleTutor, Activate_UpgradeFocusPanel_2)
LF_REGISTER_METHOD(UI_KnightChestCastleTutor, Activate_UpgradeFocusPanel_3)
LF_REGISTER_METHOD(UI_KnightChestCastleTutor, ForciblyShowArrow)

using TYPE = TutorController::TYPE;
using STATE = TutorController::STATE;

namespace {
TutorController* Tutor() { return CoreSingleton<TutorController>::Get(); }
// The castle tutorials that began in this castle (a reference goes empty with its castle). Two due
// on one visit would show their words one over the other: the later one waits for the next visit,
// its slot still due.
std::vector<engine::Ref<engine::Component>>& Begun() {
    // The list outlives a castle scene, which is why its entries are references that can go empty
    // and not plain pointers.
    static std::vector<engine::Ref<engine::Component>> begun;
    return begun;
}
bool AnotherBegun() {
    for (const auto& t : Begun())
        if (t) return true;
    return false;
}
// Whether this tutorial is the one that began in this castle: the hall panels' buttons call on the
// tutorials at every press, and only a running tutorial answers them.
bool Running(const engine::Component* tutorial) {
    for (const auto& t : Begun())
        if (t.get() == tutorial) return true;
    return false;
}
void Begin(engine::Component* tutorial) {
    // Entries from earlier castles are dropped before the new one is added, so the list does not
    // grow from visit to visit.
    std::erase_if(Begun(), [](const engine::Ref<engine::Component>& t) { return !t; });
    Begun().emplace_back(tutorial);
}
// True from the moment a tutorial is due until it is done. A tutorial that still waits for a later
// visit is pending too, so handlers that need a started one also test Running.
bool Pending(TYPE t) {
    TutorController* tutor = Tutor();
    return tutor && (tutor->GetSTATE(t) == STATE::NeedShow || tutor->GetSTATE(t) == STATE::InProgress);
}
void Show(const engine::Ref<UI_Panel>& p) {
    if (UI_Panel* x = p.get()) x->Show();
}
// Tests that the panel is active before hiding it, so handlers can call this whether or not the
// panel was ever opened.
void HideIfShowing(const engine::Ref<UI_Panel>& p) {
    if (UI_Panel* x = p.get(); x && x->gameObject()->activeSelf()) x->Hide();
}
// Collects the live creatures in the castle's order and skips empty references. The callers use
// positions in this list, and its plain pointers must not be kept across a wait or a rebuild of
// the creatures.
std::vector<Princess*> Princesses() {
    std::vector<Princess*> out;
    if (CastleController* castle = CastleController::Get())
        for (const auto& p : castle->allActivePrincesses)
            if (p) out.push_back(p.get());
    return out;
}
// Whether the collect button of a princess's bubble takes touches.
void CoinButtonTakesTouches(Princess* p, bool on) {
    // The bubble and its button are both optional; a creature without them is left as it is.
    UISentences* bubble = p ? p->uiSentencesHolder.get() : nullptr;
    engine::Button* button = bubble ? bubble->addCoinsBtn.get() : nullptr;
    if (!button) return;
    // Only the graphic's touch target is switched. The button itself stays enabled.
    if (engine::Graphic* g = button->targetGraphic.get()) g->raycastTarget = on;
}
// The tutorial's coins: the creature's own waiting coins are cleared (logged), then every creature
// gets 5 with the boosters.
void TutorialCoins(Princess* focus) {
    RewardManager* rewards = CoreSingleton<RewardManager>::Get();
    if (!rewards || !focus) return;
    // Clearing has to come before AddReward, or the new coins would be wiped too. With 12 coins
    // waiting, the 12 are cleared and the creature starts again from the tutorial's 5.
    const int cleared = rewards->GetAndClearCoinReward(focus->princessName);
    engine::Log::Info("Tutorial cleared coins of " + focus->princessName + ": " + std::to_string(cleared));
    for (PrincessRewardData& r : RewardManager::rewardDatas) RewardManager::AddReward(r, 5, false);
}
void Focus(const engine::Ref<UI_FocusOnSceneObject>& f, Princess* p) {
    if (UI_FocusOnSceneObject* x = f.get(); x && p) x->FocusSceneObject = p->gameObject();
}
}  // namespace

// ---------------------------------------------------------------- the frog
void UI_FrogCastleTutor::Serialize(engine::Archive& ar) {
    ar("FrogSayPanel1", FrogSayPanel1);
    ar("FrogSayPanel_2", FrogSayPanel_2);
    ar("UpgradeFocus3Panel", UpgradeFocus3Panel);
    ar("UpgradeFocus4Panel", UpgradeFocus4Panel);
    ar("ClosePanel", ClosePanel);
    ar("FrogSayPanel_3", FrogSayPanel_3);
    ar("FrogFocusPanel", FrogFocusPanel);
    ar("focusOnSceneObject", focusOnSceneObject);
}

void UI_FrogCastleTutor::OnEnable() {
    // OnEnable can run several times while the handlers are removed only in OnDestroy. The flag
    // prevents a second subscription, and the tutorial keeps hearing events while it is disabled.
    if (subscribed_) return;
    subscribed_ = true;
    Princess::CompleteRewardEvent.Add(this, &UI_FrogCastleTutor::RewardCompleted);
    CastleUpgradeController::UpgradeFloorEvent.Add(this, &UI_FrogCastleTutor::UpgradeStarted);
    CastleUpgradeController::UpgradeFloorDoneEvent.Add(this, &UI_FrogCastleTutor::UpgradeDone);
    UI_Panel::Deactivate.Add(this, &UI_FrogCastleTutor::PanelClosed);
}

void UI_FrogCastleTutor::OnDestroy() {
    Princess::CompleteRewardEvent.Remove(this, &UI_FrogCastleTutor::RewardCompleted);
    CastleUpgradeController::UpgradeFloorEvent.Remove(this, &UI_FrogCastleTutor::UpgradeStarted);
    CastleUpgradeController::UpgradeFloorDoneEvent.Remove(this, &UI_FrogCastleTutor::UpgradeDone);
    UI_Panel::Deactivate.Remove(this, &UI_FrogCastleTutor::PanelClosed);
}

void UI_FrogCastleTutor::Start() {
    TutorController* tutor = Tutor();
    std::vector<Princess*> all = Princesses();
    // The slot stays NeedShow when there are no creatures or another tutorial has begun, so the
    // next visit tries again.
    if (!tutor || tutor->GetSTATE(TYPE::Frog) != STATE::NeedShow || all.empty() || AnotherBegun()) return;
    Begin(this);
    // The first creature's coins cannot be collected until EnableCoinButton is called, which keeps
    // the player from getting ahead of the words.
    CoinButtonTakesTouches(all.front(), false);
    // The frog is unlocked before the search below, so that a rebuild by InitPrincesses can place
    // it.
    PrincessesDataController::UnlockFrog();
    tutor->SetSTATE(TYPE::Frog, STATE::InProgress);
    if (CastleController* castle = CastleController::Get()) {
        frog = FirstFrog();
        if (!frog) {
            // The frog has only just joined: the creatures are placed again now, the frog in its
            // hall, so that there is a frog to point at and to collect from. The old creatures and
            // their bubbles go at the end of this frame, and the halls are paired with the new
            // walkers on the next; the new bubble's collect button is held back again.
            for (const auto& p : castle->allActivePrincesses) {
                Princess* live = p.get();
                if (!live) continue;
                // The bubble is destroyed through its creature, so it has to go while the creature
                // can still be reached.
                if (UISentences* bubble = live->uiSentencesHolder.get()) engine::Object::Destroy(bubble->gameObject());
                engine::Object::Destroy(live->gameObject());
            }
            // The destroyed creatures exist until the frame ends. Emptying the list now keeps
            // Princesses and FirstFrog from finding them among the new ones.
            castle->allActivePrincesses.clear();
            castle->InitPrincesses();
            castle->InitPrincessesUIHolder();
            StartCoroutine(PairHallsNextFrame());
            frog = FirstFrog();
            // The earlier list points to creatures that are being destroyed, so it is read again
            // before use.
            all = Princesses();
            if (!all.empty()) CoinButtonTakesTouches(all.front(), false);
        }
        // The frog may still be missing here. Focus and TutorialCoins both accept null and do
        // nothing then.
        Focus(focusOnSceneObject, frog.get());
        TutorialCoins(frog.get());
    }
    Show(FrogSayPanel1);
}

engine::Sequence UI_FrogCastleTutor::PairHallsNextFrame() {
    co_await engine::NextFrame();
    if (CastleMovementManager* router = CastleMovementManager::Get()) router->InitFloorEntities();
}

// Returns the first frog in castle order, or null when there is none.
Princess* UI_FrogCastleTutor::FirstFrog() {
    for (Princess* p : Princesses())
        if (p->princessType == Princess::EPrincessType::Frog) return p;
    return nullptr;
}

void UI_FrogCastleTutor::RewardCompleted(Princess* p) {
    TutorController* tutor = Tutor();
    // Other creatures raise the same event, so the handler compares the sender with the frog
    // chosen in Start. Collecting from it ends the pointing step and brings the second words.
    if (!p || p != frog.get() || !tutor || tutor->GetSTATE(TYPE::Frog) != STATE::InProgress) return;
    HideIfShowing(FrogFocusPanel);
    Show(FrogSayPanel_2);
}

void UI_FrogCastleTutor::EnableCoinButton() {
    std::vector<Princess*> all = Princesses();
    // Gives back the touches that Start took from the first creature. The list is read anew
    // because Start may have replaced the creatures.
    if (Pending(TYPE::Frog) && !all.empty()) CoinButtonTakesTouches(all.front(), true);
}

// A started upgrade closes the third focus and a finished one the fourth; neither changes the
// tutorial's state.
void UI_FrogCastleTutor::UpgradeStarted() { HideIfShowing(UpgradeFocus3Panel); }
void UI_FrogCastleTutor::UpgradeDone() { HideIfShowing(UpgradeFocus4Panel); }

void UI_FrogCastleTutor::Show_UpgradeFocus4Panel_or_ClosePanel() {
    if (!Running(this) || !Pending(TYPE::Frog)) return;
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // With advertisements on, the next step points at a further upgrade. Otherwise, or without a
    // config, it goes straight to closing the hall panel.
    Show(configs && configs->storeInfo.AdsIsOn() ? UpgradeFocus4Panel : ClosePanel);
}

void UI_FrogCastleTutor::FrogHallPanel_Hided() { HideIfShowing(ClosePanel); }

void UI_FrogCastleTutor::PanelClosed(std::string message) {
    // Closing the frog's hall is the last step. The flag is set before the panel is shown, so a
    // broadcast raised meanwhile cannot show it again.
    if (message != "FrogHallPanel" || FrogSayPanel_3_Showed || !Pending(TYPE::Frog)) return;
    FrogSayPanel_3_Showed = true;
    Show(FrogSayPanel_3);
    // Done ends the tutorial for good: Pending turns false, and the methods that test it stop
    // answering.
    if (TutorController* tutor = Tutor()) tutor->SetSTATE(TYPE::Frog, STATE::Done);
}

// ---------------------------------------------------------------- Olivia
void UI_PrincessCastleTutor::Serialize(engine::Archive& ar) {
    ar("PrincessPanel1", PrincessPanel1);
    ar("DressFocusPanel", DressFocusPanel);
    ar("PrincessPanel3", PrincessPanel3);
    ar("PrincessFocusPanel", PrincessFocusPanel);
    ar("focusOnSceneObject", focusOnSceneObject);
}

// These subscriptions follow enabling and disabling, so unlike the frog's tutorial this one hears
// nothing while it is disabled.
void UI_PrincessCastleTutor::OnEnable() {
    Princess::CompleteRewardEvent.Add(this, &UI_PrincessCastleTutor::RewardCompleted);
    UI_Panel::Deactivate.Add(this, &UI_PrincessCastleTutor::PanelClosed);
    UI_Panel::Activate.Add(this, &UI_PrincessCastleTutor::PanelOpened);
}

void UI_PrincessCastleTutor::OnDisable() {
    Princess::CompleteRewardEvent.Remove(this, &UI_PrincessCastleTutor::RewardCompleted);
    UI_Panel::Deactivate.Remove(this, &UI_PrincessCastleTutor::PanelClosed);
    UI_Panel::Activate.Remove(this, &UI_PrincessCastleTutor::PanelOpened);
}

void UI_PrincessCastleTutor::Start() {
    TutorController* tutor = Tutor();
    std::vector<Princess*> all = Princesses();
    // At least two creatures are needed because the second one's button, all[1], is held back
    // below.
    if (!tutor || tutor->GetSTATE(TYPE::Olivia) != STATE::NeedShow || all.size() < 2 || AnotherBegun()) return;
    Begin(this);
    CoinButtonTakesTouches(all[1], false);
    if (CastleController::Get()) {
        // Picks the first creature of type Princess, whatever its position. The slot moves to
        // InProgress and coins are handed out only if one is found; without one the tutorial
        // remains due.
        for (Princess* p : all)
            if (p->princessType == Princess::EPrincessType::Princess) {
                princess = p;
                break;
            }
        if (Princess* p = princess.get()) {
            tutor->SetSTATE(TYPE::Olivia, STATE::InProgress);
            Focus(focusOnSceneObject, p);
            TutorialCoins(p);
        }
    }
    Show(PrincessPanel1);
}

void UI_PrincessCastleTutor::RewardCompleted(Princess* p) {
    // The null test matters: with no princess chosen, an event without a creature would otherwise
    // match the empty reference.
    if (p && p == princess.get()) HideIfShowing(PrincessFocusPanel);
}

void UI_PrincessCastleTutor::PanelOpened(std::string message) {
    // Opening the hall is what the dress focus asks for, so the focus goes away at that moment.
    if (message == "OliviaHallPanel" && Pending(TYPE::Olivia)) HideIfShowing(DressFocusPanel);
}

void UI_PrincessCastleTutor::PanelClosed(std::string message) {
    // The closing words come once for this component, however often the hall panel is closed
    // again.
    if (message != "OliviaHallPanel" || PrincessPanel3_Showed || !Pending(TYPE::Olivia)) return;
    PrincessPanel3_Showed = true;
    Show(PrincessPanel3);
}

void UI_PrincessCastleTutor::EnableCoinButton() {
    std::vector<Princess*> all = Princesses();
    // The size is tested again since the list is read anew and may have become shorter than at the
    // start.
    if (Pending(TYPE::Olivia) && all.size() >= 2) CoinButtonTakesTouches(all[1], true);
}

// ---------------------------------------------------------------- Sofia
void UI_Princess2CastleTutor::Start() {
    TutorController* tutor = Tutor();
    // Marks the slot InProgress once a third creature is present. It shows no panel and does not
    // call Begin, so it neither waits for another tutorial nor holds one back.
    if (tutor && tutor->GetSTATE(TYPE::Sofi) == STATE::NeedShow && Princesses().size() > 2) tutor->SetSTATE(TYPE::Sofi, STATE::InProgress);
}

// ---------------------------------------------------------------- the knight and the chest
void UI_KnightChestCastleTutor::Serialize(engine::Archive& ar) {
    ar("KnightPanel1", KnightPanel1);
    ar("UpgradeFocusPanel", UpgradeFocusPanel);
    ar("UpgradeFocusPanel_2", UpgradeFocusPanel_2);
    ar("UpgradeFocusPanel_3", UpgradeFocusPanel_3);
    ar("ChestFocusPanel", ChestFocusPanel);
    ar("PlayButtonArrow", PlayButtonArrow);
}

// Subscribing at creation and removing in OnDestroy lets the chest events reach the tutorial even
// while it is disabled.
void UI_KnightChestCastleTutor::Awake() {
    UI_Panel::Activate.Add(this, &UI_KnightChestCastleTutor::PanelOpened);
    CastleUpgradeController::OnADChestBought.Add(this, &UI_KnightChestCastleTutor::ChestBought);
    DailyTreasureChest::OnDailyChestClick.Add(this, &UI_KnightChestCastleTutor::ChestClick);
    DailyTreasureChest::OnDailyChestClose.Add(this, &UI_KnightChestCastleTutor::ChestClose);
}

void UI_KnightChestCastleTutor::OnDestroy() {
    UI_Panel::Activate.Remove(this, &UI_KnightChestCastleTutor::PanelOpened);
    CastleUpgradeController::OnADChestBought.Remove(this, &UI_KnightChestCastleTutor::ChestBought);
    DailyTreasureChest::OnDailyChestClick.Remove(this, &UI_KnightChestCastleTutor::ChestClick);
    DailyTreasureChest::OnDailyChestClose.Remove(this, &UI_KnightChestCastleTutor::ChestClose);
}

void UI_KnightChestCastleTutor::Start() { StartCoroutine(FirstFrame()); }

engine::Sequence UI_KnightChestCastleTutor::FirstFrame() {
    // The frog's and Olivia's tutorials begin in Start. Waiting for the end of the frame lets one
    // of them register first, and AnotherBegun then leaves the knight for a later visit.
    co_await engine::WaitForEndOfFrame();
    TutorController* tutor = Tutor();
    if (!tutor || tutor->GetSTATE(TYPE::Knight) != STATE::NeedShow || AnotherBegun()) co_return;
    Begin(this);
    tutor->SetSTATE(TYPE::Knight, STATE::InProgress);
    Show(KnightPanel1);
}

void UI_KnightChestCastleTutor::PanelOpened(std::string message) {
    // The first upgrade focus points the way to the knight's hall and is no longer needed once
    // that panel opens.
    if (message == "KnightHallPanel") HideIfShowing(UpgradeFocusPanel);
}

void UI_KnightChestCastleTutor::Activate_UpgradeFocusPanel_2() {
    // The hall's buttons can call this when the tutorial is not under way, and then nothing must
    // appear.
    if (!Running(this)) return;
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs && configs->storeInfo.AdsIsOn()) Show(UpgradeFocusPanel_2);
}

void UI_KnightChestCastleTutor::Activate_UpgradeFocusPanel_3() {
    // Once the chest is bought there is nothing left to point at, so the third focus is not shown
    // again.
    if (Running(this) && !ChestBoughted) Show(UpgradeFocusPanel_3);
}

void UI_KnightChestCastleTutor::ChestBought() {
    // The flag is set first because the later steps depend on it: Activate_UpgradeFocusPanel_3
    // stops, and ChestClick and ChestClose start to respond.
    ChestBoughted = true;
    HideIfShowing(UpgradeFocusPanel_3);
    StartCoroutine(FlashChestFocus());
}

// The chest's focus shows for 2 s of real time, also while the game's time is stopped.
engine::Sequence UI_KnightChestCastleTutor::FlashChestFocus() {
    Show(ChestFocusPanel);
    co_await engine::WaitForSecondsRealtime(2.0f);
    // A click on the chest may have hidden the focus during the wait; the active test then makes
    // this a no-op.
    HideIfShowing(ChestFocusPanel);
}

void UI_KnightChestCastleTutor::ChestClick() {
    // Clicks before the purchase do not count, and after the first counted click the rest are
    // ignored.
    if (!ChestBoughted || ChestClicked) return;
    ChestClicked = true;
    HideIfShowing(ChestFocusPanel);
}

void UI_KnightChestCastleTutor::ChestClose() {
    // The arrow needs the full order of bought, clicked and closed. Closing the chest again later
    // shows it again.
    if (ChestBoughted && ChestClicked) Show(PlayButtonArrow);
}

// Skips the chest conditions, so a caller can bring up the arrow at any stage.
void UI_KnightChestCastleTutor::ForciblyShowArrow() { Show(PlayButtonArrow); }
