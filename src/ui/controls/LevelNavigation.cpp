/*
 * Small independent components that pass a press, a key or a camera event on to the scene loader,
 * the shop, the partner SDK or the advertisements. The scene loader is looked up at the moment of
 * use and checked for null. The lose panel alone has a delayed path: it stores its reward
 * callbacks, asks for the advertisement and reloads when the reward is given.
 */
#include "ui/controls/LevelNavigation.h"

#include "actors/CameraController.h"
#include "core/flow/EventsController.h"
#include "core/flow/SceneLoader.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "services/ads/AdController.h"
#include "services/PartnerSdk.h"
#include "services/shop/ShopHandler.h"

LF_REGISTER_COMPONENT(LoadScene)
LF_REGISTER_METHOD(LoadScene, GoToShop)
LF_REGISTER_METHOD(LoadScene, GoToCastle)
LF_REGISTER_METHOD(LoadScene, LoadPreviousSceneForStore)
LF_REGISTER_COMPONENT(BackButtonController)
LF_REGISTER_COMPONENT(UITryAgainButton)
LF_REGISTER_COMPONENT(UI_ObjetivePanel)
LF_REGISTER_METHOD(UI_ObjetivePanel, SendClosedEvent)
LF_REGISTER_COMPONENT(UI_LosePanel)
LF_REGISTER_METHOD(UI_LosePanel, TryAgainWithAd)
LF_REGISTER_METHOD(UI_LosePanel, LoadCastle)
LF_REGISTER_COMPONENT(UI_LoseBuble)

namespace {
SceneLoader* Loader() { return CoreSingleton<SceneLoader>::Get(); }
}  // namespace

void LoadScene::GoToShop() { ShopHandler::OpenShop(); }
void LoadScene::GoToCastle() {
    if (SceneLoader* l = Loader()) l->LoadCastle(false);
}
void LoadScene::LoadPreviousSceneForStore() {
    if (SceneLoader* l = Loader()) l->LoadPreviousSceneForStore();
}

void BackButtonController::Update() {
    // Reacts in the frame the key goes down, so holding it does not ask again.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    PartnerSdk& sdk = PartnerSdk::Get();
    if (sdk.UseOwnExitDialog()) sdk.ShowExitDialog();
}

void UI_ObjetivePanel::SendClosedEvent() { EventsController::OnGameStart.Invoke(); }

void UI_LosePanel::Serialize(engine::Archive& ar) {
    ar("reload", reload);
    ar("backToCastle", backToCastle);
}

void UI_LosePanel::TryAgainWithAd() {
    // The reward can arrive after the panel is gone, so the callback keeps a Ref and checks it
    // instead of using a bare this.
    engine::Ref<UI_LosePanel> self(this);
    AdController::OnGiveReward = [self] {
        if (SceneLoader* l = Loader()) l->ReloadScene();
        if (UI_LosePanel* p = self.get()) {
            // Both buttons are locked once the reload has been asked for, so a further press
            // cannot start a second scene change.
            if (p->reload) p->reload->interactable = false;
            if (p->backToCastle) p->backToCastle->interactable = false;
        }
    };
    // Replaces any handler left by an earlier advertisement; closing without a reward then changes
    // nothing, and the player can press again.
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = CoreSingleton<AdController>::Get()) ads->ShowRewarded("Rats_Reload", "Rats_Reload", 1);
}

void UI_LosePanel::LoadCastle() {
    if (SceneLoader* l = Loader()) l->LoadCastle(false);
}

void UI_LoseBuble::Serialize(engine::Archive& ar) { ar("animator", animator); }

void UI_LoseBuble::OnEnable() {
    CameraController::LookAtTemporaryTarget.Add(this, &UI_LoseBuble::Hide);
    CameraController::LookAtMainTarget.Add(this, &UI_LoseBuble::Show);
}

void UI_LoseBuble::OnDisable() {
    CameraController::LookAtTemporaryTarget.Remove(this, &UI_LoseBuble::Hide);
    CameraController::LookAtMainTarget.Remove(this, &UI_LoseBuble::Show);
}

void UI_LoseBuble::Start() {
    CameraController* level = CameraController::instance();
    engine::Animator* a = animator.get();
    // The camera may have turned away before this component subscribed, so the first state is read
    // from it directly; later changes come through the events.
    if (level && a) a->SetBool("Hide", level->TemporaryTarget() != nullptr);
}

void UI_LoseBuble::Hide() {
    if (engine::Animator* a = animator.get()) a->SetBool("Hide", true);
    engine::Log::Info("UI_LoseBuble_HIDE");
}

void UI_LoseBuble::Show() {
    if (engine::Animator* a = animator.get()) a->SetBool("Hide", false);
    engine::Log::Info("UI_LoseBuble_SHOW");
}
