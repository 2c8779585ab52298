// The skeleton runtime: completion and event notices, track entries, mixing, skins, bone positions,
// the animation-name property, freezing and the place of the update in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_reference.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/time.h"
#include "engine_test.h"

using namespace engine;

namespace {

// Exact binary fractions keep the pass boundaries exact: 32 frames of 1/64 s are 0.5 s.
constexpr float kDt = 1.0f / 64.0f;

// The tests count on small details here: the bone is "head_" while its slot and attachment are
// "head"; the "gold" skin has no head entry, so a lookup there has to fall back; "walk" and
// "attack" both last 0.5 s, which is 32 frames of kDt; "idle" has no keys and serves tests that
// look at time alone. The text must start with its opening brace, because one test splices a field
// in behind it.
const char* kRig = R"({
  "defaultMix": 0.2,
  "bones": [{"name": "root"},
            {"name": "body", "parent": "root", "x": 0, "y": 1},
            {"name": "head_", "parent": "body", "x": 0.5, "y": 0.5}],
  "slots": [{"name": "torso", "bone": "body", "attachment": "torso"},
            {"name": "head", "bone": "head_", "attachment": "head"}],
  "skins": {"default": {"torso": {"shape": "rect", "size": [0.4, 0.8], "color": "#808080"},
                        "head": {"shape": "circle", "size": [0.3, 0.3]}},
            "gold": {"torso": {"shape": "rect", "size": [0.4, 0.8], "color": "#D4AF37"}}},
  "animations": {
    "walk": {"duration": 0.5, "bones": {"body": {"rotate": [[0, 0], [0.25, 10], [0.5, 0]]}},
             "events": [{"time": 0.2, "name": "on"}]},
    "attack": {"duration": 0.5, "bones": {"body": {"translate": [[0, 0, 0], [0.5, 1, 0]]}},
               "events": [{"time": 0.0, "name": "start"}, {"time": 0.25, "name": "arrow"}]},
    "idle": {"duration": 1.0}
  }})";

// The fixture owns the skeleton data and hands components a raw pointer to it, so data_ has to
// outlive each skeleton made from it. Tests that build their own data must keep the same order.
class SkeletonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = SkeletonData::FromJsonText(kRig, "rig");
        // A fatal failure in SetUp stops gtest from running the test body, so the tests use data_
        // without checking it for null.
        ASSERT_TRUE(data_);
    }
    // Hands the data over directly instead of through skeletonDataAsset, so these tests need no
    // content files. Nothing plays until a test sets an animation.
    SkeletonAnimation* Make(const std::string& name = "Knight") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->SetSkeletonData(data_.get());
        return s;
    }
    // Looks in the same data_ that the components play, which lets tests compare animations by
    // pointer instead of by name.
    Animation* Anim(const std::string& n) { return data_->FindAnimation(n); }
    std::unique_ptr<SkeletonData> data_;
};

