// Background music: one persistent player, the kind each scene asks for with its fade on game time,
// the music switch, and the volume controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/BackgroundMusicManager.h"
#include "core/device/SettingsController.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "engine_test.h"

using Kind = BackgroundMusicManager::MusicType;

namespace {

// Tests drive the player the way scenes do, by adding checker objects, and then poll its state
// through the static helpers below.
class MusicTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Preferences live in memory, so the music switch set by a test is not written to disk.
        engine::Prefs::OpenInMemory();
    }
    // A scene object asking for a kind, as the scenes' checkers do.
    BackgroundMusicChecker* Ask(Kind kind, float delay = 0) {
        auto* go = engine::GameObject::Create("Checker");
        // The object is inactive while the component is added and its fields are filled, so the
        // checker's start hooks run at SetActive(true) and see the kind, delay and template.
        go->SetActive(false);
        auto* c = go->AddComponent<BackgroundMusicChecker>();
        c->backgroundMusicManager = engine::TemplateRef{"BackgroundMusicManager"};
        c->musicType = kind;
        c->delay = delay;
        go->SetActive(true);
        return c;
    }
    // Null until a checker or Init has made the player. Source and Playing pass that on as null
    // and an empty string, so they can be polled from the first frame.
    static BackgroundMusicManager* Player() { return BackgroundMusicManager::instance.get(); }
    static engine::AudioSource* Source() { return Player() ? Player()->audioSource.get() : nullptr; }
    static std::string Playing() {
        engine::AudioSource* s = Source();
        return s && s->clip && s->isPlaying() ? s->clip->name : std::string();
    }
};

TEST_F(MusicTest, EachKindPlaysItsClipAfterTheFadeItsSceneAsks) {
    struct Case {
        Kind kind;
        std::string clip;
        float volume;
    };
    // The order matters, since each case fades over from the one before. Several kinds share a
    // clip at different volumes, such as Castle at 0.6 and CastleDungeon at 0.45, so the clip name
    // alone does not prove that a switch is finished.
    const std::vector<Case> cases = {{Kind::Logo, "music_logo", 0.6f},        {Kind::Castle, "music_castle", 0.6f},
                                     {Kind::Level, "music_loop", 0.5f},       {Kind::CastleDungeon, "music_castle", 0.45f},
                                     {Kind::SecretPlace, "music_logo", 0.4f}, {Kind::Dungeon, "music_loop", 0.4f}};
    // At 1/30 s a frame, the 0.5 s delay takes about 15 frames, so the limit of 30 frames leaves
    // room to spare.
    const float dt = 1.0f / 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Ask(c.kind, 0.5f);
        Step(dt);
        if (!Player()) {  // the first checker makes the player after its delay
            EXPECT_TRUE(StepUntil([] { return Player() != nullptr; }, 30, dt));
        }
        // Taken before the checker's delay has run out, so it is the old kind's full volume
        // against which the fade is measured.
        const float before = Source()->volume;
        // The fade runs on game time: each frame moves the volume towards 0 by frame x changeSpeed.
        ASSERT_TRUE(StepUntil([&] { return Player()->curMusicType == c.kind; }, 30, dt));
        // In the first case there may be no track to fade out yet, so the drop in volume is
        // checked just when one is playing.
        if (Source()->isPlaying()) {
            Step(dt);
            EXPECT_LT(Source()->volume, before);
        }
        // Comparing floats for equality works because the fade ends exactly on its target. One
        // that merely came close would run into the limit of 600 frames.
        ASSERT_TRUE(StepUntil([&] { return Playing() == c.clip && Source()->volume == c.volume; }, 600, dt));
    }
    EXPECT_EQ(engine::World::FindObjectsOfType<BackgroundMusicManager>().size(), 1u);
}

