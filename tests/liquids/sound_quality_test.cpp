// Liquid sounds (loudness by particles, rock rumble, vapour hiss, oil fire, the sound switch), the
// graphics quality tuner (first run, the frame-rate watch, presets, resolution) and the developer keys.
#include <cmath>

#include "core/audio/PlaySound.h"
#include "core/audio/RandomPlaySound.h"
#include "core/device/SettingsController.h"
#include "core/flow/OptimizationController.h"
#include "engine/application.h"
#include "engine/audio/audio_source.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_renderer.h"
#include "engine/input.h"
#include "engine/kernel/time.h"
#include "engine/prefs.h"
#include "engine/render/renderer.h"
#include "engine/widgets/screen.h"
#include "liquids/LiquidAudioManager.h"
#include "liquids/LiquidVisuals.h"
#include "liquids/Optimaizor.h"
#include "liquids/QualitySettings.h"
#include "liquids_fixture.h"

using namespace engine;
using namespace liquids_test;

namespace {

// Drives the liquid sound manager, the quality tuner and the developer keys with hand-made input,
// then reads their public fields. The sound tests build a manager on an inactive object, switch it
// on, run a frame and fire static events at it. The tuner tests skip the clock where they can and
// feed frame rates straight in, so a sample count decides when a preset changes. Much of what they
// touch is shared by the whole process, such as the sound switch, preferences, time scale,
// developer mode and renderer, so a test that changes one of the last three sets it again before
// it ends.
class SoundTest : public LiquidsTest {
protected:
    // The object stays inactive until each clip, both sources and the mute flag are set, so
    // activation finds a finished setup. Oil is deliberately given no clips here, which the
    // loudness test relies on.
    LiquidAudioManager* Manager(bool mute = false) {
        GameObject* g = GameObject::Create("Sounds");
        g->SetActive(false);
        auto* m = g->AddComponent<LiquidAudioManager>();
        m->mute = mute;
        AudioClipRef loop = AudioClip::Create("loop", std::vector<float>(22050, 0.1f));
        m->waterAudioClips = {loop};
        m->lavaAudioClips = {loop};
        m->RockLoop = AudioClip::Create("rumble", std::vector<float>(22050, 0.1f));
        // The ending has 2205 samples against 22050 for the rumble, a tenth of the length, so it
        // can run out within a short test.
        m->RockEnding = AudioClip::Create("end", std::vector<float>(2205, 0.1f));
        m->RockAS = g->AddComponent<AudioSource>();
        m->VaporAS = g->AddComponent<AudioSource>();
        m->VaporAS->SetClip(AudioClip::Create("hiss", std::vector<float>(22050, 0.1f)));
        m->VaporAS->SetLoop(true);
        g->SetActive(true);
        return m;
    }
};

TEST_F(SoundTest, EmitterLoudnessFollowsItsParticles) {
    Place("Water", {0, 0}, 3);
    FluidInteraction* hub = Rig();
    LiquidAudioManager* m = Manager();
    Frames(1);
    ASSERT_EQ(m->emitters.size(), 1u);
    FluidEmitter* water = hub->Water[0].get();
    const int capacity = water->slotCount();
    // The count arrives through the static event, so the manager must already be listening. Half
    // the capacity gives volume 0.1, and a count of 0 gives silence while the looping source keeps
    // playing, ready for the next rise.
    FluidInteraction::changeEmitterCount.Invoke(water, capacity / 2);
    EXPECT_FLOAT_EQ(m->emitters[0].source->volume, 0.1f);
    FluidInteraction::changeEmitterCount.Invoke(water, 0);
    EXPECT_FLOAT_EQ(m->emitters[0].source->volume, 0);
    EXPECT_TRUE(m->emitters[0].source->isPlaying());
    EXPECT_TRUE(m->emitters[0].source->loop);
    // A kind without clips gets no sound; a count for an unknown emitter changes nothing.
    GameObject* oil = GameObject::Create("Oil");
    auto* e = oil->AddComponent<FluidEmitter>();
    // The manager has no oil clips, so the list stays at the one water entry, and the count of 3
    // that follows finds no entry for this emitter.
    m->addOilEmitter(e, 5);
    EXPECT_EQ(m->emitters.size(), 1u);
    m->changeEmitterCount(e, 3);
    // An emitter of no particles stays silent, never NaN.
    m->AddEmitter(e, m->waterAudioClips);
    m->changeEmitterCount(e, 0);
    EXPECT_FLOAT_EQ(m->emitters[1].source->volume, 0);
    // EXPECT_FLOAT_EQ already fails on NaN, since NaN compares equal to nothing. This check names
    // the cause: a share computed as 0 / 0.
    EXPECT_FALSE(std::isnan(m->emitters[1].source->volume));
}

TEST_F(SoundTest, RockRumbleLoopsThenEndsOnce) {
    LiquidAudioManager* m = Manager();
    Frames(1);
    // The accumulator is read before another frame runs, so the event handler itself must add the
    // bumps up. The source only has to be playing after the next frame.
    for (int i = 0; i < 10; ++i) Rock::RockBumpEvent.Invoke(1);
    EXPECT_FLOAT_EQ(m->rockAcum, 1.0f);
    Frames(1);
    EXPECT_TRUE(m->RockAS->isPlaying());
    EXPECT_TRUE(m->RockAS->loop);
    EXPECT_EQ(m->RockAS->clip, m->RockLoop);
    EXPECT_FLOAT_EQ(m->RockAS->volume, 0.25f);
    int endings = 0;
    for (int i = 0; i < 60; ++i) {
        // Comparing the clip before and after each frame counts changes to the ending, not frames
        // spent on it. A second rumble followed by a second ending would give 2.
        const bool wasEnding = m->RockAS->clip == m->RockEnding;
        Frames(1);
        if (!wasEnding && m->RockAS->clip == m->RockEnding) ++endings;
    }
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(m->RockAS->loop);
}

TEST_F(SoundTest, HissHoldsAtHalfAndFadesAway) {
    LiquidAudioManager* m = Manager();
    Frames(1);
    // Fifty events in a row would push an uncapped volume past the limit. The check of exactly 0.5
    // shows that further events hold the hiss and do not add to it.
    for (int i = 0; i < 50; ++i) Vapor::VaporPlayEvent.Invoke();
    EXPECT_FLOAT_EQ(m->VaporAS->volume, 0.5f);
    EXPECT_TRUE(m->VaporAS->isPlaying());
    Steps(126, 0.02f);  // 2.52 s
    // A volume of 0 alone is not enough: the source must also be stopped, or a silent loop would
    // go on playing.
    EXPECT_FALSE(m->VaporAS->isPlaying());
    EXPECT_FLOAT_EQ(m->VaporAS->volume, 0);
}

TEST_F(SoundTest, TwoOilFiresGiveOneSoundAfterTheSecond) {
    LiquidAudioManager* m = Manager();
    GameObject* fire = GameObject::Create("Oil fire");
    auto* random = fire->AddComponent<RandomPlaySound>();
    random->DontFirstPlay = true;  // the first play only clears the flag: it tells when a play came
    m->oilFireRandomPlay = random;
    Frames(1);
    FluidInteraction::oilFire.Invoke();
    // The first fire is 0.5 s old when the second comes. The flag still holds 1.0 s after the
    // second and is cleared by 1.12 s, so the second call restarts the wait. Counted from the
    // first fire, the sound would have come between 1.0 and 1.12 s, before the first check at 1.5
    // s.
    Steps(25, 0.02f);
    FluidInteraction::oilFire.Invoke();
    Steps(50, 0.02f);  // 1.0 s after the second: the first's sound would have come already
    EXPECT_TRUE(random->DontFirstPlay);
    Steps(6, 0.02f);
    EXPECT_FALSE(random->DontFirstPlay);
}

TEST_F(SoundTest, SoundSwitchMutesEverythingAndMuteListensToNothing) {
    Place("Lava", {0, 0});
    Rig();
    LiquidAudioManager* m = Manager();
    Frames(1);
    // No frame runs between the switch and the checks, so the change must reach the emitter
    // sources and both fixed sources at once.
    SettingsController::SetSoundsOn(false);
    EXPECT_TRUE(m->emitters[0].source->mute);
    EXPECT_TRUE(m->RockAS->mute);
    EXPECT_TRUE(m->VaporAS->mute);
    SettingsController::SetSoundsOn(true);
    EXPECT_FALSE(m->emitters[0].source->mute);
    EXPECT_FALSE(m->VaporAS->mute);

    // The mute flag is set before activation. Although the lava is in the level, this manager
    // collects no emitter, and a bump of 10 leaves its accumulator at 0.
    LiquidAudioManager* silent = Manager(true);
    Frames(1);
    EXPECT_TRUE(silent->emitters.empty());
    Rock::RockBumpEvent.Invoke(10);
    EXPECT_FLOAT_EQ(silent->rockAcum, 0);
}

// ---------------------------------------------------------------- the quality tuner

class TunerTest : public LiquidsTest {
protected:
    // Calls IniOptimizer directly, so a preset is chosen before any frame has run.
    Optimzation::Optimaizor* Tuner() {
        GameObject* g = GameObject::Create("Optimiazor");
        auto* t = g->AddComponent<Optimzation::Optimaizor>();
        t->IniOptimizer();
        return t;
    }
    // Feeds the same frame rate n times. No time passes, which lets the tests hit the exact sample
    // at which a preset changes.
    void Samples(Optimzation::Optimaizor* t, int n, float fps) {
        for (int i = 0; i < n; ++i) t->Sample(fps);
    }
};

TEST_F(TunerTest, FirstRunAppliesPresetTwoAndStoresTheScreen) {
    Optimzation::Optimaizor* t = Tuner();
    ASSERT_EQ(t->androidQualitySettings.size(), 5u);
    EXPECT_EQ(t->CurrentSetting(), 2);
    EXPECT_EQ(Prefs::GetInt("AndroidQuality", -1), 2);
    EXPECT_TRUE(Logged("OPTI CHANGED"));
    EXPECT_TRUE(Logged("-OPT-  Change Quality Settings to : 2"));
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("MaxResol", 0), Screen::width());
    EXPECT_EQ(Prefs::GetInt("MaxResolHeight", 0), Screen::height());
    // A stored index beyond the list is clamped to the cheapest preset.
    Prefs::SetInt("AndroidQuality", 9);
    // The second call reads the stored 9 again. With five presets the last valid index is 4.
    t->IniOptimizer();
    EXPECT_EQ(t->CurrentSetting(), 4);
}