TEST_F(SkeletonTest, LoopingAnimationCompletesAtEveryLoopEndWithWrappingTime) {
    SkeletonAnimation* s = Make();
    TrackEntry* e = s->state()->SetAnimation(0, Anim("walk"), true);
    std::vector<double> at;
    // The notice is stamped with game time. Comparing doubles exactly works because sums of 1/64
    // have no rounding error in binary.
    s->state()->Complete.Add([&](TrackEntry* done) {
        EXPECT_EQ(done, e);
        at.push_back(Time::time);
    });
    // Frame 32 reaches 0.5 s and gives the one completion. Six more frames put the wrapped time at
    // 0.59375 - 0.5 = 0.09375, while trackTime goes on counting without wrapping.
    Steps(38, kDt);  // 0.59375 s
    EXPECT_EQ(at, (std::vector<double>{0.5}));
    EXPECT_NEAR(e->AnimationTime(), 0.09375f, 1e-5f);
    EXPECT_NEAR(e->trackTime, 0.59375f, 1e-5f);
    // 38 + 58 = 96 frames land exactly on the third loop end. The completion belongs to that very
    // frame, and the wrapped time reads 0 there, not 0.5.
    Steps(58, kDt);  // 1.5 s
    EXPECT_EQ(at, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_NEAR(e->AnimationTime(), 0.0f, 1e-5f);
}

TEST_F(SkeletonTest, NonLoopingAnimationCompletesOnceAndClampsItsTime) {
    SkeletonAnimation* s = Make();
    TrackEntry* e = s->state()->SetAnimation(0, Anim("walk"), false);
    std::vector<double> at;
    s->state()->Complete.Add([&](TrackEntry*) { at.push_back(Time::time); });
    // Two seconds are four times the duration, so a play that completed again or ran past its end
    // would show up in the list or in AnimationTime.
    Steps(128, kDt);  // 2 s
    EXPECT_EQ(at, (std::vector<double>{0.5}));
    EXPECT_FLOAT_EQ(e->AnimationTime(), 0.5f);
    EXPECT_TRUE(e->IsComplete());
}

// A keyed event fires once per pass through its time, whatever the frame step.
TEST_F(SkeletonTest, KeyedEventFiresOncePerPass) {
    // Each case covers 1.5 s, and the key at 0.2 s is passed at 0.2, 0.7 and 1.2 s, hence three
    // passes. With the 0.3 s step the frames end at 0.3, 0.6, 0.9, 1.2 and 1.5, so the second pass
    // falls inside the third frame and is found by interval, not by hitting the time.
    struct Case { float dt; int frames; int passes; };
    for (Case c : {Case{kDt, 96, 3}, Case{1.0f / 60.0f, 90, 3}, Case{0.1f, 15, 3}, Case{0.3f, 5, 3}}) {
        // Each case needs a fresh world: the handler captures this iteration's counter by
        // reference, and a skeleton left from an earlier case would write to a variable that is
        // gone.
        World::Reset();
        SkeletonAnimation* s = Make();
        s->state()->SetAnimation(0, Anim("walk"), true);
        int on = 0;
        s->state()->EventNotice.Add([&](TrackEntry* e, const EventKey& k) {
            EXPECT_EQ(k.name, "on");
            EXPECT_EQ(e->animation, Anim("walk"));
            ++on;
        });
        Steps(c.frames, c.dt);
        EXPECT_EQ(on, c.passes) << "frame step " << c.dt;
    }
}

TEST_F(SkeletonTest, EventsAtStartAndMidFireInOrderOnceForANonLoopingPlay) {
    SkeletonAnimation* s = Make();
    s->state()->SetAnimation(0, Anim("attack"), false);
    std::vector<std::string> seen;
    // The handler is added after SetAnimation and still sees "start", so a key at time 0 is
    // delivered by the first update and not inside SetAnimation.
    s->state()->EventNotice.Add([&](TrackEntry*, const EventKey& k) { seen.push_back(k.name); });
    s->state()->Complete.Add([&](TrackEntry*) { seen.push_back("complete"); });
    // 100 frames are about 1.56 s, over three times the duration, which leaves room for a wrongly
    // repeated notice to appear.
    Steps(100, kDt);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "arrow", "complete"}));
}

TEST_F(SkeletonTest, SetEmptyAnimationsLeavesAnEmptyEntryWithTheMix) {
    SkeletonAnimation* s = Make();
    s->state()->SetAnimation(0, Anim("walk"), true);
    Steps(3, kDt);
    // The track is not cleared: a new entry with the empty animation takes over, and walk hangs on
    // as its mixingFrom so the pose can fade out over 0.1 s. Code reading the current entry
    // therefore still finds one, with an empty animation name.
    s->state()->SetEmptyAnimations(0.1f);
    TrackEntry* e = s->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animation, Animation::Empty());
    EXPECT_FLOAT_EQ(e->mixDuration, 0.1f);
    EXPECT_FALSE(e->loop);
    ASSERT_NE(e->mixingFrom, nullptr);
    EXPECT_EQ(e->mixingFrom->animation, Anim("walk"));
    EXPECT_EQ(s->AnimationName(), "");
}

