// The logo scene and the intro film: the progress bar following the start-up, the film played once
// per installation with its subtitles, sound and music muted only in passing, and screenshots of
// the logo and of the film.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rig/Core.h"
#include "core/flow/KnightLogoInitializator.h"
#include "core/flow/SceneLoader.h"
#include "core/device/SettingsController.h"
#include "core/device/Video.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "neighbours.h"
#include "services/notifications/NotificationController.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// ---------------------------------------------------------------- the film on its own
class FilmTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A store in memory starts empty, so the film counts as unwatched and nothing is left on
        // disk for the next test.
        Prefs::OpenInMemory();
        Build();
    }
    // The film's objects: a video object holding the player and the subtitle.
    void Build() {
        root = engine::GameObject::Create("Video");
        film = engine::GameObject::Create("Film", &root->transform());
        // The film's object starts switched off, so its active state later tells whether the film
        // was ever started.
        film->SetActive(false);
        player = film->AddComponent<engine::VideoPlayer>();
        // Two cards of 1 s make a film of 2 s. With the delay of 1 s before it, a full run takes
        // about 3 s, and the step limits in the tests build on that.
        player->cards = {{"One", "", 1.0f}, {"Two", "", 1.0f}};
        auto* textGo = engine::GameObject::Create("Subtitle", &film->transform());
        text = textGo->AddComponent<engine::Text>();
        // The text starts transparent and only a subtitle's fade raises its alpha, so 0 at the end
        // means that no subtitle was shown.
        text->color.a = 0;
        localize = textGo->AddComponent<engine::Localize>();
        // The component sits on the root, which stays active, and not on the film's object, which
        // is switched off until the film starts.
        video = root->AddComponent<Video>();
        video->videoPlayer = player;
        video->videoObject = film;
        video->subtitlesText = text;
        video->localizeText = localize;
    }
    // Plays the film; returns how often the callback ran.
    int* Play() {
        // The counter is cleared before the call because a watched film runs the callback inside
        // PlayVideo. The returned pointer leads to the fixture's own counter, so it keeps counting
        // after this returns and a later Play clears it.
        calls = 0;
        video->PlayVideo([this] { ++calls; });
        return &calls;
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* film = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Text* text = nullptr;
    engine::Localize* localize = nullptr;
    Video* video = nullptr;
    int calls = 0;
};

TEST_F(FilmTest, ThePassingMuteLeavesTheStoredSwitchesAsTheyWere) {
    struct Case {
        bool sounds, music;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.sounds) + std::to_string(c.music));
        // Each case needs a new world and an empty store. With the videoSave of the case before,
        // the film would count as watched and call back at once. Build has to follow, since the
        // fixture's pointers still lead into the old world.
        engine::World::Reset();
        Prefs::OpenInMemory();
        Build();
        SettingsController::SetSoundsOn(c.sounds);
        SettingsController::SetMusicOn(c.music);
        int* done = Play();
        EXPECT_EQ(*done, 0);
        StepUntil([&] { return player->isPlaying(); }, 100);
        // This holds in every case only because the real-time clock starts from zero again along
        // with the world.
        EXPECT_NEAR(engine::Time::realtimeSinceStartup, 1.0, 0.05) << "the film starts after 1 s of real time";
        EXPECT_TRUE(film->activeSelf());
        EXPECT_FALSE(SettingsController::SoundsOn());
        EXPECT_FALSE(SettingsController::MusicOn());
        // Ending the process now would keep exactly this store:
        EXPECT_EQ(Prefs::GetInt("SoundsOff"), c.sounds ? 0 : 1);
        EXPECT_EQ(Prefs::GetInt("MusicOff"), c.music ? 0 : 1);
        EXPECT_FALSE(Prefs::HasKey("videoSave"));

        ASSERT_TRUE(StepUntil([&] { return *done > 0; }, 200));
        EXPECT_EQ(*done, 1);
        EXPECT_EQ(SettingsController::SoundsOn(), c.sounds);
        EXPECT_EQ(SettingsController::MusicOn(), c.music);
        EXPECT_EQ(Prefs::GetString("videoSave"), R"({"vW":true})");
        // The watched mark is already written out when the callback has run, so a process that
        // ends right afterwards does not show the film again.
        EXPECT_FALSE(Prefs::HasUnsavedChanges());
        EXPECT_TRUE(film->activeSelf()) << "the film's object stays";
    }
}

