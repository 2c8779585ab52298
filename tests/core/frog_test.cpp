// The hint frog's idle cycle, skeleton sound events and the game's animator layer they stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "core/economy/FrogAnimator.h"
#include "core/economy/FrogHint.h"
#include "core/audio/PlaySound.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine_test.h"

using engine::AnimationReference;
using engine::AssetRef;

namespace {

// These are asset paths. The tests compare the names inside the skeleton instead: "idle", "idle2"
// for the rare idle, "jump" and "salto".
const char* kIdle = "Logo/Animations/FrogIdle";
const char* kRare = "Logo/Animations/FrogIdleRare";
const char* kJump = "Logo/Animations/FrogJump";
const char* kSalto = "Logo/Animations/FrogSalto";

// Tests compare these pointers with those held by the animator, which relies on the same path
// giving the same object each time.
AnimationReference* Ref(const char* path) { return engine::Resources::Load<AnimationReference>(path); }

class FrogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
    }
    // A frog object, inactive until `Wake`, with its skeleton and a voice.
    FrogAnimator* MakeFrog(std::vector<const char*> idleAnims) {
        frogGo = engine::GameObject::Create("Frog");
        // The frog stays inactive so that a test can still change its fields. Its idle cycle must
        // not start on half-filled ones.
        frogGo->SetActive(false);
        auto* skel = frogGo->AddComponent<engine::SkeletonAnimation>();
        skel->skeletonDataAsset = AssetRef<engine::SkeletonData>("Logo/Frog");
        // The skeleton is built from the asset named on the line before, so this call has to
        // follow it.
        skel->Initialize();
        auto* src = frogGo->AddComponent<engine::AudioSource>();
        auto* ps = frogGo->AddComponent<PlaySound>();
        ps->AS = src;
        ps->AddSound().AC = engine::AudioClip::Load("audio/frog_croak");
        auto* voice = frogGo->AddComponent<RandomPlaySound>();
        voice->playSound = ps;
        voice->MaxIndex = 0;
        FrogAnimator* f = frogGo->AddComponent<FrogAnimator>();
        f->skeletonAnimation = skel;
        f->mainIdle = AssetRef<AnimationReference>(kIdle);
        f->jump = AssetRef<AnimationReference>(kJump);
        f->salto = AssetRef<AnimationReference>(kSalto);
        for (const char* a : idleAnims) f->idleAnims.emplace_back(a);
        f->sound = voice;
        f->Awake();  // its creation step ran before the fields were set
        return f;
    }
    // Pause times and extra components have to be set before this call, because the first pause is
    // drawn from what is there when the frog becomes active.
    void Wake() { frogGo->SetActive(true); }
    // Without a playing entry the result is an empty text, so a comparison simply fails and no
    // null pointer is followed.
    static std::string Current(SkeletonAnimator* a) {
        engine::TrackEntry* e = a->GetEntry();
        return e ? e->AnimationName() : std::string();
    }
    engine::GameObject* frogGo = nullptr;
};

TEST_F(FrogTest, TheFirstVariationStartsBetweenFortyAndSixtySeconds) {
    const float dt = 0.1f;
    std::vector<double> starts;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Each seed gets a fresh world. The start times are compared directly with 40 and 60,
        // which needs a clock that begins again for each frog.
        engine::World::Reset();
        engine::Prefs::OpenInMemory();
        // The generator is seeded before the frog is made and woken, so that its pause is drawn
        // from this seed.
        engine::Random::Global().Seed(seed);
        FrogAnimator* frog = MakeFrog({kRare});
        Wake();
        EXPECT_EQ(Current(frog), "idle");
        // 700 frames of 0.1 s make 70 s, enough for the longest pause of 60 s.
        ASSERT_TRUE(StepUntil([&] { return Current(frog) == "idle2"; }, 700, dt));
        starts.push_back(engine::Time::time);
        // After the variation the idle loop returns and the pause starts again.
        ASSERT_TRUE(StepUntil([&] { return Current(frog) == "idle"; }, 40, dt));
    }
    // The slack of 0.11 s is one frame of 0.1 s and a little for rounding, since a start is
    // noticed only at the end of a frame.
    for (double t : starts) {
        EXPECT_GE(t, 40.0 - 0.11);
        EXPECT_LE(t, 60.0 + 0.11);
    }
    // Six seeds must spread over more than a second; a fixed pause within the limits would pass
    // the loop above but not this.
    EXPECT_GT(*std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()), 1.0)
        << "the pause is drawn anew";
}

TEST_F(FrogTest, AFrogWithoutVariationsLoopsItsIdleForever) {
    FrogAnimator* frog = MakeFrog({});
    Wake();
    // 120 frames of 1 s are twice the longest pause, so a variation would have had time to start.
    for (int i = 0; i < 120; ++i) {
        Step(1.0f);
        ASSERT_EQ(Current(frog), "idle") << i;
    }
    EXPECT_FALSE(frog->waitingSequence.IsRunning());
}