TEST_F(SkeletonTest, NewEntryTakesTheDefaultMixAndFadesOverIt) {
    SkeletonAnimation* s = Make();
    TrackEntry* first = s->state()->SetAnimation(0, Anim("walk"), true);
    EXPECT_FLOAT_EQ(first->mixDuration, 0.0f);  // nothing to mix from
    Step(kDt);
    TrackEntry* second = s->state()->SetAnimation(0, Anim("attack"), false);
    EXPECT_FLOAT_EQ(second->mixDuration, 0.2f);  // the skeleton data's default mix
    // The mix time may be changed after the entry is made, before its first update. 0.125 s is 8
    // frames, so after 4 frames the alpha is 4/8 = 0.5, and after 8 the fade is over and the link
    // to the old entry is dropped.
    second->mixDuration = 0.125f;
    EXPECT_EQ(second->mixingFrom, first);
    Steps(4, kDt);
    EXPECT_FLOAT_EQ(second->MixAlpha(), 0.5f);
    Steps(4, kDt);
    EXPECT_EQ(second->mixingFrom, nullptr);
    EXPECT_FLOAT_EQ(second->MixAlpha(), 1.0f);
}

TEST_F(SkeletonTest, AnimationsAreUniquePerSkeletonDataAndReferencesResolveLazily) {
    AnimationReference* ref = AnimationReference::Create(data_.get(), "attack");
    AnimationReference* again = AnimationReference::Create(data_.get(), "attack");
    EXPECT_EQ(ref->GetAnimation(), Anim("attack"));
    // Two separate references to one name must yield the same Animation object, since callers tell
    // animations apart by pointer.
    EXPECT_EQ(ref->GetAnimation(), again->GetAnimation());
    EXPECT_FLOAT_EQ(ref->Duration(), 0.5f);
    AnimationReference* missing = AnimationReference::Create(data_.get(), "dance");
    // A name that the data lacks gives null and a duration of 0, so a caller has to check
    // GetAnimation before playing the result.
    EXPECT_EQ(missing->GetAnimation(), nullptr);
    EXPECT_FLOAT_EQ(missing->Duration(), 0.0f);
    EXPECT_TRUE(Logged("animation dance not found"));
}

TEST_F(SkeletonTest, AnimationReferenceAssetLoadsItsSkeletonDataOnFirstUse) {
    // kRig + 1 skips the opening brace, so the type field is put in front of the rig's own fields
    // and the result is still one JSON object.
    WriteContent("resources/Skeletons/Rig.json", std::string(R"({"type": "SkeletonData", )") + (kRig + 1));
    WriteContent("resources/Refs/Walk.json", R"({"type": "AnimationReference", "skeletonData": "Skeletons/Rig", "animationName": "walk"})");
    auto* ref = Resources::Load<AnimationReference>("Refs/Walk");
    ASSERT_NE(ref, nullptr);
    Animation* a = ref->GetAnimation();
    ASSERT_NE(a, nullptr);
    // Equal pointers show that the reference and a direct load share one SkeletonData. Two copies
    // would each have their own "walk" and break comparison by pointer.
    EXPECT_EQ(a, Resources::Load<SkeletonData>("Skeletons/Rig")->FindAnimation("walk"));
    EXPECT_FLOAT_EQ(ref->Duration(), 0.5f);
}

TEST_F(SkeletonTest, UnknownSkinNameIsLoggedAndThePreviousSkinKept) {
    SkeletonAnimation* s = Make();
    EXPECT_TRUE(s->SetSkin("gold"));
    EXPECT_FALSE(s->SetSkin("no_such_skin"));
    EXPECT_EQ(s->skeleton()->skinName(), "gold");
    EXPECT_TRUE(Logged("Skin not found: no_such_skin"));
    // The gold torso draws; the head falls back to the default skin.
    EXPECT_EQ(s->FindSlot("torso")->attachment()->color, (Color{0xD4 / 255.0f, 0xAF / 255.0f, 0x37 / 255.0f, 1}));
    EXPECT_NE(s->FindSlot("head")->attachment(), nullptr);
}

