// The duel animators on the "DuelYard" knight: plays during a lock, chain mixes, the motion choice
// by motion type, keyed weapon events, the looping play that suspends the motion choice, the
// mirror, and an animator without its skeleton.
#include <gtest/gtest.h>

#include "actors/combat/SkeletonAnimationMirror.h"
#include "duel_fixture.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"

namespace duel {
namespace {

using engine::Vec3;
using KnightCombat::AnimationReferenceChain;
using KnightCombat::CreatureSkeletonAnimator;

class DuelAnimatorTest : public DuelYardTest {
protected:
    engine::AnimationReference* K(const std::string& name) { return Ref("DuelKnight", name); }
    // The links become paths under Animations/DuelKnight/, so a chain built here fits that knight
    // alone. The name "test" is what the log check for an empty chain looks for, and a negative
    // mix asks for the animator's default. No link loops unless the test sets isLoop afterwards.
    AnimationReferenceChain Chain(std::initializer_list<const char*> links, float mix, bool endless = false) {
        AnimationReferenceChain c;
        c.chainName = "test";
        c.mixDuration = mix;
        c.endless = endless;
        for (const char* l : links) {
            KnightCombat::AnimationReferenceConfig cfg;
            cfg.animationReference.SetPath(std::string("Animations/DuelKnight/") + l);
            c.chainAnimations.push_back(std::move(cfg));
        }
        return c;
    }
};

// No frame is stepped between the plays, so the 5 s lock cannot run out by itself: the slash gets
// through because it is forced. The first call returns the animation's own duration, not the 5 s
// it was asked to lock for.
TEST_F(DuelAnimatorTest, AForcedPlayDuringALockPlaysAtOnce) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    EXPECT_FLOAT_EQ(a->PlayAnimation(K("recoil"), 5.0f, false, true, 0.1f), K("recoil")->Duration());
    EXPECT_FALSE(a->IsCanPlayAnimation()) << "locked for 5 s";
    EXPECT_TRUE(a->PlayAnimation(K("slash"), false, true, 0.1f));
    EXPECT_EQ(Current(Knight()), "slash");
    // This play is not forced, yet it replaces the slash at once. A play that should hold off
    // later ones therefore needs a lock time or a chain.
    EXPECT_TRUE(a->PlayAnimation(K("thrust"), false, false, 0.1f))
        << "a special animation without a chain blocks nothing";
    EXPECT_EQ(Current(Knight()), "thrust");
}

// A chain's mix of 0.3 is used as it is, while -1 falls back to 0.1, and forcing changes neither.
// The mix is read from the entries that end during the play, since the first link's own entry
// would not show how the old tracks were emptied.
TEST_F(DuelAnimatorTest, AChainStartsWithItsOwnMixForcedOrNot) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    struct Case {
        float mix, expected;
        bool force;
    };
    for (Case c :
         {Case{-1, 0.1f, true}, Case{-1, 0.1f, false}, Case{0.3f, 0.3f, true}, Case{0.3f, 0.3f, false}}) {
        SCOPED_TRACE(testing::Message() << c.mix << (c.force ? " forced" : ""));
        // All four cases share one animator, so the special animation of the previous case is
        // dropped before the next one; otherwise an unforced case would start from what the case
        // before it left behind.
        a->specialAnimation = nullptr;
        AnimationReferenceChain chain = Chain({"dodgeDown", "dodgeDownRise"}, c.mix);
        // The empty entry of the emptied tracks carries the mix; the first link replaces it.
        std::vector<float> emptied;
        // The handler keeps a reference to the local vector, so it has to be removed before this
        // turn of the loop ends. Entries of real animations may end too; comparing with the empty
        // animation leaves them out of the count.
        auto token = a->State()->End.Add([&](engine::TrackEntry* e) {
            if (e->animation == engine::Animation::Empty()) emptied.push_back(e->mixDuration);
        });
        // The returned time is that of the first link, not the sum over the chain.
        EXPECT_FLOAT_EQ(a->PlayAnimation(chain, c.force), K("dodgeDown")->Duration());
        a->State()->End.Remove(token);
        ASSERT_EQ(emptied.size(), 1u);
        EXPECT_FLOAT_EQ(emptied[0], c.expected) << "all tracks emptied with the chain's mix";
        EXPECT_EQ(Current(Knight()), "dodgeDown");
        EXPECT_TRUE(a->IsPlayChain(chain));
        // The chain is a local of this turn. Clearing the field keeps the animator from referring
        // to it afterwards and lets the next case start with no chain running.
        a->currentAnimationReferenceChain = nullptr;
    }
}