TEST_F(TunerTest, SlowPlayStepsDownFastPlayStepsUpOncePerIndex) {
    GameObject* level = GameObject::Create("Render Set-up");
    auto* oc = level->AddComponent<OptimizationController>();
    Optimzation::Optimaizor* t = Tuner();
    // Fifty slow samples are one short of a change, and the 51st lowers the quality from preset 2
    // to 3. A higher index means a cheaper preset.
    Samples(t, 50, 10);
    EXPECT_EQ(t->CurrentSetting(), 2);
    t->Sample(10);  // the 51st
    EXPECT_EQ(t->CurrentSetting(), 3);
    EXPECT_EQ(oc->qualitySettingsIndex, std::vector<int>{3});
    Samples(t, 102, 10);
    EXPECT_EQ(t->CurrentSetting(), 4);
    Samples(t, 51, 10);
    EXPECT_EQ(t->CurrentSetting(), 4);  // the cheapest stays

    // The controller's list remembers the presets the watch has chosen in this level. It is
    // emptied so that the raises below start fresh. The direct move to 2 is not recorded, as the
    // later {1, 0} shows.
    oc->qualitySettingsIndex.clear();
    t->SetCurrentSetting(2);
    Samples(t, 151, 40);
    EXPECT_EQ(t->CurrentSetting(), 1);
    Samples(t, 151, 40);
    EXPECT_EQ(t->CurrentSetting(), 0);
    EXPECT_EQ(oc->qualitySettingsIndex, (std::vector<int>{1, 0}));
    Samples(t, 151, 40);
    EXPECT_EQ(t->CurrentSetting(), 0);  // at the best: the raise does nothing
    // The drop to 1 goes through although 1 is already in the list, so the list holds back raises
    // but not drops.
    Samples(t, 51, 10);
    EXPECT_EQ(t->CurrentSetting(), 1);
    Samples(t, 300, 40);
    EXPECT_EQ(t->CurrentSetting(), 1);  // 0 was left in this level
    // Between 25 and 30 nothing counts.
    Samples(t, 400, 27);
    EXPECT_EQ(t->CurrentSetting(), 1);
}

