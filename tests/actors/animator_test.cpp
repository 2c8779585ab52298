// The skeleton animator (timed actions once per pass, plays, chains, bone attachment, wired
// operations) and the creature animation set (motion choice, flip, scale and fade sequences), on
// the skeleton warrior's skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/MovableCreature.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "engine_test.h"

using engine::AnimationReference;
using engine::AssetRef;
using engine::Vec3;

namespace {

AnimationReference* Ref(const std::string& name) {
    return engine::Resources::Load<AnimationReference>("Animations/Enemy/" + name);
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    // Builds a skeleton object with an animator of type A and leaves it in go and skel, so a
    // second call replaces what those two point at. The skeleton is initialised before the
    // animator gets it.
    template <class A = SkeletonAnimator>
    A* Make(const std::string& name = "Bones") {
        go = engine::GameObject::Create(name);
        skel = go->AddComponent<engine::SkeletonAnimation>();
        skel->skeletonDataAsset.SetPath("Skeletons/Enemy");
        skel->Initialize();
        A* a = go->AddComponent<A>();
        a->skeletonAnimation = skel;
        // The creature set also needs its own references. idleCombat stays empty here, which the
        // table test depends on to see it take idle.
        if constexpr (std::is_same_v<A, CreatureSkeletonAnimator>) {
            for (auto [field, anim] : std::map<AssetRef<AnimationReference>*, std::string>{
                     {&a->idle, "idle"}, {&a->run, "run"}, {&a->fall, "fall"}, {&a->die, "die"}, {&a->attack, "attack"}})
                field->SetPath("Animations/Enemy/" + anim);
        }
        a->Awake();  // its creation step ran before the fields were set
        return a;
    }
    static std::string Current(SkeletonAnimator* a) {
        engine::TrackEntry* e = a->GetEntry();
        return e ? e->AnimationName() : std::string();
    }
    engine::GameObject* go = nullptr;
    engine::SkeletonAnimation* skel = nullptr;
};

// ---------------------------------------------------------------- timed actions
TEST_F(AnimatorTest, AnActionFiresExactlyOncePerLoopAtEveryFrameStep) {
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(dt);
        engine::World::Reset();
        SkeletonAnimator* a = Make();
        int fired = 0;
        a->CreateAnimationEventAtTime(0.25f, Ref("run"), [&] { ++fired; });
        a->PlayAnimation(Ref("run"), true, true, 0);  // 0.5 s loops
        // 10.1 s of 0.5 s loops is 20 whole loops and 0.1 s of the next, which stops short of that
        // loop's action at 0.25 s, so 20 is exact. Rounding keeps the float division from losing a
        // frame.
        const int frames = static_cast<int>(std::lround(10.1 / dt));
        Steps(frames, dt);
        EXPECT_EQ(fired, 20) << "twenty loops, twenty actions";

        // A frame that jumps 0.3 s over the action's time: it fires once in that loop, not twice, not never.
        StepUntil([&] { return std::fmod(a->GetEntry()->trackTime, 0.5f) > 0.05f && std::fmod(a->GetEntry()->trackTime, 0.5f) < 0.1f; },
                  100, dt);
        int before = fired;
        // The track is between 0.05 and 0.1 s into a loop, so the jump ends between 0.35 and 0.4
        // s: past the action at 0.25 s but still in the same loop.
        Step(0.3f);
        Step(dt);  // the check of the frame after the jump sees it
        EXPECT_EQ(fired, before + 1);
        StepUntil([&] { return std::fmod(a->GetEntry()->trackTime, 0.5f) > 0.45f; }, 100, dt);
        EXPECT_EQ(fired, before + 1) << "the rest of that loop";
    }
}