// Both ways into a chain are tried, and neither may leave the empty chain as the current one. The
// animation name is copied beforehand so that it can be compared after the forced play.
TEST_F(DuelAnimatorTest, AnEmptyChainReturnsZeroAndChangesNothing) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    const std::string before = Current(Knight());
    AnimationReferenceChain empty = Chain({}, -1);
    EXPECT_EQ(a->PlayAnimation(empty, true), 0);
    EXPECT_EQ(Current(Knight()), before);
    EXPECT_EQ(a->currentAnimationReferenceChain, nullptr);
    a->PlayAnimationChain(empty, true);
    EXPECT_TRUE(Logged("No animations on chain: test"));
    EXPECT_EQ(a->currentAnimationReferenceChain, nullptr);
}

TEST_F(DuelAnimatorTest, AnEndlessChainPlaysItsLastLinkForever) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    AnimationReferenceChain chain = Chain({"recoil", "breakIdle"}, -1, true);
    chain.chainAnimations[1].isLoop = true;
    a->PlayAnimation(chain, true);
    // The 10 s must outlast the frames stepped below, or the motion choice would replace the last
    // link before the check.
    Knight()->StopCharacter(10, false);  // keeps the motion choice away
    // Runs past the first link and two rounds of the last one. If recoil took 0.4 s and breakIdle
    // 1 s, that would be 2.4 s, about 120 frames of 0.02 s. The five extra frames make up for the
    // fraction the cast cuts off and for late starts.
    Frames(static_cast<int>((K("recoil")->Duration() + 2 * K("breakIdle")->Duration()) / kDt) + 5);
    EXPECT_EQ(Current(Knight()), "breakIdle");
    EXPECT_TRUE(Logged("Current animation chain is endless, play forever"));
    EXPECT_TRUE(a->IsPlayChain(chain));
    a->currentAnimationReferenceChain = nullptr;
}

