// Sound effects: the five-frame fade-in onto a playing source, the fade-out on unscaled time, random
// plays, the sound switch, creature sounds at animation times, and player-supplied sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "core/audio/CreatureAudioManager.h"
#include "core/audio/PlaySound.h"
#include "core/audio/RandomPlaySound.h"
#include "core/device/SettingsController.h"
#include "core/audio/SoundController.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/kernel/resources.h"
#include <unistd.h>
#include "engine/kernel/time.h"
#include "engine_test.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

// Runs a function once, from its first Update.
struct CallOnce : engine::Component {
    // An empty function makes Update do nothing, so the component may stay on its object after its
    // one run.
    std::function<void()> fn;
    void Update() override {
        // The function is moved out and the member cleared before the call, since a moved-from
        // std::function may hold anything. Clearing it first also means that a function which sets
        // fn again is not wiped afterwards.
        if (auto f = std::move(fn)) {
            fn = nullptr;
            f();
        }
    }
};

// At 22050 samples a second the default 2 s gives 44100 samples. Each is a constant 0.25, so a
// tone that gets through shows up as a clear peak in the recorder.
engine::AudioClipRef Tone(const std::string& name, float seconds = 2.0f) {
    std::vector<float> s(static_cast<size_t>(seconds * 22050), 0.25f);
    return AudioClip::Create(name, std::move(s));
}

class SoundTest : public testing_support::EngineTest {
protected:
    // The source is handed to the PlaySound only after AddComponent has returned, so nothing that
    // needs AS may be called before that line. The tests build on this and add their sounds
    // afterwards.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        go = engine::GameObject::Create("Speaker");
        as = go->AddComponent<AudioSource>();
        ps = go->AddComponent<PlaySound>();
        ps->AS = as;
    }
    // Slots are numbered in the order of the calls, so the first Add is sound 0. The returned
    // reference lets a test set further fields of the slot before playing it.
    PlaySound::Sound& Add(const std::string& clip, float volume = 1, bool loop = false) {
        PlaySound::Sound& s = ps->AddSound();
        s.AC = Tone(clip);
        s.Volume = volume;
        s.Loop = loop;
        return s;
    }
    // The recorder belongs to the one audio system and keeps counting until Clear, so a test that
    // compares counts between rounds has to clear it.
    engine::RecordingSink& heard() { return engine::Audio::Get().recorder(); }
    engine::GameObject* go = nullptr;
    AudioSource* as = nullptr;
    PlaySound* ps = nullptr;
};

TEST_F(SoundTest, ALoopReplayedOnItsPlayingSourceFadesInOverFiveFrames) {
    Add("loopA", 0.8f, true);
    Add("loopB", 0.6f, true);
    // The source's volume is the slot's volume times this factor: 0.8 * 0.5 = 0.4 for loop A and
    // 0.6 * 0.5 = 0.3 for loop B.
    ps->MultiplyVolume = 0.5f;
    Step();
    ps->PlaySoundNimber(0);
    Step();
    ASSERT_TRUE(as->isPlaying());
    EXPECT_FLOAT_EQ(as->volume, 0.4f);

    // Played from a frame hook while the source still plays loop A.
    go->AddComponent<CallOnce>()->fn = [this] { ps->PlaySoundNimber(1); };
    std::vector<float> volumes;
    std::vector<std::string> clips;
    // Five frames cover the change and the sixth shows that the level then holds. The request is
    // made inside the first of these frames, which still ends with loop A at 0.4.
    for (int f = 0; f < 6; ++f) {
        Step();
        volumes.push_back(as->volume);
        clips.push_back(as->clip ? as->clip->name : "");
    }
    // unchanged, half the old, silence with the new start, half the new, the new
    EXPECT_EQ(volumes, (std::vector<float>{0.4f, 0.2f, 0.0f, 0.15f, 0.3f, 0.3f}));
    // The clip changes in the very frame whose volume is 0, so neither loop is cut or started at
    // an audible level.
    EXPECT_EQ(clips, (std::vector<std::string>{"loopA", "loopA", "loopB", "loopB", "loopB", "loopB"}));
    EXPECT_TRUE(as->loop);
}

