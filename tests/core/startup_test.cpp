// The staged start-up: four services brought up in turn, waits in unscaled time, the progress
// values; then the low-memory handler and the back key.
#include <gtest/gtest.h>

#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/kernel/time.h"
#include "neighbours.h"
#include "services/ads/AdController.h"
#include "services/notifications/NotificationController.h"
#include "services/config/RemoteConfigController.h"

namespace {
using neighbours::FakeAdAdapter;
using neighbours::FakeRemoteConfig;
using Progress = std::vector<std::pair<float, int>>;

class StagedStartUp : public neighbours::CoreRigTest {};

struct StartUpCase {
    const char* name;
    bool remoteAnswers;   // the fake remote configuration answers inside its fetch
    bool notificationsOn;
    float timeScale;
    Progress expected;    // (progress, frame)
};

// At 1/64 s a frame (exact in binary): frame 1 is the first frame after the rig was built.
constexpr float kDt = 1.0f / 64.0f;
const StartUpCase kCases[] = {
    // Settings and the remote configuration finish inside Init and pass in frame 1; notifications
    // start and finish inside Init but are looked at again in frame 2; the adapter reports ready in
    // frame 3's sequences, so the last stage passes in frame 4.
    {"everything answers", true, true, 1.0f, {{0.15f, 1}, {0.2f, 1}, {0.6f, 2}, {1.0f, 4}}},
    // Without notifications that stage neither finishes nor starts and passes at once.
    {"notifications off", true, false, 1.0f, {{0.15f, 1}, {0.2f, 1}, {0.6f, 1}, {1.0f, 3}}},
    // The remote configuration never answers: its stage waits 1 s (64 frames after frame 1); the
    // advertisement start is then deferred to the answer, so the last stage passes at once.
    {"remote never answers", false, true, 1.0f, {{0.15f, 1}, {0.2f, 65}, {0.6f, 66}, {1.0f, 66}}},
    // The waits run on unscaled time: a stopped game clock changes nothing.
    {"remote never answers, time scale 0", false, true, 0.0f, {{0.15f, 1}, {0.2f, 65}, {0.6f, 66}, {1.0f, 66}}},
};

void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.name; }

class StartUpTable : public StagedStartUp, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTable, ProgressValuesInOrder) {
    const StartUpCase& c = GetParam();
    FakeRemoteConfig* remote = neighbours::InstallRemoteConfig();
    FakeAdAdapter* ads = neighbours::InstallAdAdapter();
    remote->answerAtOnce = c.remoteAnswers;
    engine::Prefs::SetInt("NotificationsOff", c.notificationsOn ? 0 : 1);
    Boot();
    engine::Time::timeScale = c.timeScale;
    for (int frame = 1; frame <= 80 && !Core::Get()->IsInited(); ++frame) {
        if (ads->starts > 0) ads->ready = true;
        Step(kDt);
    }
    ASSERT_TRUE(Core::Get()->IsInited());
    ASSERT_EQ(progress.size(), c.expected.size());
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_FLOAT_EQ(progress[i].first, c.expected[i].first) << i;
        EXPECT_EQ(progress[i].second, c.expected[i].second) << "progress " << c.expected[i].first;
    }
    EXPECT_FLOAT_EQ(Core::Get()->InitStatus(), 1.0f);
    // Nothing more is raised once start-up is done.
    Steps(5, kDt);
    EXPECT_EQ(progress.size(), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(StagedStartUp, LateRemoteAnswerStartsTheAdvertisementsAfterStartUp) {
    FakeRemoteConfig* remote = neighbours::InstallRemoteConfig();
    FakeAdAdapter* ads = neighbours::InstallAdAdapter();
    int adsEnded = 0;
    AdController::OnEndOfInit.Add([&] { ++adsEnded; });
    Boot();
    ASSERT_TRUE(StepUntilInited(200));
    AdController* ad = CoreSingleton<AdController>::Get();
    EXPECT_EQ(ads->starts, 0);
    EXPECT_FALSE(ad->IsInitialized());

    remote->Answer(RemoteConfigOrigin::Remote, {{"interDelay", "45"}});
    EXPECT_TRUE(RemoteConfigController::IsInited());
    EXPECT_EQ(ads->starts, 1);
    EXPECT_TRUE(ad->IsInInitialize());
    ads->ready = true;
    Steps(2);
    EXPECT_TRUE(ad->IsInitialized());
    EXPECT_EQ(adsEnded, 1);
    EXPECT_EQ(progress.size(), 4u);
}

TEST_F(StagedStartUp, NotificationsOffAreAskedAgainWhileTheAdvertisementStageWaits) {
    neighbours::InstallRemoteConfig()->answerAtOnce = true;
    FakeAdAdapter* ads = neighbours::InstallAdAdapter();
    engine::Prefs::SetInt("NotificationsOff", 1);
    int declined = 0;
    NotificationController::OnEndOfInit.Add([&] { ++declined; });
    Boot();
    Step();  // frame 1: stages 1-3 pass, the advertisement stage starts waiting
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(ads->starts, 1);
    Steps(10);  // the adapter is not ready: each frame looks at the stages from the first again
    EXPECT_EQ(declined, 11);
    EXPECT_FALSE(Core::Get()->IsInited());
    // The advertisement stage gives up after its 1 s.
    ASSERT_TRUE(StepUntilInited(100));
    EXPECT_FLOAT_EQ(progress.back().first, 1.0f);
    const int afterStartUp = declined;
    Steps(3);
    EXPECT_EQ(declined, afterStartUp);
}

TEST_F(StagedStartUp, LowMemoryUnloadsAtMostOnceInTwoSecondsOfGameTime) {
    Core* core = Boot();
    // Notices at game time 1, 2.5, 3.5 and 5: an unload happens at 2.5 and 5 only.
    const std::pair<double, float> notices[] = {{1.0, 0.0f}, {2.5, 2.5f}, {3.5, 2.5f}, {5.0, 5.0f}};
    for (auto [at, lastUnload] : notices) {
        ASSERT_TRUE(StepUntil([&] { return engine::Time::time >= at; }, 100, 0.25f));
        ASSERT_DOUBLE_EQ(engine::Time::time, at);
        engine::Application::lowMemory.Invoke();
        EXPECT_FLOAT_EQ(core->lastMemoryErrorTime, lastUnload) << "notice at " << at;
    }
}

TEST_F(StagedStartUp, BackKeyIsIgnoredWhileARewardedAdvertisementIsPrepared) {
    Boot();
    ASSERT_TRUE(StepUntilInited());
    int presses = 0;
    Core::OnBackButton = [&] { ++presses; };
    auto press = [&] {
        engine::Input::BeginFrame();
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        Step();
        engine::Input::BeginFrame();
        engine::Input::InjectKeyUp(engine::KeyCode::Escape);
        Step();
    };
    press();
    EXPECT_EQ(presses, 1);
    CoreSingleton<AdController>::Get()->rewardIsPreparing = true;
    press();
    EXPECT_EQ(presses, 1);
    // With nothing in the slot the key does nothing.
    Core::OnBackButton = nullptr;
    CoreSingleton<AdController>::Get()->rewardIsPreparing = false;
    press();
    EXPECT_EQ(presses, 1);
}

}  // namespace