TEST_F(TunerTest, FastPlayAtPresetThreeNeverRisesAndOneSlowSampleDropsNothing) {
    GameObject::Create("Render Set-up")->AddComponent<OptimizationController>();
    Optimzation::Optimaizor* t = Tuner();
    t->SetCurrentSetting(3);
    Samples(t, 600, 60);
    EXPECT_EQ(t->CurrentSetting(), 3);
    // One slow sample after 600 fast ones changes nothing. The 50 that follow make 51 slow
    // samples, and the preset drops to 4.
    t->Sample(10);
    EXPECT_EQ(t->CurrentSetting(), 3);
    Samples(t, 50, 10);
    EXPECT_EQ(t->CurrentSetting(), 4);
    // Without an OptimizationController fast play never raises.
}

TEST_F(TunerTest, MinusOneAtTheBestDoesNothingElsewhereItChoosesZero) {
    Optimzation::Optimaizor* t = Tuner();
    t->SetCurrentSetting(0);
    // Capturing starts after the move to 0, so the count covers just the -1 call.
    Log::StartCapture();
    t->SetCurrentSetting(-1);
    EXPECT_EQ(Count("OPTI CHANGED"), 0);
    EXPECT_EQ(t->CurrentSetting(), 0);
    t->SetCurrentSetting(2);
    t->SetCurrentSetting(-1);
    EXPECT_EQ(t->CurrentSetting(), 0);
    // Without an OptimizationController fast play never raises.
    t->SetCurrentSetting(2);
    // The same fast play that raises a preset within 151 samples when a controller exists leaves
    // it at 2 here.
    Samples(t, 400, 60);
    EXPECT_EQ(t->CurrentSetting(), 2);
}