TEST_F(SoundTest, WithoutStartFadeASoundRestartsAtOnceAtFullVolume) {
    Add("a", 0.7f, true);
    Add("b", 0.9f);
    ps->StartFade = false;
    Step();
    ps->PlaySoundNimber(0);
    Step();
    ps->PlaySoundNimber(1);
    // Clip, volume and loop flag are read before any Step: without the fade the whole change
    // happens inside the call. The recorder is asked only after a frame has run.
    EXPECT_EQ(as->clip->name, "b");
    EXPECT_FLOAT_EQ(as->volume, 0.9f);
    EXPECT_FALSE(as->loop);
    Step();
    EXPECT_EQ(heard().Last()->clip, "b");
}

TEST_F(SoundTest, AFadingSoundFadesOutOnUnscaledTimeWhileTheGameIsPaused) {
    PlaySound::Sound& s = Add("whoosh", 1.0f);
    s.Fade = true;
    s.FadeSpeed = 2;
    // This frame sets the unscaled frame time to 0.1 s before the sound starts. The fade step made
    // inside PlaySoundNimber uses it: 2 * 0.1 = 0.2, so 1.0 becomes 0.8 at once.
    Step(0.1f);
    // With a time scale of 0 a fade driven by scaled time would stand still during the steps
    // below.
    engine::Time::timeScale = 0;
    ps->PlaySoundNimber(0);
    EXPECT_NEAR(as->volume, 0.8f, 1e-5) << "starts at full volume and the first step fades at once";
    Steps(2, 0.1f);
    // Two more frames take 0.2 each, from 0.8 to 0.4.
    EXPECT_NEAR(as->volume, 0.4f, 1e-5);
    // Below zero it is set to 0 at the next step, and stays there.
    EXPECT_TRUE(StepUntil([&] { return as->volume == 0.0f; }, 4, 0.1f));
    // Two frames more would bring another 0.4 off if the fade went on, so an exact 0 here shows
    // that it has ended.
    Steps(2, 0.1f);
    EXPECT_FLOAT_EQ(as->volume, 0.0f);
    EXPECT_TRUE(as->isPlaying()) << "the source is not stopped";
}

TEST_F(SoundTest, OutOfRangeAndEmptySlotsAreIgnored) {
    Add("a");
    // Slot 1 exists but holds a null pointer, which a range check alone does not catch. Indices 5
    // and 9 lie past the end of the two slots.
    ps->Sounds.push_back(nullptr);
    ps->PlaySoundNimber(5);
    ps->StopSound(1);
    ps->StopSound(9);
    ps->PlaySoundNimber(1);
    EXPECT_TRUE(Logged("ERROR PlaySoundNimber_Lenght"));
    EXPECT_TRUE(Logged("ERROR StopSoundNimber_Lenght"));
    EXPECT_FALSE(as->isPlaying());
    ps->AddSound();  // no clip
    // The new slot has index 2, after the tone and the null slot. Its message ends with the name
    // of the object, Speaker.
    ps->PlaySoundNimber(2);
    EXPECT_TRUE(Logged("ERROR PlaySoundNimber_Null_AC Speaker"));
}

TEST_F(SoundTest, AMutedSourcePlaysNothingAndFollowsTheSwitch) {
    Add("ping");
    auto* own = go->AddComponent<AudioSource>();
    PlaySound::Sound& second = Add("pong");
    // This slot plays on a source of its own, so the switch has to reach two sources: the shared
    // one and this one.
    second.SelfAS = own;
    SettingsController::SetSoundsOn(false);
    Step();  // the PlaySound's first frame: it follows the switch from now on
    EXPECT_TRUE(as->mute);
    EXPECT_TRUE(own->mute);
    ps->PlaySoundNimber(0);
    ps->PlaySoundNimber(1);
    Steps(3);
    // Both the count and the output level are checked. An unmuted tone of 0.25 would lie far above
    // the limit of 1e-6.
    EXPECT_EQ(heard().Count(), 0);
    EXPECT_LT(heard().peak(), 1e-6f);

    SettingsController::SetSoundsOn(true);
    EXPECT_FALSE(as->mute);
    EXPECT_FALSE(own->mute);
    Step();
    EXPECT_GT(heard().Count(), 0) << "the sources play on, unmuted";

    // The sound switch is still on here, so the advertisement switch is enough by itself to mute
    // the source.
    SettingsController::SetAdsSoundOn(false);  // an advertisement mutes too
    EXPECT_TRUE(as->mute);
}

