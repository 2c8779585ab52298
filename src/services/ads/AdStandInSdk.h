#pragma once
// The local advertisement SDK: what the partner's SDK does, without a network.
//
// A filled full-screen request covers the game with a drawn placeholder card ("Advertisement" and a
// countdown) that takes the pointer. The card appears in the frame after the request and raises the
// application pause as it appears and the resume as it ends, as the system does around a real
// advertisement; a rewarded card has a close button that ends it early, without the reward. A
// rewarded card watched to its end answers "completed" in the frame after the resume. The banner is
// a drawn strip along the bottom of the screen, when banners fill. Durations and fill come from
// resources/Services/AdStandIn.json; tests script each request.
#include <deque>
#include <functional>
#include <string>

#include "engine/kernel/object.h"

class AdStandInScreen;

class AdStandInSdk {
public:
    struct InitListener {
        std::function<void(const std::string& user)> onInitialized;
        std::function<void(const std::string& message)> onFailed;
    };
    struct RewardedListener {
        std::function<void()> onLoaded;
        std::function<void()> onCompleted;
    };
    // What one request does.
    enum class Outcome {
        Watch,                // shown for its duration; a rewarded one completes after the resume
        NoFill,               // nothing is shown
        CloseEarly,           // shown, then closed after `closeAfter` seconds, without completion
        CompleteWhilePaused,  // a rewarded one answers "completed" before the resume
    };
    struct Script {
        Outcome outcome = Outcome::Watch;
        float seconds = -1;     // -1: the settings' duration
        float closeAfter = 0;   // CloseEarly
    };
    struct Settings {
        float interstitialSeconds = 5;
        float rewardedSeconds = 15;
        bool fill = true;        // full-screen requests are filled
        bool bannerFill = true;  // a shown banner is drawn
        bool adsEnabled = true;
        bool initFails = false;
        std::string initFailMessage = "advertisements are not available";
    };

    static AdStandInSdk& instance();

    void init(InitListener listener);
    void requestInterstitial();
    void requestRewarded(RewardedListener listener);
    void showBanner();
    void hideBanner();
    bool adsEnabled() const { return settings.adsEnabled; }

    bool BannerShown() const { return bannerShown_; }
    // True while a placeholder covers the game.
    bool Showing() const;
    // Ends the rewarded card early (its close button).
    void CloseEarly();

    Settings settings;
    std::deque<Script> scripts;  // taken one per full-screen request, before the settings apply
    int interstitialRequests = 0;
    int rewardedRequests = 0;

    // The placeholder's screen (created when first needed, survives scene loads).
    AdStandInScreen* Screen();

private:
    friend class AdStandInScreen;
    Script Next(bool rewarded);
    bool bannerShown_ = false;
    engine::Ref<AdStandInScreen> screen_;
};

// The runner and drawing of the stand-in: queued answers, the placeholder's countdown, the banner.
class AdStandInScreen : public engine::Component {
public:
    void Update() override;

    struct Pending {
        bool rewarded = false;
        AdStandInSdk::Script script;
        AdStandInSdk::RewardedListener listener;
    };
    std::deque<std::function<void()>> nextFrame;  // answers for the next frame step
    std::deque<Pending> requests;
    bool showing = false;
    bool rewarded = false;
    float left = 0;
    float shownFor = 0;
    AdStandInSdk::Script script;
    AdStandInSdk::RewardedListener listener;
    bool closeRequested = false;

    void Appear(const Pending& p);
    void End(bool completed);
    void SetBanner(bool shown);

private:
    void UpdateCountdown();
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::Component> countdown_;
};