TEST_F(AnimatorTest, ActionsAtZeroCountAsATenthAndTwiceRegisteredFireTwice) {
    SkeletonAnimator* a = Make();
    std::vector<float> zeroAt;
    int twice = 0;
    a->CreateAnimationEventAtTime(0, Ref("idle"), [&] { zeroAt.push_back(a->trackTime); });
    a->CreateAnimationEventAtTime(0.6f, Ref("idle"), [&] { ++twice; });
    a->CreateAnimationEventAtTime(0.6f, Ref("idle"), [&] { ++twice; });
    a->CreateAnimationEventAtTime(0.6f, nullptr, [&] { ADD_FAILURE() << "no reference, no action"; });
    a->PlayAnimation(Ref("idle"), true, true, 0);  // 1.2 s
    // Sixty steps are one pass of idle, so each registration fires once. The two at 0.6 s give a
    // count of 2 because equal registrations are kept apart, not merged.
    Steps(60, 0.02f);
    ASSERT_EQ(zeroAt.size(), 1u);
    EXPECT_GE(zeroAt[0], 0.1f - 1e-4f);
    EXPECT_LT(zeroAt[0], 0.12f + 1e-4f);
    EXPECT_EQ(twice, 2);
    // A new play of the same animation starts from before 0 again.
    a->PlayAnimation(Ref("idle"), true, true, 0);
    Steps(10, 0.02f);
    EXPECT_EQ(zeroAt.size(), 2u);
}

// ---------------------------------------------------------------- plays and chains
TEST_F(AnimatorTest, PlayingTheCurrentAnimationAgainCutsItOffAndRestartsIt) {
    SkeletonAnimator* a = Make();
    std::vector<std::string> skipped;
    a->onAnimationSkip.Add([&](engine::Animation* cut) { skipped.push_back(cut ? cut->name : "null"); });
    ASSERT_TRUE(a->PlayAnimation(Ref("run"), true, true, 0));
    Steps(10, 0.02f);
    engine::TrackEntry* first = a->GetEntry();
    ASSERT_TRUE(a->PlayAnimation(Ref("run"), true, true, 0.3f));
    // The skip event carries the animation that was cut off. The first play had nothing to cut, so
    // the list holds one name.
    EXPECT_EQ(skipped, std::vector<std::string>{"run"});
    EXPECT_TRUE(Logged("Bones  set same animation ref: run"));
    // A restart makes a new entry even for the same animation, so a pointer to an entry taken
    // before a play no longer stands for the current one.
    EXPECT_NE(a->GetEntry(), first);
    EXPECT_FLOAT_EQ(a->GetEntry()->trackTime, 0.0f);
    EXPECT_FLOAT_EQ(a->GetEntry()->mixDuration, 0.3f);
}

TEST_F(AnimatorTest, ASpecialAnimationBlocksOtherPlaysOnlyWhileAChainRuns) {
    SkeletonAnimator* a = Make();
    ASSERT_TRUE(a->PlayAnimation(Ref("attack"), false, false, 0.1f));
    EXPECT_TRUE(a->PlayAnimation(Ref("happy"), false, false, 0.1f)) << "no chain: another play goes on";
    a = Make("Chained");  // a chain started with no basic play pending
    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/weaponOn"), {}, false});
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/attack"), {}, false});
    a->PlayAnimationChain(chain, true);
    // The same kind of unforced play that went through without a chain is refused while weaponOn
    // runs as a link.
    EXPECT_FALSE(a->PlayAnimation(Ref("idle"), false, false, 0.1f));
    EXPECT_TRUE(Logged("Chained skip animation idle curSpecial:[weaponOn] isplayChain?[True]"));
    EXPECT_EQ(Current(a), "weaponOn");
    // The chain plays its links, ends, and its handler's next run meets no chain.
    ASSERT_TRUE(StepUntil([&] { return Logged("Done play chain animation, out of clips"); }, 200, 0.02f));
    EXPECT_TRUE(Logged("Play next chain anim at index: 1 name : attack"));
    EXPECT_EQ(a->specialAnimation, Ref("weaponOn")) << "the completed entry was the second link's";
    // Looped idle gives the handler a completed pass to run on. The chain is over by then, so it
    // logs the fact and starts no link.
    a->PlayAnimation(Ref("idle"), true, true, 0);
    ASSERT_TRUE(StepUntil([&] { return Logged("On chain playing done on null chain"); }, 200, 0.02f));
}

// A component of another object that owns the chain the animator plays.
struct ChainOwner : engine::Component {
    AnimationReferenceChain chain;
};