TEST_F(FrogTest, TheVariationIsVoicedAFifthOfASecondIn) {
    FrogAnimator* frog = MakeFrog({kRare});
    // Equal limits fix the pause at 1 s, so the variation comes well within the 100 frames of 0.05
    // s, which are 5 s.
    frog->minTime = frog->maxTime = 1;
    Wake();
    auto& heard = engine::Audio::Get().recorder();
    ASSERT_TRUE(StepUntil([&] { return Current(frog) == "idle2"; }, 100, 0.05f));
    const double started = engine::Time::time;
    ASSERT_TRUE(StepUntil([&] { return heard.Count("frog_croak") > 0; }, 40, 0.05f));
    // The tolerance of 0.1 s is two frames, as both the start and the croak are seen only at a
    // frame's end.
    EXPECT_NEAR(engine::Time::time - started, 0.2, 0.1);
}

TEST_F(FrogTest, JumpAndSaltoReturnToTheIdleLoopAndAnUnsetJumpChangesNothing) {
    FrogAnimator* frog = MakeFrog({kRare});
    Wake();
    Step();
    frog->Salto();
    EXPECT_EQ(Current(frog), "salto");
    ASSERT_TRUE(StepUntil([&] { return Current(frog) == "idle"; }, 120));
    // With the reference emptied Jump leaves the idle entry running; it neither clears the track
    // nor starts something else.
    frog->jump = {};
    frog->Jump();
    EXPECT_EQ(Current(frog), "idle");
}

TEST_F(FrogTest, SkeletonAudioPlaysAtItsTimeIntoEachAnimationAndNotOverAPlayingSource) {
    FrogAnimator* frog = MakeFrog({});
    auto* ps = frogGo->GetComponent<PlaySound>();
    auto* audio = frogGo->AddComponent<SkeletonAudio>();
    audio->animator = frog;
    audio->anims.push_back({AssetRef<AnimationReference>(kJump), frogGo->GetComponent<RandomPlaySound>(), 0.3f});
    Wake();
    auto& heard = engine::Audio::Get().recorder();
    const float dt = 0.05f;
    Step(dt);
    frog->PlayAnimation(Ref(kJump), true, true, 0);  // the jump looped: 0.7 s a loop
    std::vector<double> at;
    // 40 frames cover 2 s. With loops of 0.7 s the sound falls due at about 0.3, 1.0 and 1.7 s,
    // and the next time, 2.4 s, lies outside.
    for (int i = 0; i < 40; ++i) {
        int before = heard.Count("frog_croak");
        Step(dt);
        if (heard.Count("frog_croak") > before) at.push_back(engine::Time::time);
    }
    ASSERT_EQ(at.size(), 3u) << "once per loop of the jump";
    // A loop is 14 frames of 0.05 s. The tolerance allows the sound to come one frame early or
    // late.
    EXPECT_NEAR(at[1] - at[0], 0.7, 0.051);
    EXPECT_TRUE(Logged("Play sound SkeletonAudio on Frog"));

    // A source still playing is not restarted.
    ps->Sounds[0]->AC = engine::AudioClip::Create("long", std::vector<float>(22050 * 5, 0.2f));
    heard.Clear();
    for (int i = 0; i < 40; ++i) Step(dt);
    // The clip lasts 5 s and the window 2 s, so after its first start each later pass finds the
    // source still playing and leaves it alone.
    EXPECT_EQ(heard.Count("long"), 1);
}

TEST_F(FrogTest, FrogHintLogsAndTheUnlockIsStoredOnce) {
    auto* go = engine::GameObject::Create("Hint");
    go->AddComponent<FrogHint>()->HighlightNextHint();
    EXPECT_TRUE(Logged("Frog try to hint"));
    // Adding the component is enough to store the unlock, as no frame is run here. The second one
    // leaves the value at 1, and nothing is left unsaved.
    go->AddComponent<HintFrogUnlock>();
    engine::GameObject::Create("Hint2")->AddComponent<HintFrogUnlock>();
    EXPECT_EQ(engine::Prefs::GetInt("HintFrogUnlock"), 1);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
}

// ---------------------------------------------------------------- the animator layer
class AnimatorLayer : public FrogTest {
protected:
    // Unlike the frog, this object is active from the start. Awake is called by hand because the
    // skeleton is assigned only after the animator has been created.
    SkeletonAnimator* Make() {
        auto* go = engine::GameObject::Create("Animated");
        auto* skel = go->AddComponent<engine::SkeletonAnimation>();
        skel->skeletonDataAsset = AssetRef<engine::SkeletonData>("Logo/Frog");
        skel->Initialize();
        auto* a = go->AddComponent<SkeletonAnimator>();
        a->skeletonAnimation = skel;
        a->Awake();
        return a;
    }
};

