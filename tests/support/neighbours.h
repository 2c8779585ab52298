#pragma once
// Test doubles for the platform services behind the rig's neighbours, and a fixture that boots the
// core rig headless with them.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/rig/Core.h"
#include "engine_test.h"
#include "services/ads/AdControllerSpecific.h"
#include "services/config/RemoteConfigService.h"

namespace neighbours {

// A remote configuration that answers only when told to (never, unless told), or inside the fetch
// itself when `answerAtOnce` is set. Values are given as texts and read as JSON where they are JSON
// ("30" is the number 30, "true" the boolean), else as the text itself.
class FakeRemoteConfig : public RemoteConfigService {
public:
    void Fetch(Done done) override {
        ++fetches;
        pending = std::move(done);
        if (answerAtOnce) Answer(RemoteConfigOrigin::Remote, values);
    }
    void Answer(RemoteConfigOrigin origin, const std::map<std::string, std::string>& texts = {}) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, text] : texts) {
            nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
            object[key] = v.is_discarded() ? nlohmann::json(text) : v;
        }
        AnswerJson(origin, std::move(object));
    }
    void AnswerJson(RemoteConfigOrigin origin, nlohmann::json object) {
        Done d = std::move(pending);
        pending = nullptr;
        if (d) d(RemoteConfigAnswer{origin, std::move(object)});
    }
    int fetches = 0;
    Done pending;
    bool answerAtOnce = false;
    std::map<std::string, std::string> values;  // answered by answerAtOnce
};

// An advertisement adapter whose start finishes when the test says so, with the rewarded and
// interstitial advertisements and the banner the test sets. A shown advertisement reports its whole
// course at once (start of showing, success, close), or the interstitial's end waits for
// `pendingClose` when `closeInterstitialAtOnce` is off.
class FakeAdAdapter : public AdControllerSpecific {
public:
    enum class RewardedResult { Watched, Dismissed, NotLoaded };

    bool IsInited() override { return ready; }
    void ShowAdDebug() override { Call(rewardedOnSuccess); }
    void Init() override { ++starts; }
    void ShowRewarded(const std::string& placement) override {
        AdControllerSpecific::ShowRewarded(placement);
        ++rewardedShown;
        lastRewardedPlacement = placement;
        if (!rewardedReady) return Call(rewardedNotLoaded);
        switch (rewardedResult) {
            case RewardedResult::Watched:
                Call(rewardedOnStartShowing);
                Call(rewardedOnClose);
                Call(rewardedOnSuccess);
                break;
            case RewardedResult::Dismissed: Call(rewardedDismissed); break;
            case RewardedResult::NotLoaded: Call(rewardedNotLoaded); break;
        }
    }
    bool RewardedIsReady() override { return rewardedReady; }
    bool InterstitialIsReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        AdControllerSpecific::ShowInterstitial(placement);
        ++interstitialsShown;
        Call(interstitialOnStartShowing);
        auto end = [this] {
            Call(interstitialOnSuccess, AdControllerType::MEDIATOR);
            Call(interstitialOnClose);
        };
        if (closeInterstitialAtOnce) end();
        else pendingClose = end;
    }
    void ShowBanner() override {
        bannerOpen = true;
        Call(OnBannerShown);
    }
    void HideBanner() override {
        bannerOpen = false;
        Call(OnBannerHidden);
    }
    bool BannerIsOpen() override { return bannerOpen; }
    float BannerHeight() override { return bannerHeight; }
    void SetATT() override {}

    int starts = 0;
    bool ready = false;
    bool rewardedReady = false;
    RewardedResult rewardedResult = RewardedResult::Watched;
    int rewardedShown = 0;
    std::string lastRewardedPlacement;
    bool interstitialReady = false;
    bool closeInterstitialAtOnce = true;
    int interstitialsShown = 0;
    std::function<void()> pendingClose;
    bool bannerOpen = false;
    float bannerHeight = 0;
};

// Installs a fake and returns it; the run-state reset removes it again.
FakeRemoteConfig* InstallRemoteConfig();
FakeAdAdapter* InstallAdAdapter();

// Boots the rig with the first service request and records the start-up progress by frame.
class CoreRigTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    // The first request for a service; returns the Core that it created.
    Core* Boot();
    // Steps frames until start-up has finished (false when it does not within `maxFrames`).
    bool StepUntilInited(int maxFrames = 1000, float dt = 1.0f / 60.0f);

    // (progress, frame in which it was raised)
    std::vector<std::pair<float, int>> progress;
    // Indices into the captured log of messages containing `fragment`.
    std::vector<size_t> LogIndices(const std::string& fragment) const;
};

}  // namespace neighbours
