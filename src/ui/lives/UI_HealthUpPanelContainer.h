#pragma once
// The lives refill window and its offer buttons.
//
// The window opens after any interstitial advertisement has finished. Enabled on a level (not a rats
// level) while the player cannot play, it opens by itself and cannot be closed until a life arrives,
// and then closes itself. A scene's second window (isSecondPanelInScene) is the level menu's: it
// opens on UIPlayButton::OnAllLifeSpendCallPanelFromSettings instead of OnAllLifeSpendCallPanel and
// never forces itself open.
//
// The window's Close button (Close) leaves a level for the castle, or the scene before it, while
// the window is forced open: there is no play without a life, and waiting for one is no way out.
// Otherwise it closes the window. The window's title reads "out of lives" only at 0 lives; with
// lives left it reads its own title (emptyTitleTerm, moreTitleTerm).
//
// An offer button grants healthQuant lives for coins or for a watched rewarded advertisement. It
// charges the price it shows (coinsCost); a different price bound in the scene is logged and not used.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include <string>

#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/text.h"

class UI_Panel;

class UI_HealthUpPanelContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> HealthUpPanel;
    engine::Ref<engine::GameObject> goCastleBtn;
    engine::Ref<UI_Panel> panel;
    std::vector<engine::Ref<engine::GameObject>> adObjects;
    bool isSecondPanelInScene = false;
    bool canBeClosed = true;
    engine::SequenceHandle canBeClosedRoutine;
    engine::SequenceHandle eShowHealthPanel;
    engine::Ref<engine::Localize> title;
    std::string emptyTitleTerm = "Lives/title";
    std::string moreTitleTerm = "Lives/titleMore";

    void OpenWindow();
    void Hide();
    void Close();
    void OnAllLifeSpend();
    void TryToReload();
    void ShowCastleBtn();
    void UpdateBtnState() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRestartRefused();
    void DrawTitle();
    engine::Sequence WaitForLives();
    engine::Sequence ShowHealthPanel();
    bool subscribed_ = false;
};

class UI_HealthUpButton : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<UI_HealthUpPanelContainer> parentPanel;
    int healthQuant = 3;
    int coinsCost = 200;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> coinsText;

    // `coins`: the price bound on the button; the offer charges coinsCost, the price it shows.
    void HealthUpForCoins(int coins);
    void HealthUpForAdd();
    void ShowFailedLoadImg();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    void CloseWindow();
};
