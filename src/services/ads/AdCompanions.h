#pragma once
// The small scene components around the advertisement policy: the offline notices, the banner's
// panel hooks, the placement-shown hooks and the checkers that dim what needs advertisements or
// purchases on a store without them.
#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/canvas.h"

class UI_Panel;

// The level HUD's offline notice: opened with a close action that runs once when it is closed.
class NoInternetInformPanel : public engine::Component {
public:
    engine::Ref<UI_Panel> panel;  // the notice's panel; its own object's when not set

    void OpenPanel(std::function<void()> closeAction);
    void ClosePanel();  // bound to the notice's button
    bool IsOpen() const;
    void Serialize(engine::Archive& ar) override;

private:
    UI_Panel* Panel();
    std::function<void()> closeAction_;
};

// Shows its no-internet panel when a rewarded advertisement or a purchase finds no connection.
class NoInternetPanelContainer : public engine::Component {
public:
    engine::Ref<UI_Panel> NoInternetPanel;

    void OnEnable() override;
    void OnDisable() override;
    void ShowNoInternet();
    void Serialize(engine::Archive& ar) override;

private:
    engine::Event<>::Token adToken_ = 0;
};

// Reports that an advertisement offer became visible. The report goes nowhere in this build.
class ADPlacementShown : public engine::Component {
public:
    std::string placement;
    bool onEnable = true;

    void SendPlacementShownEvent() {}
    static void SendPlacementShownEvent(const std::string&) {}
    void OnEnable() override {
        if (onEnable) SendPlacementShownEvent();
    }
    void Serialize(engine::Archive& ar) override;
};

// A panel's wish about the banner: hidden while the panel is open.
class BannerLogic : public engine::Component {
public:
    static inline engine::Event<> ShowBanner;
    static inline engine::Event<> HideBanner;
    static inline engine::Event<> BlockBanner;
    bool blocksUntilNextScene = false;

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(engine::Archive& ar) override;
};

// Dims and switches objects when the store has no advertisements (WithoutADsChecker) or no purchases
// (WithoutIAPsChecker).
class WithoutStoreFeatureChecker : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cG;
    float fadeAlpha = 0.2f;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToDisable;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToEnable;

    void Awake() override;
    void Serialize(engine::Archive& ar) override;

protected:
    virtual bool FeatureIsOn() const = 0;
};

class WithoutADsChecker : public WithoutStoreFeatureChecker {
protected:
    bool FeatureIsOn() const override;
};

class WithoutIAPsChecker : public WithoutStoreFeatureChecker {
protected:
    bool FeatureIsOn() const override;
};
