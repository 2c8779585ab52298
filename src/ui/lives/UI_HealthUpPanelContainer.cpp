/*
 * Opens, holds open and closes the lives refill window, and sells or grants lives from its
 * buttons. Requests from the play button, a refused restart or a reload without lives reach
 * OpenWindow, which waits out an interstitial in a coroutine before showing anything. On a level
 * without lives OnEnable clears canBeClosed, which makes Hide do nothing until WaitForLives sees
 * that play is possible. The buttons add lives through LifeController and then ask their parent
 * window to hide.
 */
#include "ui/lives/UI_HealthUpPanelContainer.h"

#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/flow/SceneLoader.h"
#include "core/rig/Core.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "services/ads/AdController.h"
#include "ui/UIPlayButton.h"
#include "ui/controls/UI_Restart.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(UI_HealthUpPanelContainer)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, TryToReload)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, ShowCastleBtn)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, UpdateBtnState)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, OpenWindow)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, Hide)
LF_REGISTER_METHOD(UI_HealthUpPanelContainer, Close)
LF_REGISTER_COMPONENT(UI_HealthUpButton)
LF_REGISTER_METHOD(UI_HealthUpButton, HealthUpForCoins)
LF_REGISTER_METHOD(UI_HealthUpButton, HealthUpForAdd)
LF_REGISTER_METHOD(UI_HealthUpButton, ShowFailedLoadImg)