TEST_F(AnimatorTest, AChainWhoseOwnerIsDestroyedWhilePlayingIsDroppedNotRead) {
    SkeletonAnimator* a = Make();
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    ChainOwner* owner = holder->AddComponent<ChainOwner>();
    for (const char* link : {"weaponOn", "attack", "happy"})
        owner->chain.chainAnimations.push_back({AssetRef<AnimationReference>(std::string("Animations/Enemy/") + link), {}, false});
    // The third argument names the component that stores the chain. The animator needs it to
    // notice that the chain is gone, since the chain lives in that component's memory.
    a->PlayAnimationChain(owner->chain, true, owner);
    EXPECT_TRUE(a->IsPlayChain(owner->chain));
    EXPECT_FALSE(a->IsCanPlayAnimation());
    // From here on the test must not touch owner or its chain either, so the later checks go by
    // the log and by IsCanPlayAnimation.
    engine::Object::DestroyImmediate(holder);  // the chain's storage is gone with its owner
    EXPECT_TRUE(a->IsCanPlayAnimation()) << "a chain that is gone holds nothing";
    // The first link ends: its handler meets no chain and lets go of the track.
    ASSERT_TRUE(StepUntil([&] { return Logged("On chain playing done on null chain"); }, 200, 0.02f));
    EXPECT_FALSE(Logged("Play next chain anim at index: 1"));
    EXPECT_TRUE(a->PlayAnimation(Ref("idle"), true, true, 0));
}

TEST_F(AnimatorTest, TheFiveArgumentPlayLocksEvenWhenRefusedAndOnlyAForcedChainPasses) {
    SkeletonAnimator* a = Make();
    a->t_unlockAnimation = static_cast<float>(engine::Time::time) + 1;  // a lock already on
    EXPECT_FLOAT_EQ(a->PlayAnimation(Ref("happy"), 2.0f, false, true, 0.1f), 1.0f);
    EXPECT_EQ(Current(a), "") << "refused by the lock, forced or not";
    // The refused call still moved the lock, from one second ahead to the two seconds it asked
    // for.
    EXPECT_NEAR(a->t_unlockAnimation, engine::Time::time + 2, 1e-4);
    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/onWin"), {}, false});
    // The lock stops the unforced chain and lets the forced one through. A forced single play gets
    // no such pass, as the refused call above shows.
    a->PlayAnimationChain(chain, false);
    EXPECT_EQ(Current(a), "");
    a->PlayAnimationChain(chain, true);
    EXPECT_EQ(Current(a), "onWin");
}

TEST_F(AnimatorTest, AnEndlessChainKeepsPickingAmongItsRandomIdles) {
    engine::Random::Global().Seed(7);
    SkeletonAnimator* a = Make();
    AnimationReferenceChain chain;
    chain.endless = true;
    // The link's own animation and its three alternatives must all turn up on the track during the
    // run.
    AnimationReferenceConfig last{AssetRef<AnimationReference>("Animations/Enemy/weaponOff"), {}, false};
    for (const char* r : {"idle", "happy", "onWin"}) last.randomAnimations.emplace_back(std::string("Animations/Enemy/") + r);
    chain.chainAnimations.push_back(last);
    a->PlayAnimationChain(chain, true);
    std::map<std::string, int> seen;
    std::string was;
    for (int i = 0; i < 3000; ++i) {
        Step(0.02f);
        std::string now = Current(a);
        // Counts changes of name, so the same pick twice in a row counts once.
        if (now != was) ++seen[now];
        was = now;
    }
    EXPECT_EQ(seen.count("weaponOff"), 1u);
    for (const char* r : {"idle", "happy", "onWin"}) EXPECT_GT(seen[r], 0) << r;
    EXPECT_TRUE(a->IsPlayChain(chain)) << "an endless chain stays in progress";
    EXPECT_TRUE(a->GetEntry()->loop);
}

// The first call fixes the sum at 0.5 + 1.0 = 1.5 s. With happy removed the links add up to 0.5 s,
// yet the answer stays 1.5, so a chain must be complete before its duration is first asked for.
TEST_F(AnimatorTest, ChainDurationSumsItsLinksOnceAndKeepsIt) {
    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/run"), {}, false});    // 0.5 s
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/happy"), {}, false});  // 1.0 s
    EXPECT_FLOAT_EQ(chain.GetChainDuration(), 1.5f);
    chain.chainAnimations.pop_back();
    EXPECT_FLOAT_EQ(chain.GetChainDuration(), 1.5f) << "cached";
    EXPECT_FLOAT_EQ(Ref("attack")->Duration(), 0.8f);
}

