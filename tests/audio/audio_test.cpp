// Audio sources, clips and the recording sink (no device is ever opened here).
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/scene.h"
#include "engine_test.h"

using namespace engine;

namespace {

// 0.25 s of a constant 0.5 signal at 22050 Hz.
AudioClipRef Tone(const char* name = "tone", float seconds = 0.25f) {
    // A constant signal makes the mixer's peak easy to predict: 0.5 times the volume. The sample
    // count is cut to a whole number, so 0.25 s gives 5512 samples.
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * Audio::kRate), 0.5f));
}

// Sounds go to the recorder, which keeps an entry for each audible play and the peak of what was
// mixed. Playback moves on with stepped frames, not with the wall clock.
class AudioTest : public testing_support::EngineTest {
protected:
    AudioSource* Source(const char* name = "Knight") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    RecordingSink& rec() { return Audio::Get().recorder(); }
};

TEST_F(AudioTest, PlayIsRecordedWithItsVolumeAndEndsWithTheClip) {
    AudioSource* s = Source();
    s->clip = Tone();
    s->volume = 0.4f;
    s->pitch = 1.0f;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The play is recorded inside Play itself, before a frame has been stepped.
    ASSERT_EQ(rec().Count("tone"), 1);
    EXPECT_FLOAT_EQ(rec().Last()->volume, 0.4f);
    EXPECT_EQ(rec().Last()->source, "Knight");
    Steps(10, 1.0f / 64);  // 0.156 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 10.0f / 64, 1e-3f);
    EXPECT_NEAR(rec().peak(), 0.2f, 1e-5f);  // 0.5 x 0.4
    // 10 + 8 = 18 frames are 0.281 s, which is past the clip's end. A source without loop then
    // stops by itself.
    Steps(8, 1.0f / 64);  // past 0.25 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MutedSourceRecordsNoSoundAndMixesSilence) {
    AudioSource* s = Source();
    s->clip = Tone();
    s->mute = true;
    s->Play();
    s->PlayOneShot(Tone("shot"), 1.0f);
    Steps(5, 1.0f / 64);
    EXPECT_TRUE(s->isPlaying());  // it plays on, silently
    EXPECT_EQ(rec().Count(), 0);
    EXPECT_FLOAT_EQ(rec().peak(), 0.0f);
    // Samples were mixed, so the zero peak means real silence and not a mixer that stood still.
    EXPECT_GT(rec().samplesMixed(), 0u);
    // Unmuting while it plays makes it heard from then on.
    s->SetMute(false);
    // Six frames are 0.094 s, well inside the 0.25 s clip. The play is recorded now, when it first
    // becomes audible, and not back when Play was called.
    Step(1.0f / 64);
    EXPECT_EQ(rec().Count("tone"), 1);
    EXPECT_GT(rec().peak(), 0.0f);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipWithTheirVolumeScale) {
    AudioSource* s = Source();
    s->clip = Tone("loop", 0.1f);
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot(Tone("hit"), 0.5f);
    s->PlayOneShot(Tone("hit"), 1.0f);
    ASSERT_EQ(rec().Count("hit"), 2);
    // Entry 0 is the looping clip, so entry 1 is the first shot: source volume 0.5 times its scale
    // 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(rec().played()[1].volume, 0.25f);
    EXPECT_TRUE(rec().played()[1].oneShot);
    Steps(32, 1.0f / 64);  // 0.5 s: the looping clip goes on, the shots are over
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlaybackTime) {
    AudioSource* s = Source();
    // A clip of 1 s is long enough that the 16 frames played here, 0.25 s, cannot reach its end
    // and be mistaken for a pause.
    s->clip = Tone("long", 1.0f);
    s->Play();
    Steps(8, 1.0f / 64);
    s->Pause();
    float t = s->time();
    Steps(8, 1.0f / 64);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), t);
    s->UnPause();
    Steps(8, 1.0f / 64);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), t);
}