TEST_F(SkeletonTest, BoneWorldPositionFollowsFlipAndScale) {
    // The bone's point is mirrored, scaled, rotated and then moved. Fourth case: x = -0.5 * 2 + 2
    // = 1 and y = 1.5 * 2 + 1 = 4. Last case: turning (0.5, 1.5) by 90 degrees gives (-1.5, 0.5),
    // and adding (1, 0) gives (-0.5, 0.5).
    struct Case { bool flip; Vec3 pos; Vec3 scale; float rotZ; Vec3 expected; };
    // head_ sits at (0.5, 1.5) in skeleton space.
    const Case cases[] = {
        {false, {0, 0, 0}, {1, 1, 1}, 0, {0.5f, 1.5f, 0}},
        {true, {0, 0, 0}, {1, 1, 1}, 0, {-0.5f, 1.5f, 0}},
        {false, {2, 1, 0}, {2, 2, 1}, 0, {3, 4, 0}},
        {true, {2, 1, 0}, {2, 2, 1}, 0, {1, 4, 0}},
        {false, {0, 0, 0}, {-1, 1, 1}, 0, {-0.5f, 1.5f, 0}},  // a negative scale mirrors too
        {false, {1, 0, 0}, {1, 1, 1}, 90, {-0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        World::Reset();
        SkeletonAnimation* s = Make();
        s->transform().SetPosition(c.pos);
        s->transform().SetLocalScale(c.scale);
        s->transform().SetEulerAngles({0, 0, c.rotZ});
        s->SetFlipX(c.flip);
        // No frame is stepped after the transform and flip are set, so the result has to come from
        // their present values and not from a position stored by the last update.
        Vec3 w = s->BoneWorldPosition("head_");
        EXPECT_NEAR(w.x, c.expected.x, 1e-4f) << "flip " << c.flip << " scale " << c.scale.x;
        EXPECT_NEAR(w.y, c.expected.y, 1e-4f) << "flip " << c.flip << " scale " << c.scale.x;
        Bone* b = s->FindBone("head_");
        ASSERT_NE(b, nullptr);
        // The flip is set on the component, not on the transform passed here, so this second route
        // has to account for it by itself to agree with BoneWorldPosition.
        Vec3 viaBone = b->GetWorldPosition(s->transform());
        EXPECT_NEAR(viaBone.x, w.x, 1e-5f);
        EXPECT_NEAR(viaBone.y, w.y, 1e-5f);
    }
}

TEST_F(SkeletonTest, AnimatedBonePoseMovesChildBones) {
    SkeletonAnimation* s = Make();
    s->state()->SetAnimation(0, Anim("attack"), false);
    // Halfway between the keys at 0 and 0.5 s the offset is 0.5. The child adds its own 0.5 on
    // top, which puts head_ at x = 1.0.
    Steps(16, kDt);  // 0.25 s: body moved 0.5 along x
    EXPECT_NEAR(s->BoneWorldPosition("body").x, 0.5f, 1e-4f);
    EXPECT_NEAR(s->BoneWorldPosition("head_").x, 1.0f, 1e-4f);
}

TEST_F(SkeletonTest, CompletionNoticeHasMulticastSemantics) {
    SkeletonAnimation* s = Make();
    AnimationState* st = s->state();
    int calls = 0;
    auto handler = [&](TrackEntry*) { ++calls; };
    // Add returns a token for that one registration. Removal goes by token, so the second copy of
    // the same handler stays: two calls at the first loop end, one more at the second, three in
    // total.
    auto t1 = st->Complete.Add(handler);
    st->Complete.Add(handler);  // duplicates are allowed
    st->SetAnimation(0, Anim("walk"), true);
    Steps(32, kDt);
    EXPECT_EQ(calls, 2);
    st->Complete.Remove(t1);  // takes one registration away
    Steps(32, kDt);
    EXPECT_EQ(calls, 3);
}

TEST_F(SkeletonTest, HandlerMayReplaceTheAnimationInsideTheNotice) {
    SkeletonAnimation* s = Make();
    AnimationState* st = s->state();
    std::vector<std::string> done;
    // The current entry is swapped while its own completion is being reported, so the dispatch
    // must cope with the track changing under it. The test on "attack" keeps walk's completions
    // from restarting walk.
    st->Complete.Add([&](TrackEntry* e) {
        done.push_back(e->AnimationName());
        if (e->animation == Anim("attack")) st->SetAnimation(0, Anim("walk"), true);
    });
    st->SetAnimation(0, Anim("attack"), false);
    // Attack ends at frame 32 and walk needs 32 more to complete. Attack is still mixing out for
    // part of that time, and the list shows that it does not report a second completion.
    Steps(64, kDt);  // attack ends at 0.5, walk loops once more by 1.0
    EXPECT_EQ(done, (std::vector<std::string>{"attack", "walk"}));
    EXPECT_EQ(s->AnimationName(), "walk");
}

TEST_F(SkeletonTest, DisabledComponentFreezesThePose) {
    SkeletonAnimation* s = Make();
    TrackEntry* e = s->state()->SetAnimation(0, Anim("walk"), true);
    // 8 frames are 0.125 s, halfway to the 10 degree key, so the body is turned when it is frozen
    // and a reset to the setup pose would be noticed.
    Steps(8, kDt);
    float rot = s->FindBone("body")->rotation;
    s->SetEnabled(false);
    Steps(8, kDt);
    EXPECT_FLOAT_EQ(e->trackTime, 8 * kDt);
    EXPECT_FLOAT_EQ(s->FindBone("body")->rotation, rot);
    s->SetEnabled(true);
    Step(kDt);
    // Time spent disabled is lost, not caught up: 8 frames before and 1 after make 9, although 17
    // were stepped.
    EXPECT_FLOAT_EQ(e->trackTime, 9 * kDt);
}

TEST_F(SkeletonTest, TimeScaleAndGameTimeScaleMultiply) {
    SkeletonAnimation* s = Make();
    TrackEntry* e = s->state()->SetAnimation(0, Anim("idle"), true);
    s->timeScale = 2;
    Time::timeScale = 0.5f;
    // The scales 2 and 0.5 cancel out, so 4 frames advance the track by exactly 4 * kDt. A game
    // time scale of 0 then stops it whatever the component's own scale is.
    Steps(4, kDt);
    EXPECT_FLOAT_EQ(e->trackTime, 4 * kDt);
    Time::timeScale = 0;
    Steps(4, kDt);
    EXPECT_FLOAT_EQ(e->trackTime, 4 * kDt);
}

TEST_F(SkeletonTest, AnimationNamePropertyStartsTheNamedAnimation) {
    SkeletonAnimation* s = Make();
    // Set before the name, because the entry started by SetAnimationName takes its loop flag from
    // the component.
    s->loop = true;
    s->SetAnimationName("walk");
    TrackEntry* e = s->state()->GetCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animation, Anim("walk"));
    EXPECT_TRUE(e->loop);
    s->SetAnimationName("walk");  // the same name changes nothing
    EXPECT_EQ(s->state()->GetCurrent(0), e);
    s->SetAnimationName("nope");
    // An unknown name is logged and the old animation plays on, so the property reports what plays
    // and not what was last asked for.
    EXPECT_EQ(s->AnimationName(), "walk");
    EXPECT_TRUE(Logged("Animation not found: nope"));
}

// The update runs after Update hooks: an Update hook reads the time of the previous frame's update.
class TimeProbe : public Component {
public:
    // Both hooks dereference the target and its track 0 entry without a check, so the target must
    // be set and an animation started before the first frame.
    SkeletonAnimation* target = nullptr;
    std::vector<float> seenInUpdate, seenInLate;
    void Update() override { seenInUpdate.push_back(target->state()->GetCurrent(0)->trackTime); }
    void LateUpdate() override { seenInLate.push_back(target->state()->GetCurrent(0)->trackTime); }
};

TEST_F(SkeletonTest, UpdateRunsAfterUpdateHooksAndBeforeLateUpdate) {
    SkeletonAnimation* s = Make();
    s->state()->SetAnimation(0, Anim("idle"), true);
    auto* probe = GameObject::Create("probe")->AddComponent<TimeProbe>();
    probe->target = s;
    Steps(3, kDt);
    // In frame n the Update hook reads (n - 1) * kDt and LateUpdate reads n * kDt. Code that needs
    // this frame's pose belongs in LateUpdate.
    EXPECT_EQ(probe->seenInUpdate, (std::vector<float>{0, kDt, 2 * kDt}));
    EXPECT_EQ(probe->seenInLate, (std::vector<float>{kDt, 2 * kDt, 3 * kDt}));
}

TEST_F(SkeletonTest, BoneFollowerKeepsItsObjectOnTheBone) {
    SkeletonAnimation* s = Make();
    s->transform().SetPosition({1, 0, 0});
    s->state()->SetAnimation(0, Anim("attack"), false);
    GameObject* sword = GameObject::Create("BoneFollower_sword");
    sword->transform().SetPosition({0, 0, 3});
    auto* f = sword->AddComponent<BoneFollower>();
    // With rotation and flip following switched off, the position is the one thing under test.
    f->followBoneRotation = false;
    f->followSkeletonFlip = false;
    ASSERT_TRUE(f->SetBone(s, "head_"));
    Steps(16, kDt);
    Vec3 p = sword->transform().position();
    // x is 1 from the skeleton's position, 0.5 from the animated body and 0.5 from head_'s own
    // offset.
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);  // depth kept
    EXPECT_FALSE(f->SetBone(s, "tail"));
    EXPECT_TRUE(Logged("bone not found: tail"));
}