// ---------------------------------------------------------------- bones and wiring
TEST_F(AnimatorTest, AnObjectAttachesToASeparatorSlotsBoneFollowingNeitherRotationNorFlip) {
    // Built by hand and not with Make, because here the separator slots have to be named before
    // Initialize runs.
    go = engine::GameObject::Create("Bones");
    skel = go->AddComponent<engine::SkeletonAnimation>();
    skel->skeletonDataAsset.SetPath("Skeletons/Enemy");
    skel->separatorSlotNames = {"skull"};
    skel->Initialize();
    auto* a = go->AddComponent<SkeletonAnimator>();
    a->skeletonAnimation = skel;
    a->Awake();
    // Off the origin, so the checks below can tell a bone position carried into the world from a
    // bare skeleton position.
    go->transform().SetPosition({2, 1, 0});
    engine::GameObject* target = engine::GameObject::Create("Crown");
    target->transform().SetPosition({9, 9, 3});
    a->Slot_AttachObject(&target->transform(), "nothing");
    EXPECT_EQ(target->transform().parent(), nullptr) << "no separator slot of that name";
    // Slot and bone share the name in the data that uses this; here the slot "skull" sits on "head_".
    a->Slot_AttachObject(&target->transform(), "skull");
    engine::GameObject* holder = engine::GameObject::Find("BoneFollower_Crown");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(target->transform().parent(), &holder->transform());
    // The target stood at (9, 9, 3) and keeps none of it: it sits at zero under the holder, and
    // the holder takes the bone's place.
    EXPECT_EQ(target->transform().localPosition(), Vec3{});
    engine::Vec2 head = skel->FindBone("head_")->SkeletonPosition();
    EXPECT_NEAR(holder->transform().position().x, 2 + head.x, 1e-4f);
    EXPECT_NEAR(holder->transform().position().y, 1 + head.y, 1e-4f);
    EXPECT_FLOAT_EQ(holder->transform().position().z, 0.0f);
    auto* f = holder->GetComponent<engine::BoneFollower>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->followBoneRotation);
    EXPECT_FALSE(f->followSkeletonFlip);
    // Through the stored bone name, as level wiring does it.
    engine::GameObject* other = engine::GameObject::Create("Badge");
    nlohmann::json bone = "skull";
    // Calls the method by its name with a JSON argument. This call stores the bone and attaches
    // nothing; the second one finds the object by name and attaches it.
    ASSERT_TRUE(engine::TypeRegistry::Call(a, "Slot_SetBoneToAttach", &bone));
    EXPECT_EQ(a->boneToAttach, "skull");
    nlohmann::json name = "Badge";
    ASSERT_TRUE(engine::TypeRegistry::Call(a, "Slot_AttachBySettedBeforeBone", &name));
    EXPECT_NE(other->transform().parent(), nullptr);
}

TEST_F(AnimatorTest, TheWiredPlayTakesAReferencePath) {
    SkeletonAnimator* a = Make();
    nlohmann::json path = "Animations/Enemy/happy";
    // The string is a resource path that the call turns into a reference. UpdateManual below takes
    // no argument and is called with none.
    ASSERT_TRUE(engine::TypeRegistry::Call(a, "Void_PlayAnimation", &path));
    EXPECT_EQ(Current(a), "happy");
    EXPECT_TRUE(engine::TypeRegistry::Call(a, "UpdateManual"));
}

// ---------------------------------------------------------------- the creature animation set
class AnimationSetTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        a = Make<CreatureSkeletonAnimator>("Warrior");
        mc = engine::GameObject::Create("Mover")->AddComponent<MovableCreature>();
    }
    CreatureSkeletonAnimator* a = nullptr;
    MovableCreature* mc = nullptr;
};

// The motion limit is strict: 0.30 is still idle and 0.31 runs, to either side. In the air fall
// wins over a speed of 0.9, and DEAD wins over both and is the one choice that is not looped.
TEST_F(AnimationSetTest, TargetAnimationTable) {
    using S = CreatureBase::ECreatureState;
    struct Row {
        bool grounded;
        S state;
        float x;
        const char* anim;
        bool loop;
    } rows[] = {
        {true, S::IDLE, 0.31f, "run", true},    {true, S::IDLE, 0.30f, "idle", true},
        {true, S::IDLE, -0.31f, "run", true},   {true, S::COMBAT, 0.30f, "idle", true},  // idleCombat took idle
        {true, S::COMBAT, 0.5f, "run", true},   {false, S::IDLE, 0.9f, "fall", true},
        {false, S::DEAD, 0.9f, "die", false},   {true, S::HAPPY, 0.0f, "idle", true},
    };
    EXPECT_EQ(a->idleCombat.get(), a->idle.get()) << "an empty idleCombat takes idle";
    for (size_t i = 0; i < std::size(rows); ++i) {
        mc->isGrounded = rows[i].grounded;
        mc->creatureState = rows[i].state;
        mc->motionDirrection = {rows[i].x, 0, 0};
        auto [ref, loop] = a->GetTargetAnimation(mc);
        ASSERT_NE(ref, nullptr) << "row " << i;
        EXPECT_EQ(ref->AnimationName(), rows[i].anim) << "row " << i;
        EXPECT_EQ(loop, rows[i].loop) << "row " << i;
    }
    // Once idleCombat has a reference of its own, that one is played in combat; idle stands in
    // just for an empty field.
    a->idleCombat.SetPath("Animations/Enemy/happy");
    mc->isGrounded = true;
    mc->creatureState = S::COMBAT;
    mc->motionDirrection = {};
    EXPECT_EQ(a->GetTargetAnimation(mc).first->AnimationName(), "happy");
}