TEST_F(AudioTest, DisabledSourceCannotPlayAndDisablingStopsIt) {
    AudioSource* s = Source();
    s->clip = Tone();
    s->SetEnabled(false);
    // Play on a disabled source is refused with a log line and is not remembered: nothing has been
    // recorded when the source is enabled again.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().Count(), 0);
    EXPECT_TRUE(Logged("Can not play a disabled audio source"));
    s->SetEnabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Switching off the whole object stops the sound as well, not just disabling the component.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipAtPointPlaysOnATemporaryObject) {
    AudioSource* s = AudioSource::PlayClipAtPoint(Tone("blocked", 0.1f), {3, 4, 0}, 0.7f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "One shot audio");
    ASSERT_NE(rec().Last("blocked"), nullptr);
    EXPECT_FLOAT_EQ(rec().Last("blocked")->volume, 0.7f);
    EXPECT_FLOAT_EQ(rec().Last("blocked")->position.x, 3.0f);
    // The Ref turns false once its object is destroyed, so it can be tested after the steps, when
    // the raw pointer s must no longer be used. 20 frames are 0.31 s, past the 0.1 s clip.
    Ref<GameObject> obj(s->gameObject());
    Steps(20, 1.0f / 64);
    EXPECT_FALSE(obj);
}

TEST_F(AudioTest, MusicSourceSurvivesSceneObjectUnload) {
    AudioSource* m = MusicSource::Get();
    m->clip = Tone("music", 1.0f);
    m->Play();
    World::UnloadSceneObjects();
    EXPECT_EQ(MusicSource::Get(), m);
    EXPECT_TRUE(m->isPlaying());
    // The test does not set loop, so the music source comes with looping switched on.
    EXPECT_TRUE(m->loop);
}

TEST_F(AudioTest, MasterVolumeScalesAndGlobalPauseSilences) {
    Audio::Get().masterVolume = 0.5f;
    AudioSource* s = Source();
    s->clip = Tone();
    s->Play();
    // The master volume is a factor on the source's own volume: 0.5 times the default 1 is what
    // gets recorded.
    EXPECT_FLOAT_EQ(rec().Last()->volume, 0.5f);
    Audio::Get().paused = true;
    // Clearing after the pause is set drops what was recorded earlier, so the peak covers paused
    // frames alone.
    rec().Clear();
    Steps(4, 1.0f / 64);
    EXPECT_FLOAT_EQ(rec().peak(), 0.0f);
}

TEST_F(AudioTest, ShippedWavClipsDecodeAndBadPathsAreRefused) {
    for (const char* name : {"audio/coin", "audio/hit", "audio/music_loop.wav"}) {
        // The extension may be left out, and both spellings must share one clip, as the pointer
        // comparison below checks.
        AudioClipRef c = AudioClip::Load(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->frequency, 22050);
        EXPECT_GT(c->length(), 0.03f);
        EXPECT_LT(c->length(), 3.0f);
    }
    EXPECT_EQ(AudioClip::Load("audio/coin"), AudioClip::Load("audio/coin.wav"));  // shared
    // Paths that climb out of the content folder or are absolute give null with a message of their
    // own, distinct from the one for a file that cannot be read.
    EXPECT_EQ(AudioClip::Load("../secrets"), nullptr);
    EXPECT_EQ(AudioClip::Load("/etc/passwd"), nullptr);
    EXPECT_TRUE(Logged("Audio clip path refused: ../secrets"));
    EXPECT_EQ(AudioClip::Load("audio/none"), nullptr);
    EXPECT_TRUE(Logged("could not be read"));
}

TEST_F(AudioTest, SourceFieldsComeFromData) {
    nlohmann::json j = nlohmann::json::parse(R"({"clip": "audio/door", "volume": 0.3, "loop": true, "mute": true})");
    AudioSource* s = Source("Door");
    // The first argument puts the archive in reading mode, so Serialize fills the source's fields
    // from the JSON.
    Archive ar(true, j, nullptr);
    s->Serialize(ar);
    ASSERT_NE(s->clip, nullptr);
    // The clip's name is the bare file name, without folder or extension. Recorder lookups by name
    // depend on this.
    EXPECT_EQ(s->clip->name, "door");
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->mute);
}

}  // namespace
