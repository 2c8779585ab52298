/*
 * Offers the rats dungeon when a level reward has been taken. RewardTaken checks the level and
 * opens one of two panels; their buttons lead to TutorUnlockDungeonDoor or UnlockDungeonDoor. The
 * free, paid and advertisement paths each mark the castle door unlocked and then load the next
 * rats level, but the advertisement path does so only later, from the reward callback.
 */
#include "meta/castle/RatsTutorsContainer.h"

#include <string>

#include "core/economy/ResourcesController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"
#include "services/ads/AdController.h"
#include "ui/TutorController.h"
#include "ui/panels/UI_Panel.h"
#include "ui/result/RewardTaker.h"

LF_REGISTER_COMPONENT(RatsTutorsContainer)
LF_REGISTER_METHOD(RatsTutorsContainer, TutorUnlockDungeonDoor)
LF_REGISTER_METHOD(RatsTutorsContainer, UnlockDungeonDoor)

namespace {
using LevelType = LevelData::LevelType;
constexpr const char* kAdPlacement = "AD_forUnlockDungeonDoorSofi";
void HidePanel(const engine::Ref<UI_Panel>& panel) {
    if (UI_Panel* p = panel.get()) p->Hide();
}
}  // namespace

void RatsTutorsContainer::Serialize(engine::Archive& ar) {
    ar("sofiDungeonUnlockDoorPanel", sofiDungeonUnlockDoorPanel);
    ar("tutorSofiDungeonUnlockDoorPanel", tutorSofiDungeonUnlockDoorPanel);
    ar("price", price);
    ar("rtToRebuild", rtToRebuild);
    ar("adObjects", adObjects);
}

void RatsTutorsContainer::Awake() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    // The advertisement objects are hidden only when the store settings say that ads are off; with
    // no configs they stay as the scene has them.
    if (configs && !configs->CurStoreInfo().AdsIsOn())
        for (const auto& o : adObjects)
            if (engine::GameObject* g = o.get()) g->SetActive(false);
    RewardTaker::OnRewardTake.Add(this, &RatsTutorsContainer::RewardTaken);
    subscribed_ = true;
}

void RatsTutorsContainer::OnDestroy() {
    // An object destroyed before its Awake never subscribed, so there is nothing to remove.
    if (subscribed_) RewardTaker::OnRewardTake.Remove(this, &RatsTutorsContainer::RewardTaken);
    subscribed_ = false;
}

void RatsTutorsContainer::RewardTaken() {
    if (LevelsManager::GetCurLevelType() != LevelType::STANDART) return;
    // The last digit of the level number decides: 14 leaves 4 and passes, 15 leaves 5 and does
    // not. With no rats level left, no offer is made.
    if (LevelsManager::GetCurLevel() % 10 != 4 || !LevelsManager::NextLevelIsAvail(LevelType::RATS)) return;
    const TutorController* tutor = TutorController::Get();
    // A missing TutorController counts as not shown, so the player then gets the free panel.
    const bool shown = tutor && tutor->GetSTATE(TutorController::TYPE::Rats) != TutorController::STATE::NotShown;
    if (!shown) {
        if (UI_Panel* p = tutorSofiDungeonUnlockDoorPanel.get()) p->Show();
        return;
    }
    if (UI_Panel* p = sofiDungeonUnlockDoorPanel.get()) p->Show();
    // The price is written before the rebuild is started, because the layout has to be measured
    // with the new text.
    if (engine::Text* t = price.get()) t->text = std::to_string(ResourcesController::Shown(CastleController::RatsDoorPrice()));
    StartCoroutine(RebuildRoutine());
}

engine::Sequence RatsTutorsContainer::RebuildRoutine() {
    // Waiting for the end of the frame lets the panel and text changes settle first. The target is
    // looked up after the wait, as it may be gone by then.
    co_await engine::WaitForEndOfFrame();
    if (engine::RectTransform* r = rtToRebuild.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

void RatsTutorsContainer::TutorUnlockDungeonDoor() {
    // Only this button marks the tutorial done; a free panel that was merely shown is offered free
    // again next time.
    if (TutorController* tutor = TutorController::Get()) tutor->SetSTATE(TutorController::TYPE::Rats, TutorController::STATE::Done);
    HidePanel(tutorSofiDungeonUnlockDoorPanel);
    CastleController::isSofiaEventDoorUnlocked(true);
    EnterRatsDungeon();
}

void RatsTutorsContainer::UnlockDungeonDoor(bool ad) {
    // The callback can run after this component is destroyed, so it holds a checked reference
    // instead of the bare pointer.
    engine::Ref<RatsTutorsContainer> self(this);
    if (ad) {
        onRewardAction = [self] {
            // The door is unlocked before the component is checked: a reward that arrives after
            // the screen has gone still counts, and only hiding the panel and entering are
            // skipped.
            CastleController::isSofiaEventDoorUnlocked(true);
            RatsTutorsContainer* c = self.get();
            if (!c) return;
            HidePanel(c->sofiDungeonUnlockDoorPanel);
            c->EnterRatsDungeon();
        };
        // Both slots are set, so no earlier request's action runs for this one.
        AdController::OnGiveReward = onRewardAction;
        // A dismissed advertisement changes nothing, and the panel stays open for another try.
        AdController::OnGiveRewardDismissed = [] {};
        if (AdController* ads = AdController::Get()) ads->ShowRewarded(kAdPlacement, kAdPlacement, 1);
        return;
    }
    ResourcesController* wallet = ResourcesController::Get();
    // Without a wallet or when the payment is refused, the method ends with the panel still open
    // and the door unchanged.
    if (!wallet || !CastleController::PayRatsDoor(wallet->Coins(), false)) return;
    HidePanel(sofiDungeonUnlockDoorPanel);
    CastleController::isSofiaEventDoorUnlocked(true);
    EnterRatsDungeon();
}

void RatsTutorsContainer::EnterRatsDungeon() {
    // Without a loader no level is entered, yet the event line below is still logged.
    if (SceneLoader* loader = SceneLoader::Get())
        loader->LoadLevel(LevelType::RATS, LevelsManager::GetNextLevel(LevelType::RATS));
    engine::Log::Info("<color=green> Rats_FB_Event = :Enter_State_Entered</color>");
}