TEST_F(AnimationSetTest, ASpecialAnimationOrChainStaysUnlessTheCreatureIsToldToWalk) {
    mc->isGrounded = true;
    Step();
    a->UpdateAnimationVelocity(mc, 0);
    EXPECT_EQ(Current(a), "idle");
    EXPECT_TRUE(Logged("2Play motion animation on: Warrior"));
    ASSERT_TRUE(a->PlayAnimation(a->attack.get(), false, true, 0.1f));
    mc->motionDirrection = {0.5f, 0, 0};  // moving a little, but not told to walk sideways
    // Motion of 0.5 alone would choose run, as the table shows. The attack stays because the raw
    // input decides here: up to 0.2 to either side does not count as being told to walk, and 0.21
    // does.
    for (float raw : {0.0f, 0.2f, -0.2f}) {
        mc->motionDirrectionRaw = {raw, 0, 0};
        a->UpdateAnimationVelocity(mc, 0);
        EXPECT_EQ(Current(a), "attack") << raw;
    }
    mc->motionDirrectionRaw = {0.21f, 0, 0};
    a->UpdateAnimationVelocity(mc, 0);
    EXPECT_EQ(Current(a), "run");

    AnimationReferenceChain chain;
    chain.chainAnimations.push_back({AssetRef<AnimationReference>("Animations/Enemy/happy"), {}, false});
    a->PlayAnimationChain(chain, true);
    mc->motionDirrection = {};
    mc->motionDirrectionRaw = {};
    for (int i = 0; i < 20; ++i) {
        Step();
        // A creature at rest would get idle from this update; the running chain must hold that off
        // on each of the twenty frames.
        a->UpdateAnimationVelocity(mc, 0);
        ASSERT_EQ(Current(a), "happy") << "kept until the chain ends";
    }
    // The update runs inside the wait, so the first choice after the chain's end can put idle on
    // the track.
    ASSERT_TRUE(StepUntil([&] {
        a->UpdateAnimationVelocity(mc, 0);
        return Current(a) == "idle";
    }));
    EXPECT_FALSE(a->IsPlayChain(chain));

    // Dead: die, unlooped, and the death's lock holds every later choice.
    mc->creatureState = CreatureBase::ECreatureState::DEAD;
    // The 9999 s lock outlasts the test, so the choice made below is refused, which the debug text
    // records, and die stays on the track.
    a->PlayAnimation(a->die.get(), 9999.0f, false, true, 0.2f);
    mc->motionDirrectionRaw = {1, 0, 0};
    mc->motionDirrection = {1, 0, 0};
    a->UpdateAnimationVelocity(mc, 0);
    EXPECT_EQ(Current(a), "die");
    EXPECT_FALSE(a->GetEntry()->loop);
    EXPECT_NE(a->animationVelocityDebug.find("cant play"), std::string::npos);
}