TEST_F(AnimatorLayer, ADelayLocksOutOtherPlaysUntilItLapses) {
    SkeletonAnimator* a = Make();
    // The form with a lock time, here 2 s, returns the length of the animation it started, or -1
    // for a null one.
    EXPECT_EQ(a->PlayAnimation(Ref(kIdle), 2.0f, true, false, 0.2f), Ref(kIdle)->Duration());
    EXPECT_FALSE(a->PlayAnimation(Ref(kJump), false, true, 0.1f)) << "force does not lift the lock";
    EXPECT_EQ(Current(a), "idle");
    // The entry still has the mix time of the first play, 0.2, and not the 0.1 of the refused one.
    EXPECT_FLOAT_EQ(a->GetEntry()->mixDuration, 0.2f);
    // 20 frames of 0.1 s are exactly the 2 s of the lock, after which the same request is
    // accepted.
    Steps(20, 0.1f);
    EXPECT_TRUE(a->PlayAnimation(Ref(kJump), false, true, 0.1f));
    EXPECT_EQ(a->PlayAnimation(nullptr, 1.0f, true, false, 0), -1);
    EXPECT_TRUE(Logged("Try play null animation on [Animated]"));
}

TEST_F(AnimatorLayer, AChainPlaysItsLinksThenRunsTheOneShotActions) {
    SkeletonAnimator* a = Make();
    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>(kJump), {}, false});
    chain.chainAnimations.push_back({AssetRef<AnimationReference>(kSalto), {}, false});
    EXPECT_FLOAT_EQ(chain.GetChainDuration(), 0.7f + 0.9f);
    a->PlayAnimationChain(chain, true);
    EXPECT_TRUE(a->IsPlayChain(chain));
    // A running chain holds the animator as a time lock does, so ordinary plays have to wait for
    // its end.
    EXPECT_FALSE(a->IsCanPlayAnimation());
    EXPECT_EQ(Current(a), "jump");
    int done = 0;
    // The action is added while the first link plays, and it is waited for only after the second
    // link has become current.
    a->AddOnAnimationCompleteEvent([&](engine::TrackEntry*) { ++done; });
    ASSERT_TRUE(StepUntil([&] { return Current(a) == "salto"; }, 100));
    EXPECT_TRUE(Logged("Play next chain anim at index: 1 name : salto"));
    ASSERT_TRUE(StepUntil([&] { return done > 0; }, 100));
    EXPECT_TRUE(Logged("Done play chain animation, out of clips"));
    EXPECT_FALSE(a->IsPlayChain(chain));
    // The field still holds the jump of the first link after the chain has ended.
    EXPECT_EQ(a->specialAnimation, Ref(kJump)) << "the completed entry was the second link's";
}

TEST_F(AnimatorLayer, OnlyAForcedChainPassesTheTimeLock) {
    SkeletonAnimator* a = Make();
    // No frame runs in this test, so the lock of 100 s is in force for both chain calls. The first
    // is refused and leaves the idle, the second is forced and gets through, unlike a forced
    // single play.
    a->PlayAnimation(Ref(kIdle), 100.0f, true, false, 0);
    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>(kJump), {}, true});
    a->PlayAnimationChain(chain, false);
    EXPECT_EQ(Current(a), "idle");
    a->PlayAnimationChain(chain, true);
    EXPECT_EQ(Current(a), "jump");
    EXPECT_TRUE(Logged("Animated play special animation: jump"));
}

// A timed action fires once in each pass of the animation through its time: in the first frame whose
// check finds the animation at or past it. A time of 0 counts as 0.1 s.
TEST_F(AnimatorLayer, AnEventFiresOncePerPassAtTheFirstFrameAtOrPastItsTime) {
    SkeletonAnimator* a = Make();
    std::vector<float> firedAt;
    // The action is tied to the animation and may be registered before it plays. The recorded
    // track time starts again with each loop, so each pass gives a value near 0.5 and not 0.5, 1.7
    // and 2.9.
    a->CreateAnimationEventAtTime(0.5f, Ref(kIdle), [&] { firedAt.push_back(a->trackTime); });
    std::vector<float> zeroAt;
    a->CreateAnimationEventAtTime(0, Ref(kIdle), [&] { zeroAt.push_back(a->trackTime); });
    a->PlayAnimation(Ref(kIdle), true, true, 0);
    Steps(36, 0.1f);  // three loops of 1.2 s
    ASSERT_EQ(firedAt.size(), 3u);
    for (float t : firedAt) {
        // The lower limit allows for rounding when frames of 0.1 s are added up. The upper one is
        // the next frame, so a late firing fails.
        EXPECT_GE(t, 0.5f - 1e-4f);
        EXPECT_LT(t, 0.6f);
    }
    ASSERT_EQ(zeroAt.size(), 3u) << "a time of 0 counts as 0.1 s";
    for (float t : zeroAt) {
        EXPECT_GE(t, 0.1f - 1e-4f);
        EXPECT_LT(t, 0.2f);
    }
}

}  // namespace