// With WalkOnlyOneDirrection, motion along flipDirrection runs and motion against it walks back; a
// flipDirrection of 0 agrees with neither side, so both walk back. With FlipToDirrection both
// sides run. The last case has a full raw direction but an applied motion of 0.3 and still gives
// idle, so the applied motion decides and 0.3 is too little to count as moving.
TEST_F(DuelAnimatorTest, TheMotionChoiceByMotionType) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    KnightCombat::CombatCharacter* k = Knight();
    using M = CreatureSkeletonAnimator::EMotionType;
    struct Case {
        M type;
        int flipDirrection;
        float x;
        const char* expected;
    };
    const Case cases[] = {
        {M::WalkOnlyOneDirrection, 1, -0.5f, "walkBack"}, {M::WalkOnlyOneDirrection, 1, 0.5f, "run"},
        {M::WalkOnlyOneDirrection, -1, 0.5f, "walkBack"}, {M::WalkOnlyOneDirrection, -1, -0.5f, "run"},
        {M::WalkOnlyOneDirrection, 0, 0.5f, "walkBack"},  {M::WalkOnlyOneDirrection, 0, -0.5f, "walkBack"},
        {M::FlipToDirrection, 1, -0.5f, "run"},           {M::FlipToDirrection, 1, 0.5f, "run"},
        {M::WalkOnlyOneDirrection, 1, 0.3f, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << " flip " << c.flipDirrection << " x " << c.x);
        a->motionType = c.type;
        a->flipDirrection = c.flipDirrection;
        k->motionDirrection = Vec3{c.x, 0, 0};
        k->motionDirrectionRaw = Vec3{c.x > 0 ? 1.0f : -1.0f, 0, 0};
        // The choice is asked for directly and nothing is played, so the cases do not depend on
        // mixes or locks. Idle is expected to loop just like the walks.
        auto [target, loop] = a->GetTargetAnimation(k);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->AnimationName(), c.expected);
        EXPECT_TRUE(loop);
    }
    // Turning: only FlipToDirrection follows the applied motion.
    a->flipDirrection = 1;
    a->motionType = M::WalkOnlyOneDirrection;
    k->motionDirrection = Vec3{-0.5f, 0, 0};
    a->UpdateAnimationVelocity(k, 0);
    // A set flipX means facing right here, so the skeleton unflipped faces left. The same motion
    // of -0.5 is applied under both motion types, which leaves the type as the only difference.
    EXPECT_TRUE(a->skeletonAnimation->flipX()) << "keeps facing right";
    a->motionType = M::FlipToDirrection;
    a->UpdateAnimationVelocity(k, 0);
    EXPECT_FALSE(a->skeletonAnimation->flipX()) << "turned left";
    EXPECT_EQ(a->GetLookDirrection(), (Vec3{-1, 0, 0}));
}

// An "arrow" key raises the same event as "on", "off" raises false, and an unknown name is logged
// without raising anything: four keys give three entries. The names are handled without a track
// entry, hence the null.
TEST_F(DuelAnimatorTest, KeyedEventsSwitchTheWeapon) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    std::vector<bool> seen;
    auto token = a->weaponEvent.Add([&](bool on) { seen.push_back(on); });
    for (const char* name : {"on", "arrow", "off", "hit"}) {
        engine::EventKey e;
        e.name = name;
        a->HandleEvent(nullptr, e);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Logged("Unknown animation trigger by name: hit"));
    // The strike below raises weapon events of its own, and the handler writes into a local
    // vector, so it is taken off first.
    a->weaponEvent.Remove(token);

    // Through the slash's own keys: the sword's collider is on between "on" (0.2 s) and "off" (0.32 s).
    KnightCombat::CombatCharacter* k = Knight();
    engine::Collider2D* sword = k->m_weapon->m_collider.get();
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->enabled());
    k->ExecuteStrike(k->FindStrike("slash"));
    Frames(14);  // 0.28 s
    EXPECT_TRUE(sword->enabled());
    // Nineteen frames in all make 0.38 s, past the "off" key at 0.32 s; the check before it, at
    // 0.28 s, lies between the two keys.
    Frames(5);
    EXPECT_FALSE(sword->enabled());
}

TEST_F(DuelAnimatorTest, ALoopingPlaySuspendsTheMotionChoice) {
    CreatureSkeletonAnimator* a = Anim(Knight());
    KnightCombat::CombatCharacter* k = Knight();
    a->PlayAnimation(K("breakIdle"), true, true, 0.1f);
    for (int i = 0; i < 10; ++i) {
        // The motion is given anew before every frame, so the character wants to run all along and
        // only the looping play can be what keeps breakIdle on.
        k->SetMotionVector(Vec3{1, 0, 0}, nullptr);
        Frame();
    }
    EXPECT_EQ(Current(k), "breakIdle");
    EXPECT_EQ(a->animationVelocityDebug, "Play looped animation, cant play other animations");
    // One frame later the run has already replaced the recoil: a play without loop and without a
    // lock time does not hold the motion choice back, even when forced.
    a->PlayAnimation(K("recoil"), false, true, 0.1f);
    k->SetMotionVector(Vec3{1, 0, 0}, nullptr);
    Frame();
    EXPECT_EQ(Current(k), "run") << "a play without loop lifts it";
}