TEST_F(SkeletonTest, BrokenSkeletonDataIsLoggedAndSkipped) {
    auto bad = SkeletonData::FromJsonText("{not json", "broken");
    EXPECT_EQ(bad, nullptr);
    EXPECT_TRUE(Logged("Skeleton data broken is not valid JSON"));
    // Damage is dropped piece by piece: "arm" goes because its parent is unknown, slot "s" goes
    // with its bone, and the stray "x" among the rotate keys is left out, leaving two keys. Text
    // that is not JSON yields null instead.
    auto partial = SkeletonData::FromJsonText(
        R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "nobody"}],
            "slots": [{"name": "s", "bone": "arm"}],
            "animations": {"a": {"bones": {"root": {"rotate": [[0, 0], "x", [1, 5]]}}}}})",
        "partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->bones.size(), 1u);
    EXPECT_TRUE(partial->slots.empty());
    ASSERT_NE(partial->FindAnimation("a"), nullptr);
    EXPECT_EQ(partial->FindAnimation("a")->bones[0].rotate.size(), 2u);
    EXPECT_FLOAT_EQ(partial->FindAnimation("a")->duration, 1.0f);  // from the last key
    EXPECT_TRUE(Logged("names unknown parent nobody"));
}

TEST_F(SkeletonTest, MissingSkeletonDataLeavesTheComponentInvalid) {
    GameObject* go = GameObject::Create("x");
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset.SetPath("Skeletons/DoesNotExist");
    EXPECT_FALSE(s->Initialize(true));
    // A failed Initialize leaves a component that exists but is not valid, so callers check
    // IsValid before relying on its skeleton.
    EXPECT_FALSE(s->IsValid());
    Step(kDt);  // no crash while invalid
    EXPECT_TRUE(Logged("Skeleton data missing on [x]"));
}

// A broken skeleton file is reported once, not by every frame that tries it again.
TEST_F(SkeletonTest, ABrokenSkeletonFileIsReportedOnce) {
    WriteContent("resources/Skeletons/Broken.json", "{");
    GameObject* go = GameObject::Create("y");
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset.SetPath("Skeletons/Broken");
    // 60 frames give a component without data 60 chances to try the load again, and the error
    // count must not grow with them.
    for (int i = 0; i < 60; ++i) Step(kDt);
    size_t errors = 0;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.type == engine::LogType::Error && e.message.find("Skeletons/Broken") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2u);  // the file that does not read, the skeleton left without data
}

}  // namespace
