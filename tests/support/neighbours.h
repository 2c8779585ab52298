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
#include "services/AdAdapter.h"
#include "services/RemoteConfigService.h"

namespace neighbours {

// A remote configuration that answers only when told to (never, unless told), or inside the fetch
// itself when `answerAtOnce` is set.
class FakeRemoteConfig : public RemoteConfigService {
public:
    void Fetch(Done done) override {
        ++fetches;
        pending = std::move(done);
        if (answerAtOnce) Answer(RemoteConfigOrigin::Remote, values);
    }
    void Answer(RemoteConfigOrigin origin, std::map<std::string, std::string> values = {}) {
        Done d = std::move(pending);
        pending = nullptr;
        if (d) d(RemoteConfigAnswer{origin, std::move(values)});
    }
    int fetches = 0;
    Done pending;
    bool answerAtOnce = false;
    std::map<std::string, std::string> values;  // answered by answerAtOnce
};

// An advertisement adapter whose start finishes when the test says so, with the rewarded and
// interstitial advertisements and the banner the test sets.
class FakeAdAdapter : public AdAdapter {
public:
    void Start() override { ++starts; }
    bool IsInitialized() const override { return ready; }
    bool AdIsEnabled() const override { return enabled; }
    bool RewardedIsReady() const override { return rewardedReady; }
    void ShowRewarded(const std::string& placement, std::function<void(RewardedResult)> done) override {
        ++rewardedShown;
        lastRewardedPlacement = placement;
        done(rewardedResult);
    }
    bool InterstitialIsReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement, std::function<void()> closed) override {
        ++interstitialsShown;
        if (closeInterstitialAtOnce) closed();
        else pendingClose = std::move(closed);
    }
    bool BannerState() const override { return bannerOpen; }
    float BannerHeight() const override { return bannerHeight; }

    int starts = 0;
    bool ready = false;
    bool enabled = true;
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