TEST_F(TunerTest, HalfScreenPresetRendersSmallerAndReadsTheCurvesThere) {
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.Init(true, 1080, 2340));
    GameObject* fluid = GameObject::Create("Fluid");
    auto* fr = fluid->AddComponent<FluidRenderer>();
    GameObject* e = GameObject::Create("Particles");
    auto* pr = e->AddComponent<FluidParticleRenderer>();
    GameObject* g = GameObject::Create("Optimiazor");
    auto* t = g->AddComponent<Optimzation::Optimaizor>();
    QualitySettings half;
    half.ScreenSizeMult = 0.5f;
    // Both curves run over screen height. At the reduced height of 1170 they give 0.5 and 1.0,
    // while the full 2340 would give 1 and 2, so the checks tell which height was used.
    half.thicknessCutoff = AnimationCurve::Linear(0, 0, 2340, 1);
    half.radiusScale = AnimationCurve::Linear(0, 0, 2340, 2);
    half.foamS = 0;
    // The list holds one preset, so the first-run choice of 2 has to end at index 0.
    t->androidQualitySettings = {&half};
    t->IniOptimizer();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 1170);
    EXPECT_FLOAT_EQ(fr->thicknessCutoff, 0.5f);
    EXPECT_FLOAT_EQ(pr->radiusScale, 1.0f);
    EXPECT_EQ(fr->foam, 0);
    // Presets do not compound: the start size stays the reference.
    t->SetCurrentSetting(0);
    EXPECT_EQ(Screen::width(), 540);
    r.Shutdown();
    // The renderer is a single shared object, so its frame size is set again after shutdown and
    // not left at this test's value.
    Renderer::Get().SetFrameSize(540, 960);
}

