// The music of the shipped scenes: the castle and every level ask for their kind through a checker,
// so a switch into a level changes the track, and a level plays the shared level tune or the music
// of its own chapter, never another chapter's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/audio/BackgroundMusicManager.h"
#include "engine/audio/audio_source.h"
#include "flow_fixture.h"

namespace {
using Kind = BackgroundMusicManager::MusicType;

class LevelMusic : public flow::FlowTest {
protected:
    static std::string Playing() {
        BackgroundMusicManager* m = BackgroundMusicManager::instance.get();
        engine::AudioSource* s = m ? m->audioSource.get() : nullptr;
        return s && s->clip && s->isPlaying() ? s->clip->name : std::string();
    }
    // Switches to the scene and waits until the music has settled on a track other than `from`.
    std::string SwitchTo(const std::string& scene, const std::string& from) {
        Loader()->LoadLevel(IndexOf(scene));
        EXPECT_TRUE(FinishSwitch()) << scene;
        EXPECT_TRUE(StepUntil([&] { return !Playing().empty() && Playing() != from; }, 600)) << scene;
        return Playing();
    }
};

TEST_F(LevelMusic, ASwitchIntoALevelChangesTheTrackToTheLevelsChapterMusic) {
    Open("Castle");
    ASSERT_TRUE(StepUntil([] { return Playing() == "music_castle"; }, 600));
    ASSERT_EQ(BackgroundMusicManager::instance->curMusicType, Kind::Castle);

    // Level_001 is of the green forest, Level_011 of the cold desert. Each visit from the castle
    // picks again among the shared tune and the chapter's own.
    struct Case {
        const char* level;
        const char* chapterTrack;
    };
    for (const Case& c : {Case{"Level_001", "music_forest"}, Case{"Level_011", "music_desert"}}) {
        SCOPED_TRACE(c.level);
        std::set<std::string> heard;
        for (int visit = 0; visit < 12 && !heard.count(c.chapterTrack); ++visit) {
            heard.insert(SwitchTo(c.level, "music_castle"));
            EXPECT_EQ(BackgroundMusicManager::instance->curMusicType, Kind::Level);
            EXPECT_EQ(SwitchTo("Castle", Playing()), "music_castle");
        }
        EXPECT_TRUE(heard.count(c.chapterTrack));
        for (const std::string& track : heard)
            EXPECT_TRUE(track == "music_loop" || track == c.chapterTrack) << track;
    }
}

TEST_F(LevelMusic, FromOneLevelToTheNextTheTrackPlaysOn) {
    Open("Castle");
    ASSERT_TRUE(StepUntil([] { return Playing() == "music_castle"; }, 600));
    const std::string inLevel = SwitchTo("Level_001", "music_castle");
    Loader()->LoadLevel(IndexOf("Level_002"));
    ASSERT_TRUE(FinishSwitch());
    Steps(120);
    EXPECT_EQ(Playing(), inLevel) << "the kind stays Level, so the music does not change";
}

}  // namespace
