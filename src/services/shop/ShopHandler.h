#pragma once
// The shop: one panel made from the resource "UI/ShopPanel" on demand and destroyed when closed.
// UIShopContoller on it hides the packs the player owns, shows the hint count, chooses between the
// starter and no-ads rows, and runs the advertisement-not-ready panel while a rewarded
// advertisement asked for from the shop is not loaded.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"

class UI_Panel;
class UIAdNotReady;
class UIRestorePurchase;

class ShopHandler {
public:
    static constexpr const char* kResource = "UI/ShopPanel";
    static void OpenShop();
    static void CloseShop();
    static engine::GameObject* Shop() { return shop.get(); }
    static inline engine::Ref<engine::GameObject> shop;
};

class UIShopContoller : public engine::Component {
public:
    engine::Ref<engine::Text> hintCount;
    engine::Ref<engine::GameObject> StarterPack_NoADS_Container;
    engine::Ref<engine::GameObject> StarterPack;
    engine::Ref<engine::GameObject> NoADS;
    engine::Ref<engine::GameObject> UnlockLevelPack;
    engine::Ref<engine::GameObject> SuperPack;
    std::vector<engine::Ref<engine::GameObject>> tipsObjects;
    engine::Ref<UIRestorePurchase> restorePurchase;
    engine::Ref<engine::GameObject> restoreButton;
    engine::Ref<UI_Panel> rewardAdNotReady;

    float loadingTime = 0;
    float errorTime = 0;
    engine::Color uiAdNotReadyTextAlphaColor{1, 1, 1, 1};
    float disappearTimer = 0;

    void CloseShop();
    void RestorePurchase(bool success);
    void StopLoadingRewAdPanel();
    void ShowAdNotReadyPanel();
    void CheckPackData();
    bool LoadingRuns() const { return loading_.IsRunning(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshHints();
    void HideOwnedPacks();
    void HideUnlocker();
    void HideSuperPack();
    engine::Sequence IELoadingRewAdPanel();
    // True when the advertisement is ready: it is asked for again (once per sequence) and the panel
    // hides; the caller then ends the sequence.
    bool RetryIfReady();

    engine::Ref<engine::CanvasGroup> fade_;
    engine::Ref<UIAdNotReady> adNotReady_;
    engine::SequenceHandle loading_;
};