TEST_F(SoundTest, RandomPlaySoundIgnoresItsFirstRequestWhenAskedAndCoversItsRange) {
    for (int i = 0; i < 5; ++i) Add("s" + std::to_string(i));
    // Without the fade the clip is set within the call, which lets the loop below compare its name
    // right after each request.
    ps->StartFade = false;
    auto* r = go->AddComponent<RandomPlaySound>();
    r->playSound = ps;
    // Both ends of the range can be drawn: 2 to 4 gives sounds 2, 3 and 4, while 0 and 1 must
    // never come up.
    r->MinIndex = 2;
    r->MaxIndex = 4;
    r->DontFirstPlay = true;
    Step();
    r->RandomPlay();
    Step();
    EXPECT_EQ(heard().Count(), 0) << "the first request is ignored";
    std::set<int> played;
    // If the three sounds are equally likely, the chance that 200 draws miss one of them is about
    // 3 * (2/3)^200, which is negligible.
    for (int i = 0; i < 200; ++i) {
        r->RandomPlay();
        played.insert(r->curInd);
        EXPECT_EQ(as->clip->name, "s" + std::to_string(r->curInd));
    }
    EXPECT_EQ(played, (std::set<int>{2, 3, 4}));
    r->Stop();
    EXPECT_FALSE(as->isPlaying());
}

TEST_F(SoundTest, PlayOnEnableComponentsPlayEveryTimeTheirObjectIsEnabled) {
    Add("a");
    ps->StartFade = false;
    auto* r = go->AddComponent<RandomPlaySound>();
    r->playSound = ps;
    r->MaxIndex = 0;
    auto* child = engine::GameObject::Create("Trigger", &go->transform());
    // The child is inactive while its components are added and given their randomPlaySound, so the
    // first enabling already finds both fields set.
    child->SetActive(false);
    child->AddComponent<OnEnableRandomPlay>()->randomPlaySound = r;
    child->AddComponent<StartRandomPlaySound>()->randomPlaySound = r;
    for (int i = 0; i < 2; ++i) {
        // Each round starts with a silent source and an empty recorder. The second round thus
        // shows that enabling again plays again, and its count holds none of the first round's
        // plays.
        as->Stop();
        heard().Clear();
        child->SetActive(true);
        Step();
        EXPECT_EQ(heard().Count("a"), 2) << "each component played once";
        child->SetActive(false);
    }
}

TEST_F(SoundTest, RopeSoundsPlayOnlyWhileTheirSourceIsSilent) {
    Add("tension");
    ps->StartFade = false;
    auto* r = go->AddComponent<RandomPlaySound>();
    r->playSound = ps;
    r->MaxIndex = 0;
    auto* sc = go->AddComponent<SoundController>();
    // Tension and cut share one RandomPlaySound and so one source. The cut is therefore requested
    // while the tension tone still sounds, and the count going from 1 to 2 shows that it starts
    // regardless.
    sc->RopeTension = r;
    sc->RopeCut = r;
    sc->RopeTensionPlay();
    Step();
    sc->RopeTensionPlay();  // still sounding: not restarted
    Step();
    EXPECT_EQ(heard().Count("tension"), 1);
    sc->RopeCutPlay();  // the cut always plays
    Step();
    EXPECT_EQ(heard().Count("tension"), 2);
}

// ---------------------------------------------------------------- creature sounds
// The knight's run off screen (0.5 s) carries a step sound 0.32 s in; frames of 0.05 s reach that time once per loop.
class CreatureSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        auto* body = engine::GameObject::Create("Creature");
        skel = body->AddComponent<engine::SkeletonAnimation>();
        skel->SetSkeletonData(engine::Resources::Load<engine::SkeletonData>("Skeletons/Knight"));
        animator = body->AddComponent<SkeletonAnimator>();
        animator->skeletonAnimation = skel;
        animator->Awake();  // its fields were set after its creation step: run it again
        run = engine::Resources::Load<engine::AnimationReference>("Logo/Animations/KnightRun");
        Add("step");
        ps->StartFade = false;
        rps = go->AddComponent<RandomPlaySound>();
        rps->playSound = ps;
        rps->MaxIndex = 0;
    }
    CreatureAudioManager* Manager(float probability) {
        auto* holder = engine::GameObject::Create("Audio");
        // The holder stays inactive until the animator and the sound entry are in place. Activated
        // earlier, the manager would come to life with an empty list.
        holder->SetActive(false);
        auto* m = holder->AddComponent<CreatureAudioManager>();
        m->skeletonAnimator = animator;
        CreatureAudioManager::Sound s;
        s.name = "step";
        s.animationReferenceAssets = {engine::AssetRef<engine::AnimationReference>("Logo/Animations/KnightRun")};
        s.randomPlaySound = rps;
        s.delay = 0.32f;
        s.whenIsPlaying = true;
        s.probabilityOfSkipping = probability;
        m->sounds.push_back(s);
        holder->SetActive(true);
        return m;
    }
    // With this step a loop of 0.5 s takes ten frames. The sixth frame stands at 0.30 s and the
    // seventh at 0.35 s, so the seventh is the first at or past 0.32 s.
    static constexpr float kDt = 0.05f;
    engine::SkeletonAnimation* skel = nullptr;
    SkeletonAnimator* animator = nullptr;
    engine::AnimationReference* run = nullptr;
    RandomPlaySound* rps = nullptr;
};