TEST_F(DuelAnimatorTest, TheMirrorPlaysWhatItsTargetPlays) {
    engine::GameObject* g = engine::GameObject::Create("Mirror");
    auto* own = g->AddComponent<engine::SkeletonAnimation>();
    own->skeletonDataAsset.SetPath("Skeletons/DuelKnight");
    own->Initialize();
    auto* mirror = g->AddComponent<SkeletonAnimationMirror>();
    // The two fields are wired by hand, as a scene would do it. The mirror's own skeleton is never
    // told to play, and it uses the knight's skeleton data, so the animation name exists on both
    // sides.
    mirror->targetAnimation = Anim(Knight())->skeletonAnimation;
    mirror->m_skeletonAnimation = own;
    Anim(Knight())->PlayAnimation(K("overhead"), false, true, 0.1f);
    // The mirror follows during a frame, not at the moment its target starts to play.
    Frame();
    EXPECT_EQ(own->AnimationName(), "overhead");
}

TEST_F(DuelAnimatorTest, AnAnimatorWithoutItsSkeletonLogsEachPlay) {
    engine::GameObject* g = engine::GameObject::Create("Bare");
    auto* a = g->AddComponent<CreatureSkeletonAnimator>();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(a->PlayAnimation(K("slash"), false, true, 0.1f));
    int errors = 0;
    // The whole message is compared, with the object's name in front, so errors of other objects
    // are not counted. Two plays must give two lines: the error is repeated, not reported once.
    for (const auto& e : engine::Log::Captured())
        if (e.message == "Bare  cant play animation witout skeletonAnimation [null reference]") ++errors;
    EXPECT_EQ(errors, 2);
    a->CreateAnimationEventAtTime(0.2f, nullptr, [] {});
    EXPECT_TRUE(Logged("Cant create event for null animation"));
    a->Slot_AttachObject(&g->transform(), "nothing");  // no skeleton: nothing to attach to, no crash
}

}  // namespace
}  // namespace duel

namespace duel {
namespace {

// The fade's log line is expected before any frame, so the routine starts within StartCoroutine.
// Eight frames are 0.16 s, enough to finish either 0.1 s routine.
TEST_F(DuelYardTest, TheDuelAnimatorFadesAndScalesAsTheLevelOneDoes) {
    KnightCombat::CreatureSkeletonAnimator* a = Anim(Knight());
    a->StartCoroutine(a->FadeRoutineTo(KnightCombat::CreatureSkeletonAnimator::EFade::White, 0.1f));
    EXPECT_TRUE(Logged("Fade to:White duration: 0.1"));
    Frames(8);
    ASSERT_NE(a->lateUpdateMaterial, nullptr);
    EXPECT_EQ(a->lateUpdateMaterial->GetColor("_Color"), engine::Color::White());
    const float scale = a->transform().localScale().x;
    a->StartCoroutine(a->ScaleRoutineTo(0.5f, 1, 0.1f));
    // One frame is 0.02 / 0.1 = 0.2 of the way from 0.5 to 1, which gives 0.6 of the scale the
    // object had before. The routine's values are factors on that scale, so ending at 1 restores
    // it.
    EXPECT_NEAR(a->transform().localScale().x, scale * (0.5f + 0.5f * 0.2f), 1e-5f)
        << "its first step runs at once";
    Frames(8);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, scale);
    a->SetFade(KnightCombat::CreatureSkeletonAnimator::EFade::Black);
    EXPECT_TRUE(Logged("Visual go to fade: [Black]"));
    // SetFade acts on the renderer's material at once, whereas the routine's colour was read from
    // lateUpdateMaterial.
    EXPECT_EQ(a->Renderer()->material().GetColor("_Color"), engine::Color::Black());
}

}  // namespace
}  // namespace duel