TEST_F(TunerTest, NoPresetsChooseZeroAndTouchNoRenderer) {
    TempContent();
    GameObject* fluid = GameObject::Create("Fluid");
    auto* fr = fluid->AddComponent<FluidRenderer>();
    // An odd marker value: if it survives, no preset has been written to the renderer.
    fr->thicknessCutoff = 0.123f;
    Optimzation::Optimaizor* t = Tuner();
    EXPECT_TRUE(t->androidQualitySettings.empty());
    EXPECT_EQ(t->CurrentSetting(), 0);
    EXPECT_FLOAT_EQ(fr->thicknessCutoff, 0.123f);
    EXPECT_TRUE(Logged("no quality presets"));
}

TEST_F(TunerTest, WatchMeasuresOnUnscaledTime) {
    Optimzation::Optimaizor* t = Tuner();
    t->curLevelIsGameplay = true;
    Frames(1);
    // Set again after the first frame, so the watch is on for the measured steps even if starting
    // up changed the flag.
    t->curLevelIsGameplay = true;
    // Forty steps of 1/60 s must read as 60 at either scale. Measured on scaled time, 7 would give
    // about 8.6 and 0.7 about 86.
    for (float scale : {7.0f, 0.7f}) {
        Time::timeScale = scale;
        Steps(40, 1.0f / 60.0f);
        EXPECT_NEAR(t->fpsCount, 60, 0.5f) << scale;
    }
    Time::timeScale = 1;
    // A false reading of 8.6 would count as slow play and could lower the preset, so it must still
    // be 2.
    EXPECT_EQ(t->CurrentSetting(), 2);
}

// Gives a key one frame down and one frame up. BeginFrame follows each frame so that the press is
// seen once and does not carry over into the next.
void Press(KeyCode k) {
    Input::InjectKeyDown(k);
    World::Frame(kStep, kStep);
    Input::BeginFrame();
    Input::InjectKeyUp(k);
    World::Frame(kStep, kStep);
    Input::BeginFrame();
}

TEST_F(TunerTest, SpheresKeysWorkOnlyInDeveloperRuns) {
    Place("Water", {0, 0});
    Rig();
    FluidParticleRenderer* pr = World::FindObjectOfType<FluidParticleRenderer>();
    ASSERT_NE(pr, nullptr);
    SpheresColor* spheres = pr->gameObject()->AddComponent<SpheresColor>();
    Optimzation::Optimaizor* t = World::FindObjectOfType<Optimzation::Optimaizor>();
    // The tuner is not made here and is not used further down. The check makes sure that the level
    // set up by Rig() has one.
    ASSERT_NE(t, nullptr);
    Frames(1);
    Press(KeyCode::F7);
    EXPECT_FALSE(spheres->spheres());
    Application::SetDevMode(true);
    Press(KeyCode::F7);
    EXPECT_TRUE(spheres->spheres());
    EXPECT_TRUE(pr->drawAsSpheres);
    Frames(1);
    Press(KeyCode::F8);
    EXPECT_FALSE(spheres->spheres());
    EXPECT_FALSE(pr->drawAsSpheres);
    // Only EXPECT checks stand between the two SetDevMode calls, so a failed one cannot skip this
    // reset.
    Application::SetDevMode(false);
}

}  // namespace
