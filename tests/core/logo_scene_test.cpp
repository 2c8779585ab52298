// The logo template placed in a scene with a camera, over the booting core rig: the progress bar
// follows the start-up, the start waits for it and for a notification-reward window, the film plays
// on the first run only, then the start animation and the scene loader take over. Screenshots of
// the logo and of the film are written to the test's working folder (in the build folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rig/Core.h"
#include "core/flow/KnightLogoInitializator.h"
#include "core/flow/SceneLoader.h"
#include "core/device/SettingsController.h"
#include "core/device/Video.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "neighbours.h"
#include "services/notifications/NotificationController.h"

namespace fs = std::filesystem;
using engine::Prefs;
using neighbours::FakeAdAdapter;
using neighbours::FakeRemoteConfig;

namespace {

// Drives the logo over a start-up that the test paces itself: the fake remote config and the fake
// ad adapter hold it back until a test answers for them. The tests place the logo on their own,
// because stored settings and the fakes' answers have to be set before its first frame.
class LogoScene : public neighbours::CoreRigTest {
protected:
    void SetUp() override {
        CoreRigTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        remote = neighbours::InstallRemoteConfig();
        ads = neighbours::InstallAdAdapter();
        engine::Renderer::Get().Init(true, 540, 960);
        // The world draws through these two hooks, so each stepped frame leaves a finished picture
        // in the renderer for SavePng and LastFrame to read.
        engine::World::drawBegin = [] { engine::Renderer::Get().BeginFrame(); };
        engine::World::drawEnd = [] { engine::Renderer::Get().EndFrame(); };
    }
    void TearDown() override {
        // The hooks are static and would outlive the fixture. They go first, so nothing run by the
        // base teardown can draw while the renderer is being taken down.
        engine::World::drawBegin = nullptr;
        engine::World::drawEnd = nullptr;
        CoreRigTest::TearDown();
        engine::Renderer::Get().Shutdown();
    }
    // A scene with a camera and the logo template.
    KnightLogoInitializator* PlaceLogo() {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        engine::GameObject* logo = engine::Instantiate(engine::TemplateRef{"Logo/Logo"});
        // ASSERT_NE cannot be used in a function that returns a value, so a missing template is
        // only recorded here and null goes back to the caller.
        EXPECT_NE(logo, nullptr);
        return logo ? logo->GetComponent<KnightLogoInitializator>() : nullptr;
    }
    static std::string Shot(const std::string& name) {
        fs::create_directories("screenshots");
        return (fs::current_path() / "screenshots" / name).string();
    }
    // Gives the name of the animation the knight is playing. A missing object, animator or track
    // entry gives an empty string, so a comparison fails with a readable message instead of
    // crashing.
    static std::string Knight() {
        engine::GameObject* k = engine::GameObject::Find("Knight");
        auto* a = k ? k->GetComponent<SkeletonAnimator>() : nullptr;
        engine::TrackEntry* e = a ? a->GetEntry() : nullptr;
        return e ? e->AnimationName() : std::string();
    }
    FakeRemoteConfig* remote = nullptr;
    FakeAdAdapter* ads = nullptr;
};

TEST_F(LogoScene, TheProgressBarFollowsTheStartUp) {
    KnightLogoInitializator* logo = PlaceLogo();
    ASSERT_NE(logo, nullptr);
    Step();  // the logo's first frame brings up the rig
    ASSERT_NE(Core::Get(), nullptr);
    EXPECT_EQ(Knight(), "idle") << "the knight sits by the fire";
    std::vector<float> targets;
    // The config answers in round 5 and the ad becomes ready in round 20. The gap keeps the stages
    // apart, so each target stays up for at least one frame and can be recorded. The 400 rounds
    // only bound a start-up that hangs.
    for (int f = 0; f < 400 && !Core::Get()->IsInited(); ++f) {
        if (f == 5) remote->Answer(RemoteConfigOrigin::Remote);
        if (f == 20) ads->ready = true;
        Step();
        // Only changes are recorded: 0.15, 0.15, 0.2 becomes {0.15, 0.2}. A bar that went back
        // would add an entry, so the exact comparison below also proves that the target only
        // rises.
        if (targets.empty() || targets.back() != logo->ProgressTarget()) targets.push_back(logo->ProgressTarget());
        // Round 12 lies between the two answers, so the picture shows a bar that is partly filled.
        if (f == 12) engine::Renderer::Get().SavePng(Shot("logo_starting.png"));
    }
    ASSERT_TRUE(Core::Get()->IsInited());
    EXPECT_EQ(targets, (std::vector<float>{0.15f, 0.2f, 0.6f, 1.0f}));
    EXPECT_LT(logo->ProgressShown(), 1.0f) << "the bar fills in with an animation";
    EXPECT_TRUE(StepUntil([&] { return logo->ProgressShown() >= 1.0f; }, 60));
}

TEST_F(LogoScene, TheFilmPlaysOnceThenTheStartAnimationAndTheSceneLoaderTakeOver) {
    // Both fakes answer without delay, which leaves the open window as the one thing that can hold
    // the logo back.
    remote->answerAtOnce = true;
    ads->ready = true;
    NotificationController::SetOpened(true);  // a notification reward window opened during start-up
    SettingsController::SetSoundsOn(true);
    KnightLogoInitializator* logo = PlaceLogo();
    ASSERT_TRUE(StepUntilInited());
    // Start-up is already done here; thirty more frames show that the logo is really held and not
    // just a frame late.
    Steps(30);
    EXPECT_FALSE(logo->isPlay) << "the window holds the logo scene";
    NotificationController::SetOpened(false);
    Step();
    EXPECT_TRUE(logo->isPlay);

    engine::GameObject* film = engine::GameObject::Find("Film");
    EXPECT_EQ(film, nullptr) << "the film starts after 1 s";
    // At 60 frames a second, 90 frames are 1.5 s, which leaves half a second of margin over the
    // film's delay.
    ASSERT_TRUE(StepUntil([] { return engine::GameObject::Find("Film") != nullptr; }, 90));
    EXPECT_FALSE(SettingsController::SoundsOn());
    // The stored switch is inverted, so 0 means sounds are on. The mute lives in memory only and
    // leaves the player's choice in the store.
    EXPECT_EQ(Prefs::GetInt("SoundsOff"), 0);
    Steps(60);  // 1 s into the film: the first card and subtitle
    engine::Renderer::Get().SavePng(Shot("intro_film.png"));
    bool subtitle = false, card = false;
    // The subtitle is searched for as part of a longer line, while the card must match exactly and
    // be drawn in screen space, so the same word drawn in the world does not count.
    for (const auto& c : engine::Renderer::Get().LastFrame()) {
        if (c.kind == engine::DrawKind::Text && c.text.find("Long ago") != std::string::npos) subtitle = true;
        if (c.kind == engine::DrawKind::Text && c.text == "Lornfield" && c.space == engine::DrawSpace::Screen) card = true;
    }
    EXPECT_TRUE(subtitle);
    EXPECT_TRUE(card);
    EXPECT_EQ(Knight(), "idle") << "the start waits for the film";

    int switches = 0;
    SceneLoader::SceneStartSwitch.Add([&] { ++switches; });
    // The key is written when the film is over, so its appearance marks the end. The limit is 840
    // frames, or 14 s.
    ASSERT_TRUE(StepUntil([] { return engine::Prefs::HasKey("videoSave"); }, 60 * 14));
    EXPECT_TRUE(SettingsController::SoundsOn());
    EXPECT_EQ(Knight(), "win") << "the start chain";
    // Both delays below are measured from the frame in which the film's end was seen. The
    // tolerance of 0.05 s is three frames at 60 a second.
    const double startedAt = engine::Time::time;
    auto frogAnim = [] {
        auto* a = engine::GameObject::Find("Frog")->GetComponent<SkeletonAnimator>();
        return a->GetEntry() ? a->GetEntry()->AnimationName() : std::string();
    };
    // The wait is also an upper bound: a frogDelaySaltoTime above 1 s would fail here before the
    // comparison, as a loadLevelDelay above 4 s would further down.
    ASSERT_TRUE(StepUntil([&] { return frogAnim() == "jump"; }, 60));
    EXPECT_NEAR(engine::Time::time - startedAt, logo->frogDelaySaltoTime, 0.05);
    engine::Renderer::Get().SavePng(Shot("logo_start.png"));
    ASSERT_TRUE(StepUntil([&] { return switches > 0; }, 60 * 4));
    EXPECT_NEAR(engine::Time::time - startedAt, logo->loadLevelDelay, 0.05) << "then the scene loader goes on";
}

TEST_F(LogoScene, AWatchedFilmStartsInTheFrameStartUpIsSeenDone) {
    // Stored before the logo is placed, so the film already counts as watched when the start chain
    // asks for it.
    Prefs::SetString("videoSave", R"({"vW":true})");
    remote->answerAtOnce = true;
    ads->ready = true;
    KnightLogoInitializator* logo = PlaceLogo();
    int frame = -1;
    for (int f = 0; f < 200 && frame < 0; ++f) {
        Step();
        // Keeps the first frame in which start-up is seen done and thereby ends the loop; -1 means
        // it was not reached within 200 frames.
        if (Core::Get() && Core::Get()->IsInited() && frame < 0) frame = engine::Time::frameCount;
    }
    ASSERT_GE(frame, 0);
    Step();  // the rig was made after the logo: the logo sees the finished start-up one frame later
    EXPECT_TRUE(logo->isPlay);
    EXPECT_EQ(Knight(), "win");
    EXPECT_EQ(engine::GameObject::Find("Film"), nullptr);
}

}  // namespace