TEST_F(CreatureSoundTest, ProbabilityOfSkippingZeroAlwaysPlaysAndOneNeverPlays) {
    for (float probability : {0.0f, 1.0f}) {
        SCOPED_TRACE(probability);
        auto* m = Manager(probability);
        Step(kDt);
        heard().Clear();
        animator->PlayAnimation(run, true, true, 0);
        Steps(100, kDt);  // ten loops of the run
        // The 2 s tone is still sounding when the next step falls due 0.5 s later, so ten counted
        // plays mean that the sound is started again over a playing source.
        EXPECT_EQ(heard().Count("step"), probability == 0 ? 10 : 0);
        engine::Object::Destroy(m->gameObject());
        // The step after Destroy lets the old manager go before the next one is made on the same
        // animator, so that only one probability is in force in each pass.
        Step(kDt);
    }
}

TEST_F(CreatureSoundTest, ACutOffAnimationStopsItsSound) {
    Manager(0);
    Step(kDt);
    animator->PlayAnimation(run, true, true, 0);
    // Nine frames reach 0.45 s, past the sound's time of 0.32 s but before the loop ends at 0.5 s.
    Steps(9, kDt);
    ASSERT_TRUE(as->isPlaying());
    animator->PlayAnimation(run, true, true, 0);  // the same animation again: the old one is cut off
    // No frame runs between the second play and this check, so the sound is stopped within the
    // PlayAnimation call itself.
    EXPECT_FALSE(as->isPlaying());
    EXPECT_TRUE(Logged("Creature  set same animation ref: runAway"));
}

// ---------------------------------------------------------------- player-supplied sounds
TEST_F(SoundTest, UserSoundsComeOnlyFromTheUserSoundsFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    // Whatever an earlier run with the same id left behind is removed next.
    const fs::path dir = fs::temp_directory_path() / ("lornfield-usersounds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "UserSounds" / "deep");
    fs::copy_file(std::string(LORNFIELD_CONTENT_DIR) + "/audio/coin.wav", dir / "UserSounds" / "jingle_1.wav");
    fs::copy_file(std::string(LORNFIELD_CONTENT_DIR) + "/audio/hit.wav", dir / "UserSounds" / "deep" / "hidden.wav");
    // This file lies beside the UserSounds folder and is the target of the name "../secret" below.
    // It really exists, so a null result there is not just a missing file.
    fs::copy_file(std::string(LORNFIELD_CONTENT_DIR) + "/audio/hit.wav", dir / "secret.wav");
    {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before anything reads it.
        std::ofstream(dir / "UserSounds" / "broken.wav") << "not a wav";
    }
    ASSERT_TRUE(engine::Prefs::Open(dir.string()));

    // The request does not need the full file name: "jingle" finds jingle_1.wav, and the clip
    // carries the file's name with its extension.
    engine::AudioClipRef clip = PlaySound::GetAudioClip("jingle");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "jingle_1.wav");
    EXPECT_GT(clip->sampleCount(), 0);
    EXPECT_TRUE(Logged(dir.string()));

    EXPECT_EQ(PlaySound::GetAudioClip("hidden"), nullptr) << "sub-folders are not read";
    EXPECT_EQ(PlaySound::GetAudioClip("deep"), nullptr) << "a folder is not a sound";
    // The names cover a way up, a way down, the bare parent folder and a backslash. They are
    // refused as names, which the log shows, and not merely not found.
    for (const char* bad : {"../secret", "deep/hidden", "..", "a\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PlaySound::GetAudioClip(bad), nullptr);
        EXPECT_TRUE(Logged("User sound name refused"));
    }
    EXPECT_EQ(PlaySound::GetAudioClip("broken"), nullptr);
    EXPECT_TRUE(Logged("is not a readable WAV"));
    // The store is closed before its folder is deleted.
    engine::Prefs::Close();
    fs::remove_all(dir);
}

}  // namespace