TEST_F(MusicTest, TheSameKindKeepsTheMusicAndTheFadeStandsStillWhilePaused) {
    Ask(Kind::Level);
    ASSERT_TRUE(StepUntil([] { return Playing() == "music_loop"; }, 600));
    const double startedAt = Source()->time();
    Ask(Kind::Level);  // the next level: the kind stays Level
    Steps(30);
    EXPECT_EQ(Playing(), "music_loop");
    // Playback time has moved on from startedAt, so the second request did not start the track
    // over.
    EXPECT_GT(Source()->time(), startedAt);
    EXPECT_FLOAT_EQ(Source()->volume, 0.5f);

    engine::Time::timeScale = 0;
    Ask(Kind::Castle);
    Steps(60);
    // The new kind is taken on even with game time stopped, while the volume waits. The switch is
    // pending and completes once the time scale is back to 1.
    EXPECT_EQ(Player()->curMusicType, Kind::Castle);
    EXPECT_FLOAT_EQ(Source()->volume, 0.5f) << "a music switch stands still while the game is paused";
    engine::Time::timeScale = 1;
    EXPECT_TRUE(StepUntil([] { return Playing() == "music_castle"; }, 600));
}

TEST_F(MusicTest, TheMusicSwitchMutesAtOnceAndTheTrackPlaysOn) {
    Ask(Kind::Logo);
    ASSERT_TRUE(StepUntil([] { return Playing() == "music_logo"; }, 600));
    SettingsController::SetMusicOn(false);
    EXPECT_TRUE(Source()->mute);
    // Read while muted: the later comparison shows that the track kept advancing in silence and
    // was not stopped and restarted.
    const double at = Source()->time();
    Steps(20);
    EXPECT_TRUE(Source()->isPlaying());
    SettingsController::SetMusicOn(true);
    EXPECT_FALSE(Source()->mute);
    EXPECT_GT(Source()->time(), at) << "the same track resumes";
}

TEST_F(MusicTest, APlayerMadeWithMusicOffStartsMuted) {
    SettingsController::SetMusicOn(false);
    BackgroundMusicManager::Init();
    Step();
    EXPECT_TRUE(Source()->mute);
    // The mute belongs to the source, so a track started later through PlayMusic is silent too. It
    // counts as playing, yet the recorder has no entry for it.
    BackgroundMusicManager::PlayMusic(engine::AudioClip::Load("audio/music_castle"), 0.3f);
    Step();
    EXPECT_EQ(Playing(), "music_castle");
    EXPECT_EQ(engine::Audio::Get().recorder().Count("music_castle"), 0) << "muted music is not heard";
}

TEST_F(MusicTest, ALaterPlayerRemovesItselfAndThePlayerSurvivesSceneLoads) {
    BackgroundMusicManager::Init();
    BackgroundMusicManager* first = Player();
    ASSERT_NE(first, nullptr);
    // Makes a second player straight from the template, going round Init. After one step the first
    // is still the instance and the extra one is gone.
    engine::Instantiate(engine::TemplateRef{"BackgroundMusicManager"});
    Step();
    EXPECT_EQ(Player(), first);
    EXPECT_EQ(engine::World::FindObjectsOfType<BackgroundMusicManager>().size(), 1u);
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
}

TEST_F(MusicTest, VolumeControlsEaseTowardsTheirTargetAndDoNothingWithoutAPlayer) {
    auto* controls = engine::GameObject::Create("Controls")->AddComponent<BackgroundMusicControlls>();
    // Both calls must return quietly while the instance is null, because a scene's controls can
    // exist before the player does.
    controls->SetVolume(0.1f);  // no player yet
    controls->ResetVolume();
    Ask(Kind::Castle);
    ASSERT_TRUE(StepUntil([] { return Playing() == "music_castle"; }, 600));
    controls->SetChangeSpeed(4);
    // Castle plays at 0.6, so a single step of 0.1 s has to leave the volume strictly between 0.6
    // and 0.2: it must move, but not jump to the target.
    controls->SetVolume(0.2f);
    Step(0.1f);
    EXPECT_GT(Source()->volume, 0.2f);
    EXPECT_LT(Source()->volume, 0.6f);
    ASSERT_TRUE(StepUntil([] { return Source()->volume == 0.2f; }, 200, 0.1f));
    controls->ResetVolume();
    // Reset goes back to the volume of the current kind, 0.6 for Castle, and not to full volume.
    // The speed set earlier stays in force.
    EXPECT_TRUE(StepUntil([] { return Source()->volume == 0.6f; }, 200, 0.1f));
    EXPECT_FLOAT_EQ(Player()->changeSpeed, 4);
}

}  // namespace
