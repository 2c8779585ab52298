#pragma once
// Small buttons of the level screens: the ways to the shop and the castle and back from the shop,
// the back key handing over to the partner's exit dialog, the objective panel whose closing starts
// play, the rats levels' lose panel (retry for a watched advertisement, or back to the castle), and
// the lose bubble that hides while the level camera looks away from the knight.
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/widgets/selectable.h"

class LoadScene : public engine::Component {
public:
    void GoToShop();
    void GoToCastle();
    void LoadPreviousSceneForStore();
};

class BackButtonController : public engine::Component {
public:
    void Update() override;
};

class UITryAgainButton : public engine::Component {};

class UI_ObjetivePanel : public engine::Component {
public:
    // Bound to the closing of the level's objective panel: raises EventsController::OnGameStart.
    void SendClosedEvent();
};

class UI_LosePanel : public engine::Component {
public:
    engine::Ref<engine::Button> reload;
    engine::Ref<engine::Button> backToCastle;
    bool pressed = false;

    void TryAgainWithAd();
    void LoadCastle();
    void Serialize(engine::Archive& ar) override;
};

class UI_LoseBuble : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Hide();
    void Show();
};