TEST_F(AnimationSetTest, FlipFacesTheMotionAndIgnoresZero) {
    struct Row {
        int flipDirrection;
        float x;
        bool flipped;
    } rows[] = {{1, 1, true}, {1, -1, false}, {1, 0, false}, {-1, -1, true}, {-1, 0, true}, {-1, 1, false}};
    // The rows share one skeleton, so their order matters: a row with x = 0 keeps the flip of the
    // row before it, false after (1, -1) and true after (-1, -1). Otherwise the skeleton is
    // flipped when the sign of x equals flipDirrection.
    for (const Row& r : rows) {
        a->flipDirrection = r.flipDirrection;
        a->FlipByDirrection(r.x);
        EXPECT_EQ(skel->flipX(), r.flipped) << r.flipDirrection << " " << r.x;
        EXPECT_EQ(a->curDir, skel->flipX());
    }
    // The mover forwards it only while not held still.
    mc->m_creatureAnimator = a;
    mc->StopCharacter(1);
    // flipDirrection is still -1 from the last row, so an x of -1 that got through would flip the
    // skeleton. It stays unflipped because StopCharacter holds the mover.
    mc->FlipByDirrection(-1);
    EXPECT_FALSE(skel->flipX());
}

TEST_F(AnimationSetTest, ScaleSequenceRunsFromItsStartToExactlyItsEnd) {
    go->transform().SetLocalScale({2, 2, 1});
    Step();
    std::vector<float> seen;
    // The factors apply to the scale at the start, which is 2: from 0.85 * 2 = 1.7 to 1 * 2 = 2 in
    // half a second.
    a->StartCoroutine(a->ScaleRoutineTo(0.85f, 1, 0.5f));
    seen.push_back(go->transform().localScale().x);
    for (int i = 0; i < 40; ++i) {
        Step();
        seen.push_back(go->transform().localScale().x);
    }
    EXPECT_GE(seen.front(), 1.7f);
    // One frame of progress is allowed, as the sequence may already move on its starting call: 0.3
    // * (1/60) / 0.5 = 0.01, so up to 1.71.
    EXPECT_LT(seen.front(), 1.7f + 0.3f * (1.0f / 60) / 0.5f + 1e-5f) << "from 1.7";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Exact equality asks for the last value to be set outright, as summed steps could stop a
    // little beside 2.
    EXPECT_EQ(seen.back(), 2.0f) << "exactly 2 at the end";
    EXPECT_EQ(go->transform().localScale().y, 2.0f);
    // Nothing to scale over: the end at once.
    a->StartCoroutine(a->ScaleRoutineTo(0.5f, 1.5f, 0));
    // The base is now the 2 that the first run ended on, so the result is 1.5 * 2 = 3, reached
    // without a step.
    EXPECT_EQ(go->transform().localScale().x, 3.0f);
}

TEST_F(AnimationSetTest, FadeSequencesRunBetweenBlackAndWhite) {
    Step();
    a->StartCoroutine(a->FadeRoutineTo(CreatureSkeletonAnimator::EFade::White, 0.2f));
    EXPECT_TRUE(Logged("Fade to:White duration: 0.2"));
    ASSERT_NE(a->lateUpdateMaterial, nullptr);
    EXPECT_LT(a->lateUpdateMaterial->GetColor("_Color").r, 0.2f) << "from black";
    Steps(20);
    EXPECT_EQ(a->lateUpdateMaterial->GetColor("_Color"), engine::Color::White());
    // Compares addresses: the renderer must draw with the very material that the fade changes, not
    // with a copy of equal colour.
    EXPECT_EQ(&skel->meshRenderer().material(), a->lateUpdateMaterial.get());
    a->StartCoroutine(a->FadeRoutineTo(CreatureSkeletonAnimator::EFade::Black, 0));
    EXPECT_EQ(a->lateUpdateMaterial->GetColor("_Color"), engine::Color::Black()) << "no duration: the end at once";
    a->SetFade(CreatureSkeletonAnimator::EFade::White);
    EXPECT_TRUE(Logged("Warrior go to fade: [White]"));
    EXPECT_EQ(skel->meshRenderer().material().GetColor("_Color"), engine::Color::White());
}

TEST_F(AnimationSetTest, AReferenceThatDoesNotResolveIsLoggedOnce) {
    // The reference object itself exists; the name it holds is absent from the skeleton, so the
    // failure comes when the name is resolved.
    auto* missing = AnimationReference::Create(skel->skeletonData(), "noSuchAnimation");
    for (int i = 0; i < 5; ++i) {
        // Two calls in each of five rounds make ten failed plays, yet one line may be logged. The
        // two overloads report the failure differently, as false and as 0.
        EXPECT_FALSE(a->PlayAnimation(missing, true, true, 0));
        EXPECT_FLOAT_EQ(a->PlayAnimation(missing), 0.0f);
        Step();
    }
    int lines = 0;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.message.find("noSuchAnimation not found") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Current(a), "");
}

}  // namespace