namespace {
// A missing lives service counts as not being able to play.
bool CanPlay() {
    const LifeController* lives = CoreSingleton<LifeController>::Get();
    return lives && lives->CanPlay();
}
bool RatsLevel() { return LevelsManager::GetCurLevelType() == LevelData::LevelType::RATS; }
// Null when there are no configs, so callers must test the result before reading a switch.
const GlobalConfigs::StoreInfo* Store() {
    const GlobalConfigs* c = GlobalConfigs::Get();
    return c ? &c->storeInfo : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- window
void UI_HealthUpPanelContainer::Serialize(engine::Archive& ar) {
    ar("HealthUpPanel", HealthUpPanel);
    ar("goCastleBtn", goCastleBtn);
    ar("panel", panel);
    ar("adObjects", adObjects);
    ar("isSecondPanelInScene", isSecondPanelInScene);
    ar("canBeClosed", canBeClosed);
    ar("title", title);
    ar("emptyTitleTerm", emptyTitleTerm);
    ar("moreTitleTerm", moreTitleTerm);
}

void UI_HealthUpPanelContainer::Awake() {
    const GlobalConfigs::StoreInfo* store = Store();
    // The ad objects are hidden only when configs exist and say ads are off; without configs they
    // stay as the scene set them.
    if (store && !store->AdsIsOn())
        for (auto& o : adObjects)
            if (o) o->SetActive(false);
}

void UI_HealthUpPanelContainer::OnEnable() {
    if (Core::AlreadyDestroyed()) return;
    // On a rats level a refused restart does not open this window.
    if (!RatsLevel()) UI_Restart::NotEnoughtHealthToRestart.Add(this, &UI_HealthUpPanelContainer::OnRestartRefused);
    auto& ask = isSecondPanelInScene ? UIPlayButton::OnAllLifeSpendCallPanelFromSettings : UIPlayButton::OnAllLifeSpendCallPanel;
    ask.Add(this, &UI_HealthUpPanelContainer::OnAllLifeSpend);
    subscribed_ = true;
    // The forced opening, for the first window of a gameplay level only. The flag is cleared
    // before opening so that no Hide can slip through, and an older wait is stopped so that just
    // one WaitForLives runs.
    if (LevelsManager::CurLevelIsGameplay() && !CanPlay() && !isSecondPanelInScene && !RatsLevel()) {
        canBeClosed = false;
        OnAllLifeSpend();
        canBeClosedRoutine.Stop();
        canBeClosedRoutine = StartCoroutine(WaitForLives());
    }
}

void UI_HealthUpPanelContainer::OnDisable() {
    if (Core::AlreadyDestroyed()) return;
    if (subscribed_) {
        UI_Restart::NotEnoughtHealthToRestart.Remove(this, &UI_HealthUpPanelContainer::OnRestartRefused);
        // Removed from both events, whichever one OnEnable chose, so a change of
        // isSecondPanelInScene while enabled leaves no subscription behind.
        UIPlayButton::OnAllLifeSpendCallPanel.Remove(this, &UI_HealthUpPanelContainer::OnAllLifeSpend);
        UIPlayButton::OnAllLifeSpendCallPanelFromSettings.Remove(this, &UI_HealthUpPanelContainer::OnAllLifeSpend);
        subscribed_ = false;
    }
    canBeClosedRoutine.Stop();
    // Stops an opening that still waits for an interstitial, so it cannot show the window after
    // this object was disabled.
    eShowHealthPanel.Stop();
}

void UI_HealthUpPanelContainer::OnRestartRefused() { OpenWindow(); }

engine::Sequence UI_HealthUpPanelContainer::WaitForLives() {
    auto cannotPlay = [] { return !CanPlay(); };
    co_await engine::WaitWhile(cannotPlay);
    // The flag must be set before Hide, which returns at once while it is false.
    canBeClosed = true;
    Hide();
    canBeClosedRoutine = {};
}

void UI_HealthUpPanelContainer::OpenWindow() {
    // A new request replaces one still waiting, so repeated calls during an advertisement open the
    // window once.
    eShowHealthPanel.Stop();
    eShowHealthPanel = StartCoroutine(ShowHealthPanel());
}

engine::Sequence UI_HealthUpPanelContainer::ShowHealthPanel() {
    // Without an ad service this is false and the window opens without waiting.
    auto watching = [] {
        const AdController* ads = CoreSingleton<AdController>::Get();
        return ads && ads->isWatchingInterstitial;
    };
    engine::Log::Info(std::string("<color=red>EShowHealthPanel </color>") + (watching() ? "True" : "False"));
    co_await engine::WaitWhile(watching);
    engine::Log::Info("<color=red> ALL LIFE SPEND</color>");
    // Drawn after the wait and before the window shows, so the title matches the lives count at
    // that moment.
    DrawTitle();
    if (engine::GameObject* window = HealthUpPanel.get()) window->SetActive(true);
    else engine::Log::Error(gameObject()->name() + ": the refill window has no HealthUpPanel; nothing opens");
    ShowCastleBtn();
    eShowHealthPanel = {};
}

void UI_HealthUpPanelContainer::Hide() {
    if (!canBeClosed) return;
    if (UI_Panel* p = panel.get()) p->Hide();
}

void UI_HealthUpPanelContainer::Close() {
    // CanPlay covers the case where a life has arrived but canBeClosed is still false, for example
    // before WaitForLives has resumed. The flag is then set so that Hide goes through.
    if (canBeClosed || CanPlay()) {
        canBeClosed = true;
        Hide();
        return;
    }
    // Forced open without a life: the way out of the level, at no cost.
    SceneLoader* loader = CoreSingleton<SceneLoader>::Get();
    if (!loader) return;
    // A negative index means there is no such scene: the castle is tried first, then the previous
    // scene, and with neither the call does nothing.
    if (LevelsManager::GetCastleScene(false) >= 0) loader->LoadCastle(false);
    else if (SceneLoader::prevScene >= 0) loader->LoadLevel(SceneLoader::prevScene);
}

void UI_HealthUpPanelContainer::DrawTitle() {
    engine::Localize* l = title.get();
    if (!l) return;
    // With 0 lives emptyTitleTerm is used, with 2 lives moreTitleTerm. An empty term leaves the
    // title as it is.
    const std::string& term = LifeController::currentLifeCount <= 0 ? emptyTitleTerm : moreTitleTerm;
    if (!term.empty()) l->SetTerm(term);
}

void UI_HealthUpPanelContainer::OnAllLifeSpend() {
    // The lives are checked again here, so a request made while play is possible opens nothing.
    if (!RatsLevel() && !CanPlay()) OpenWindow();
}

void UI_HealthUpPanelContainer::ShowCastleBtn() {
    // Each opening hides this button, even if the scene had it active; the way out of a forced
    // window is Close.
    if (goCastleBtn) goCastleBtn->SetActive(false);
}

// A reload needs a life: without one the refill window opens instead and the skip reminder is not
// requested. On a rats level the call does nothing.
void UI_HealthUpPanelContainer::TryToReload() {
    if (RatsLevel()) return;
    if (!CanPlay()) {
        OpenWindow();
        return;
    }
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->ReloadSceneWithAD();
    if (SkipController* skips = CoreSingleton<SkipController>::Get()) skips->SetNeedShowSkipReminder(true);
}

// ---------------------------------------------------------------- offers
void UI_HealthUpButton::Serialize(engine::Archive& ar) {
    ar("animator", animator);
    ar("parentPanel", parentPanel);
    ar("healthQuant", healthQuant);
    ar("coinsCost", coinsCost);
    ar("healthText", healthText);
    ar("coinsText", coinsText);
}

void UI_HealthUpButton::Awake() {
    // References set in the scene win; only empty ones are looked up, the animator on this object
    // and the window among its parents.
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!parentPanel) parentPanel = engine::Ref<UI_HealthUpPanelContainer>(GetComponentInParent<UI_HealthUpPanelContainer>());
    if (coinsText) coinsText->text = std::to_string(ResourcesController::Shown(coinsCost));
    if (healthText) healthText->text = "+" + std::to_string(healthQuant);
}

void UI_HealthUpButton::CloseWindow() {
    if (UI_HealthUpPanelContainer* window = parentPanel.get()) window->Hide();
}

void UI_HealthUpButton::HealthUpForCoins(int coins) {
    if (coins != coinsCost)
        engine::Log::Warning(gameObject()->name() + ": the button is bound with the price " + std::to_string(coins) +
                             " but shows " + std::to_string(coinsCost) + "; it charges the price it shows");
    const int price = coinsCost;
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    if (!wallet) return;
    // Too few coins charge nothing and leave the window open: with 150 coins and a price of 200
    // the player is sent to the store, provided configs exist and purchases are on. Exactly 200 is
    // enough.
    if (wallet->GetResoruceToShow(ResourcesController::ResourceType::COIN) < price) {
        const GlobalConfigs::StoreInfo* store = Store();
        if (store && store->IAPsIsOn()) EventsController::GoToStore.Invoke(EventsController::GoToStoreReason::COINS);
        return;
    }
    // The price is taken as a negative amount before the lives are added, and the window closes
    // last, when the new lives are already counted.
    wallet->AddResource(ResourcesController::ResourceType::COIN, -price, true, "Buy Health", "Health");
    if (LifeController* lives = CoreSingleton<LifeController>::Get()) lives->AddLife(healthQuant, "Coins", price);
    CloseWindow();
}

void UI_HealthUpButton::HealthUpForAdd() {
    // The reward may come after this button is gone, so the callback keeps a Ref and its own copy
    // of the amount. The lives are granted either way; only closing the window needs the button.
    engine::Ref<UI_HealthUpButton> self(this);
    const int quant = healthQuant;
    AdController::OnGiveReward = [self, quant] {
        if (LifeController* lives = CoreSingleton<LifeController>::Get()) lives->AddLife(quant, "AD", 0);
        if (UI_HealthUpButton* b = self.get()) b->CloseWindow();
    };
    AdController::OnGiveRewardDismissed = [] {};
    if (AdController* ads = CoreSingleton<AdController>::Get()) ads->ShowRewarded("Buy_Health", "Health", healthQuant);
}

void UI_HealthUpButton::ShowFailedLoadImg() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Bubble");
}
