#pragma once
// The pack offers outside the shop: the widget with the starter-pack and no-ads buttons and the
// sale countdown, the two offer panels, the best-deal panel and the badges of offers not yet opened
// in this run. The offer state itself (window, begun, last chance, declined, no ads) belongs to
// PurchaseManager; the widget only reads it and sets the declined flag in memory.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

class UI_Panel;
class UIStarterPack;

class StarterPackTimer : public engine::Component {
public:
    enum class EPackLogic { Default = 0, Castle = 1 };

    engine::Ref<engine::Animator> animator;
    engine::Ref<UIStarterPack> starterPackPanel;
    engine::Ref<engine::GameObject> packsObject;
    engine::Ref<engine::GameObject> starterPack;
    engine::Ref<engine::GameObject> noAdsPack;
    engine::Ref<engine::Text> saleTimerText;
    bool saleTimer = false;
    engine::Ref<engine::Button> starterPackClsBtn;
    engine::Ref<engine::Button> starterPackBackBtn;
    engine::Ref<UI_Panel> lastChancePanel;
    engine::Ref<UI_Panel> noAdsPanel;
    engine::Ref<UI_Panel> starterpackPanel;
    EPackLogic packLogic = EPackLogic::Default;
    engine::Ref<engine::GameObject> hintsObject;
    bool isSet = false;

    static inline engine::Event<> onStarterPackShow;

    void ShowStarterPack();
    void ShowNoAdsPack();
    void ShowStarterPackPanel();
    void ShowNoAdsPanel();
    void ShowStarterPackPanelBegin();
    void OnHideStarterPackPanel();
    void OnHideNoAdsPanel() {}
    void DisablePacks();
    void EnableLastChance();
    void DisableStarterPack();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowPackObject();
    void StarterPackOff();
    engine::Sequence StarterPackOffLater();
    void RewireToLastChance(engine::Button* button, engine::Event<>::Token& token);

    engine::Event<>::Token clsToken_ = 0;
    engine::Event<>::Token backToken_ = 0;
};

// What both offer panels share: the objects that speak of advertisements, hidden where the store
// shows none, and the coin line laid out again once its text is set.
class OfferPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> adObjects;
    engine::Ref<engine::RectTransform> toRebuildCoins;
    void Awake() override;

protected:
    engine::Sequence Rebuild();
};

class UIStarterPack : public OfferPanel {
public:
    engine::Ref<engine::Animator> timerAnimator;
    engine::Ref<engine::Animator> buttonAnimator;
    bool timerOn = true;
    engine::Ref<engine::GameObject> hintsObject;
    engine::Ref<engine::Text> goldQuant;
    engine::Ref<engine::Text> hintsQuant;
    engine::Ref<engine::LocalizationParams> hintsAsParams;
    // The panel's own copy of the sale countdown, written by the offer widget (optional).
    engine::Ref<engine::Text> timerText;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void Start() override;
};

class UI_NoAdsPack : public OfferPanel {
public:
    engine::Ref<engine::Text> gold;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void Start() override;
};

class UnlockAllLevelPanel : public engine::Component {
public:
    engine::Ref<engine::Animator> buttonAnimator;
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
};

// A badge of an offer not opened in this run: hides itself once its flag is false, for the rest of
// the run.
class OfferBadge : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual engine::Event<>& FlagChanged() const = 0;
    virtual bool Flag() const = 0;

private:
    void Refresh();
};

class StarterPackNotif : public OfferBadge {
protected:
    engine::Event<>& FlagChanged() const override;
    bool Flag() const override;
};

class NoAdsPackNotif : public OfferBadge {
protected:
    engine::Event<>& FlagChanged() const override;
    bool Flag() const override;
};