TEST_F(FilmTest, AWatchedFilmRunsTheCallbackAtOnce) {
    Prefs::SetString("videoSave", R"({"vW":true})");
    int* done = Play();
    EXPECT_EQ(*done, 1);
    // 120 frames are 2 s, well past the 1 s delay, so a film that was merely late would be caught.
    Steps(120);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(film->activeSelf());
}

TEST_F(FilmTest, SkippingMarksTheFilmWatchedLikeItsEnd) {
    // With music off and sounds on, the checks below tell restoring the earlier switches from
    // simply turning everything on.
    SettingsController::SetMusicOn(false);
    int* done = Play();
    StepUntil([&] { return player->isPlaying(); }, 100);
    Steps(10);
    // Skip runs the callback before it returns, so the results can be checked without another
    // frame.
    video->Skip();
    EXPECT_EQ(*done, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(SettingsController::SoundsOn());
    EXPECT_FALSE(SettingsController::MusicOn());
    EXPECT_EQ(Prefs::GetString("videoSave"), R"({"vW":true})");
    EXPECT_NEAR(video->watchedTime, 10.0 / 60, 0.02);
    // 200 frames are more than 3 s and outlast what was left of the film, so a second callback at
    // its natural end would show up.
    Steps(200);
    EXPECT_EQ(*done, 1) << "the end of the film does not call back again";
}

TEST_F(FilmTest, ASecondRunWithTheSameDataFolderSkipsTheFilm) {
    // The process id keeps test runs going on side by side out of each other's folder, and the
    // removal clears what an aborted run with the same id left behind.
    const fs::path dir = fs::temp_directory_path() / ("lornfield-film-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir.string()));
    int* done = Play();
    ASSERT_TRUE(StepUntil([&] { return *done > 0; }, 300));
    Prefs::Close();

    // Closing the store, resetting the world and opening the same folder stands for a restart of
    // the game: only what reached the disk carries over.
    engine::World::Reset();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Build();
    done = Play();
    EXPECT_EQ(*done, 1);
    EXPECT_FALSE(film->activeSelf());
    // The store is closed before its folder is removed, so no file in it is still in use.
    Prefs::Close();
    fs::remove_all(dir);
}

TEST_F(FilmTest, SubtitlesFollowTheFilmClockAndFadeInHalfASecond) {
    video->subtitles = {{"Demo/title", 0.0f, 0.6f}, {"Demo/progress", 0.7f, 1.6f}};
    Play();
    // With steps of 0.05 s, a fade of 0.5 s takes ten steps of 0.1 alpha: two are done when the
    // film is first seen playing, seven more give 0.9 and the next one 1.0.
    const float dt = 0.05f;
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 100, dt));
    // The first item's start has passed already: it shows without waiting.
    EXPECT_EQ(localize->term, "Demo/title");
    EXPECT_EQ(text->text, "Lornfield");
    EXPECT_NEAR(text->color.a, 0.2f, 1e-4);  // the fade's first step, and its step at the end of that frame
    Steps(7, dt);
    EXPECT_NEAR(text->color.a, 0.9f, 1e-4);
    Step(dt);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-4) << "the fade takes 0.5 s of real time";
    ASSERT_TRUE(StepUntil([&] { return localize->term == "Demo/progress"; }, 40, dt));
    // The film clock is read once a step, so the second subtitle can appear up to one step away
    // from 0.7 s.
    EXPECT_NEAR(player->time(), 0.7, dt + 1e-3);
}

TEST_F(FilmTest, AnEmptySubtitleTableShowsNothingAndOtherPlayersAreIgnored) {
    int* done = Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 100));
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::VideoPlayer>();
    // The end of a foreign player must not finish this film; only the player assigned in Build
    // counts.
    video->Watched(other);
    EXPECT_EQ(*done, 0);
    EXPECT_TRUE(StepUntil([&] { return *done == 1; }, 200));
    EXPECT_FLOAT_EQ(text->color.a, 0);
}

}  // namespace
