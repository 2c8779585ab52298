// The ambient creatures and the bar: the crow's escape and flight back to its perch, its caws; the
// cow's grounding, fall, landing, idles and rope; the bar's change and its fader; and the content
// they come with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/BarFiller.h"
#include "actors/Cow.h"
#include "actors/CrownAI.h"
#include "actors/SpritesAppearController.h"
#include "engine/anim/animation_reference.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test.h"
#include "mechanics/InteractableObject.h"

using engine::Vec3;
using State = CrownAI::ECrownState;

namespace {
// A mechanism that does nothing but raise the contract's events.
class Lever : public InteractableObject {
public:
    void Highlight() override {}
    bool TryToUse() override { return false; }
};

constexpr float kDt = 1.0f / 60.0f;

int CountLogged(const std::string& fragment) {
    int n = 0;
    for (const auto& e : engine::Log::Captured())
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

// A missing animator or an empty track gives an empty string, so a comparison with a name fails
// instead of reading a null entry.
std::string Playing(SkeletonAnimator* a) {
    engine::TrackEntry* e = a ? a->GetEntry() : nullptr;
    return e ? e->AnimationName() : std::string();
}

// ---------------------------------------------------------------- crow
class CrowTest : public testing_support::EngineTest {
protected:
    // Puts the crow on its perch by hand: parented to the ledge, with the ledge's point stored as
    // its last good point. The seed makes its random waits repeat from run to run.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::Global().Seed(17);
        perch = engine::GameObject::Create("Ledge");
        perch->transform().SetPosition({0.5f, 1.0f, 0});
        crow = engine::Instantiate(engine::TemplateRef{"Templates/Crow"}, Vec3{0.5f, 1.0f, 0})->GetComponent<CrownAI>();
        ASSERT_NE(crow, nullptr);
        crow->transform().SetParent(&perch->transform());
        crow->lastGoodPoint = GoodPoint{Vec3{0.5f, 1.0f, 0}, perch};
        crow->hasGoodPoint = true;
        crow->t_caarTime = 1000;  // no caws in the way
        lever = engine::GameObject::Create("Lever")->AddComponent<Lever>();
        // The lever is 2 units left of the crow at the same height, so the direction away from it
        // is exactly (1, 0).
        lever->transform().SetPosition({-1.5f, 1.0f, 0});
    }
    // Running out of time is not reported as a failure here, so a caller must check the state or
    // the returned time.
    float Run(State until, float maxSeconds) {
        float t = 0;
        while (crow->crowState != until && t < maxSeconds) {
            Step(kDt);
            t += kDt;
        }
        return t;
    }
    engine::GameObject* perch = nullptr;
    CrownAI* crow = nullptr;
    InteractableObject* lever = nullptr;
};

TEST_F(CrowTest, AMechanismSendsItAwayAndItFliesBackToItsPerch) {
    lever->OnTurnOn();
    EXPECT_EQ(crow->crowState, State::PrepareFly);
    EXPECT_NEAR(crow->motionDirrection.x, 1.0f, 1e-4f) << "away from the lever";
    Step(kDt);
    lever->OnTurnOff();  // during the take-off: ignored
    const float upTime = 0.35f * engine::Resources::Load<engine::AnimationReference>("Animations/Crow/Up")->Duration();
    // The added step is the one taken before the lever was turned off, when the take-off was
    // already running.
    const float takeOff = Run(State::FlyAway, 2) + kDt;
    EXPECT_GE(takeOff, upTime - 1e-3f);
    EXPECT_LE(takeOff, upTime + 0.3f + 2 * kDt);
    EXPECT_EQ(crow->transform().parent(), nullptr) << "it leaves its perch";
    EXPECT_EQ(Playing(crow->m_skeletonAnimator), "Fly");

    const Vec3 start = crow->transform().position();
    lever->OnTurnOn();  // while flying away: ignored
    float away = 0;
    while (crow->crowState == State::FlyAway && away < 6) {
        Step(kDt);
        away += kDt;
        // The window is half a frame to each side of 1.5 s, so it picks the frame nearest to it.
        // The same bounds at the end of the flight show that the speed has stopped growing by
        // then.
        if (std::abs(away - 1.5f) < kDt / 2) { EXPECT_NEAR(crow->flySpeed, 2.2f, 2 * kDt * 2); }
    }
    EXPECT_NEAR(away, 4.0f, 3 * kDt);
    EXPECT_EQ(crow->crowState, State::Idle);
    EXPECT_GT(crow->transform().position().x, start.x + 10) << "it flew right, away from the lever";
    EXPECT_GE(crow->flySpeed, 2.2f);
    EXPECT_LT(crow->flySpeed, 2.2f + 2 * kDt * 2);

    // It hovers where it got to for 3 to 12 s, then flies back.
    const Vec3 hover = crow->transform().position();
    // Just short of the 3 s minimum wait, so the crow must still be at the very same position.
    Steps(static_cast<int>(2.9f / kDt), kDt);
    EXPECT_EQ(crow->transform().position(), hover);
    const float wait = 2.9f + Run(State::Fly, 15);
    EXPECT_GE(wait, 3.0f - kDt);
    EXPECT_LE(wait, 12.0f + 2 * kDt);

    // The crow lost its parent at take-off, so having one again marks the touchdown. The state
    // stays Fly while the down animation plays and turns Idle after it.
    bool landed = StepUntil([&] { return crow->transform().parent() != nullptr; }, 2000, kDt);
    ASSERT_TRUE(landed);
    EXPECT_EQ(crow->transform().position(), Vec3(0.5f, 1.0f, 0)) << "snapped onto the perch's point";
    EXPECT_EQ(crow->transform().parent(), &perch->transform());
    EXPECT_EQ(Playing(crow->m_skeletonAnimator), "down");
    EXPECT_EQ(crow->crowState, State::Fly);
    Run(State::Idle, 1);
    EXPECT_EQ(Playing(crow->m_skeletonAnimator), "idle");
}

// The waiting crow is in the Idle state, so a lever event counts again, unlike during the take-off
// and the flight. The direction is taken from where the crow hovers, not from its perch.
TEST_F(CrowTest, AMechanismWhileItWaitsAwayStartsANewEscapeFromThere) {
    lever->OnTurnOn();
    Run(State::FlyAway, 2);
    Run(State::Idle, 6);
    // Half a second, well inside the 3 s minimum wait, so the crow has not yet set off for its
    // perch.
    Steps(30, kDt);
    const Vec3 hover = crow->transform().position();
    lever->transform().SetPosition(hover + Vec3{0, 2, 0});
    lever->OnTurnOff();
    EXPECT_EQ(crow->crowState, State::PrepareFly);
    EXPECT_NEAR(crow->motionDirrection.y, -1.0f, 1e-4f) << "away from the lever above it";
    Run(State::FlyAway, 2);
    Steps(60, kDt);
    EXPECT_LT(crow->transform().position().y, hover.y - 2);
}

TEST_F(CrowTest, ItCawsEveryFiveToFifteenSeconds) {
    crow->t_caarTime = 0.5f;
    std::vector<float> caws;
    std::string before = Playing(crow->m_skeletonAnimator);
    for (float t = 0; t < 60; t += kDt) {
        Step(kDt);
        const std::string now = Playing(crow->m_skeletonAnimator);
        // Only the change into caar is stored, so a caw that lasts many frames counts once.
        if (now == "caar" && before != "caar") caws.push_back(t);
        if (before == "caar" && now != "caar") { EXPECT_EQ(now, "idle"); }
        before = now;
    }
    // With a first caw near 0.5 s and gaps of at most 15 s, even the slowest run caws near 0.5,
    // 15.5, 30.5 and 45.5 s, which makes four.
    ASSERT_GE(caws.size(), 4u);
    for (size_t i = 1; i < caws.size(); ++i) {
        EXPECT_GE(caws[i] - caws[i - 1], 5.0f - kDt);
        EXPECT_LE(caws[i] - caws[i - 1], 15.0f + 2 * kDt);
    }
}

TEST_F(CrowTest, ACrowWithoutAPerchHoversAndWithoutASkeletonDoesNothing) {
    // There are two ways to have no perch: the point was not set, or it was set but its object has
    // been destroyed. Both must end in the same hover.
    for (bool objectGone : {false, true}) {
        SCOPED_TRACE(objectGone);
        if (objectGone) {
            SetUp();
            // Taken while the perch still exists, so the stored point later refers to a destroyed
            // object and is not merely an empty reference.
            const engine::Ref<engine::GameObject> gone(perch);
            engine::Object::DestroyImmediate(perch);  // the crow, its child, goes with it
            crow = engine::Instantiate(engine::TemplateRef{"Templates/Crow"}, Vec3{0.5f, 1.0f, 0})->GetComponent<CrownAI>();
            crow->lastGoodPoint = GoodPoint{Vec3{0.5f, 1.0f, 0}, gone};
            crow->hasGoodPoint = true;
        } else {
            crow->hasGoodPoint = false;
        }
        crow->t_caarTime = 1000;
        lever->OnTurnOn();
        Run(State::FlyAway, 2);
        Run(State::Idle, 6);
        const Vec3 hover = crow->transform().position();
        // Longer than the 12 s maximum wait, so the moment of flying back has passed. The count of
        // 1 shows that the message is not repeated while the crow hovers on.
        Steps(static_cast<int>(20 / kDt), kDt);
        EXPECT_EQ(crow->crowState, State::Idle);
        EXPECT_EQ(crow->transform().position(), hover);
        EXPECT_EQ(CountLogged("no perch to fly back to"), 1);
        engine::World::Reset();
    }

    SetUp();
    // Without its animator the crow must not react at all: two seconds after the event it is still
    // idle on its perch.
    crow->m_skeletonAnimator = nullptr;
    lever->OnTurnOn();
    Steps(120, kDt);
    EXPECT_EQ(crow->crowState, State::Idle);
    EXPECT_EQ(crow->transform().parent(), &perch->transform());
    EXPECT_EQ(CountLogged("a crow needs the world skeleton of its animator"), 1);
}

// ---------------------------------------------------------------- cow
class CowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cow tests pass this same 0.02 s to Step, so the frame and the physics step have one
        // length.
        engine::Time::fixedDeltaTime = 0.02f;
        engine::Random::Global().Seed(5);
        cow = engine::Instantiate(engine::TemplateRef{"Templates/Cow"}, Vec3{0, 2, 0})->GetComponent<Cow>();
        ASSERT_NE(cow, nullptr);
        body = cow->m_rigidbody.get();
    }
    // Floats with a constant velocity (no gravity).
    void Drift(float vy) {
        body->SetGravityScale(0);
        body->SetVelocity({0, vy});
    }
    // A static box 1 high centred at y = -0.5, which puts its top at y = 0.
    void Floor() {
        engine::GameObject* f = engine::GameObject::Create("Floor");
        f->transform().SetPosition({0, -0.5f, 0});
        f->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        f->AddComponent<engine::BoxCollider2D>()->SetSize({8, 1});
    }
    std::string Anim() const { return Playing(cow->m_skeletonAnimator); }
    Cow* cow = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

TEST_F(CowTest, SlowSinkingStaysGroundedFasterIsAirborneAndAFastFallPlaysFall) {
    struct Case {
        float vy;
        bool grounded;
        const char* anim;
    };
    for (Case c : {Case{-0.005f, true, "idleGrounded"}, Case{-0.02f, false, "idle_air"}, Case{-0.5f, false, "idle_air"},
                   Case{-1.5f, false, "fall"}}) {
        SCOPED_TRACE(c.vy);
        SetUp();
        // With no one-shot idles left, a random one cannot take the place of the expected name.
        cow->singleUseIdles.clear();
        cow->changeIdleTime = 0;
        Drift(c.vy);
        Steps(30, 0.02f);
        EXPECT_EQ(cow->isGrounded, c.grounded);
        EXPECT_NEAR(cow->velocity.y, c.vy, 1e-4f);
        EXPECT_EQ(Anim(), c.anim);
    }
}

TEST_F(CowTest, ALandingContactAtItsFeetGroundsItAndPlaysGrounded) {
    struct Case {
        float above;
        bool lands;
    };
    // Heights are relative to the cow's position: a contact up to 0.05 above it lands the cow, one
    // at 0.06 does not.
    for (Case c : {Case{-0.3f, true}, Case{0.05f, true}, Case{0.06f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.above);
        SetUp();
        Drift(-2);
        Steps(3, 0.02f);
        ASSERT_FALSE(cow->isGrounded);
        engine::Collision2D hit;
        hit.count = 1;
        hit.points[0].point = {0, cow->transform().position().y + c.above};
        cow->OnCollisionEnter2D(hit);
        EXPECT_EQ(cow->isGrounded, c.lands);
        EXPECT_EQ(Anim() == "grounded", c.lands);
    }

    // A real drop onto a floor.
    SetUp();
    Floor();
    // The cow starts out grounded, so the test first waits for it to leave that state; otherwise
    // the next wait would end at once, with the cow still in the air.
    ASSERT_TRUE(StepUntil([&] { return !cow->isGrounded; }, 10, 0.02f));
    bool landed = StepUntil([&] { return cow->isGrounded; }, 200, 0.02f);
    ASSERT_TRUE(landed);
    EXPECT_EQ(Anim(), "grounded");
    EXPECT_NEAR(cow->transform().position().y, 0, 0.05f) << "on the floor's top";
}

TEST_F(CowTest, OnTheGroundOneShotIdlesComeEveryThreeToNineSecondsPlusTheirLength) {
    Floor();
    cow->transform().SetPosition({0, 0, 0});
    body->Teleport({0, 0}, 0);
    std::vector<std::pair<float, std::string>> starts;
    std::string before;
    for (float t = 0; t < 80; t += 0.02f) {
        Step(0.02f);
        const std::string now = Anim();
        if (now != before) starts.emplace_back(t, now);
        before = now;
    }
    std::vector<float> oneShots;
    for (size_t i = 0; i < starts.size(); ++i) {
        const std::string& a = starts[i].second;
        if (a == "idleGraze" || a == "idleMoo") {
            oneShots.push_back(starts[i].first);
            // Guards the read of the next entry: a one-shot at the end of the list has no
            // successor.
            ASSERT_LT(i + 1, starts.size());
            EXPECT_EQ(starts[i + 1].second, "idleGrounded") << "the ground idle between one-shots";
        }
    }
    ASSERT_GE(oneShots.size(), 5u);
    for (size_t i = 1; i < oneShots.size(); ++i) {
        const float gap = oneShots[i] - oneShots[i - 1];
        // Two starts are apart by the first one-shot's length plus the wait: at least 1.4 + 3 =
        // 4.4 s and at most 2.4 + 9 = 11.4 s, with 0.05 s of slack.
        EXPECT_GE(gap, 3.0f + 1.4f - 0.05f);
        EXPECT_LE(gap, 9.0f + 2.4f + 0.05f);
    }

    // With no one-shot idles it keeps the ground idle.
    SetUp();
    Floor();
    body->Teleport({0, 0}, 0);
    cow->singleUseIdles.clear();
    // Two seconds to settle. The 600 steps after them cover 12 s, longer than the longest wait for
    // a one-shot.
    Steps(100, 0.02f);
    for (int i = 0; i < 600; ++i) {
        Step(0.02f);
        ASSERT_EQ(Anim(), "idleGrounded");
    }
}

TEST_F(CowTest, ItIsHeldStillOnItsRopeAndFallsWhenReleased) {
    engine::GameObject* rope = engine::GameObject::Create("Rope");
    cow->rope = rope;
    cow->isInRope = true;
    const float y0 = cow->transform().position().y;
    // Two seconds on the rope. Speed, height and animation are all checked, since a cow that
    // slipped slowly could still pass on its animation alone.
    Steps(100, 0.02f);
    EXPECT_GT(cow->velocity.y, -0.2f) << "the rope takes away the fall of every step";
    EXPECT_GT(cow->transform().position().y, y0 - 0.5f);
    EXPECT_EQ(Anim(), "idle_air");

    cow->ReleaseCowFromRope();
    EXPECT_FALSE(cow->isInRope);
    // The release also switches the rope object off, not just the cow's own flag.
    EXPECT_FALSE(rope->activeSelf());
    Steps(30, 0.02f);
    EXPECT_LT(cow->velocity.y, -1.0f);
    EXPECT_EQ(Anim(), "fall");
}

TEST_F(CowTest, ACowWithoutBodyOrAnimatorLogsOnceAndDoesNothing) {
    cow->m_rigidbody = nullptr;
    Steps(20, 0.02f);
    EXPECT_EQ(CountLogged("a cow needs its body and its animator"), 1);
    EXPECT_TRUE(cow->isGrounded);
    EXPECT_EQ(cow->targetAnim, nullptr);
}

// ---------------------------------------------------------------- bar and fader
class BarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* g = engine::GameObject::Create("Bar");
        // The object stays inactive while its parts are added and wired, and is activated last, so
        // the bar starts up with its fields already set.
        g->SetActive(false);
        mask = engine::GameObject::Create("Fill", &g->transform());
        fader = g->AddComponent<SpritesAppearController>();
        for (const char* n : {"Frame", "Glow"}) {
            auto* r = engine::GameObject::Create(n, &g->transform())->AddComponent<engine::SpriteRenderer>();
            // Fully transparent, with unequal channels, so a fade that touched more than the alpha
            // would show.
            r->color = engine::Color{0.8f, 0.6f, 0.2f, 0};
            fader->sprites.push_back(r);
        }
        fader->sprites.insert(fader->sprites.begin(), nullptr);  // an empty slot
        fader->appearSpeed = 4;
        fader->disappearSpeed = 4;
        fader->disappearDelay = 0.5f;
        bar = g->AddComponent<BarFiller>();
        bar->fillerMask = mask;
        bar->changePercentSpeed = 2;
        bar->appearController = fader;
        bar->maxScale = 3;
        bar->maxOffset = -1.5f;
        g->SetActive(true);
    }
    // Index 0 holds the empty slot, so the first real sprite is at 1.
    float Alpha() const { return fader->sprites[1]->color.a; }
    engine::GameObject* mask = nullptr;
    SpritesAppearController* fader = nullptr;
    BarFiller* bar = nullptr;
};

TEST_F(BarTest, ABarFillsOverItsTimeWithItsFaderShownThenHidden) {
    // At 0 the scale is 0 * 3 = 0 and the mask sits at the full offset of -1.5.
    EXPECT_FLOAT_EQ(mask->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(mask->transform().localPosition().x, -1.5f);

    // A negative value is refused outright: no fader, no routine, and the current value stays 0.
    bar->NewPercentSet(-0.5f);
    EXPECT_FALSE(fader->state);
    EXPECT_FALSE(bar->changePercentRoutine.IsRunning());
    EXPECT_FLOAT_EQ(bar->curPercent, 0);

    bar->NewPercentSet(0.5f);
    EXPECT_TRUE(fader->state);
    float t = 0;
    while (bar->curPercent < 0.5f && t < 2) {
        Step(kDt);
        t += kDt;
    }
    // The change takes 1 / 2 = 0.5 s and not 0.5 / 2 = 0.25 s, so the speed counts whole changes
    // per second, not units of fill.
    EXPECT_NEAR(t, 1 / bar->changePercentSpeed, 2 * kDt);
    // Half filled, the scale is 0.5 * 3 = 1.5 and the offset has shrunk to -1.5 * (1 - 0.5) =
    // -0.75.
    EXPECT_FLOAT_EQ(mask->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(mask->transform().localPosition().x, -0.75f);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "shown by then";

    // Hidden after the delay plus the fade-out.
    Step(kDt);
    // One frame after the value is reached the fader has been told to hide. Its flag changes at
    // once, while the alpha holds until the delay is over.
    EXPECT_FALSE(fader->state);
    Steps(static_cast<int>(0.5f / kDt) - 2, kDt);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "still within the delay";
    bool hidden = StepUntil([&] { return Alpha() == 0; }, 60, kDt);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(fader->appearRoutine.IsRunning());
    EXPECT_FLOAT_EQ(fader->sprites[2]->color.r, 0.8f) << "colour kept";

    // No upper bound.
    bar->NewPercentSet(1.5f);
    Steps(60, kDt);
    EXPECT_FLOAT_EQ(bar->curPercent, 1.5f);
}

TEST_F(BarTest, AFaderWithoutSpritesEndsAtOnceAndRepeatsDoNothing) {
    // With nothing but an empty slot there is nothing to fade, so the routine has ended by the
    // time Appear returns, while the state still changes.
    fader->sprites = {nullptr};
    fader->Appear();
    EXPECT_TRUE(fader->state);
    EXPECT_FALSE(fader->appearRoutine.IsRunning());
    fader->Disappear();
    Steps(40, kDt);
    EXPECT_FALSE(fader->state);
    EXPECT_FALSE(fader->appearRoutine.IsRunning());

    SetUp();
    fader->Appear();
    Steps(5, kDt);
    // Partway through the fade-in. A second Appear that restarted the fade would leave the alpha
    // below this value after one step.
    const float mid = Alpha();
    fader->Appear();  // already shown: the running fade goes on
    Step(kDt);
    EXPECT_GT(Alpha(), mid);
}

// ---------------------------------------------------------------- content
TEST(AmbientContent, EveryAnimationTheCreaturesNameResolves) {
    struct Entry {
        const char* creature;
        std::vector<const char*> names;
    };
    for (const Entry& e : {Entry{"Cow", {"idle_air", "fall", "grounded", "idleGrounded", "idleGraze", "idleMoo"}},
                           Entry{"Crow", {"idle", "Up", "Fly", "down", "caar"}}}) {
        for (const char* n : e.names) {
            auto* r = engine::Resources::Load<engine::AnimationReference>(std::string("Animations/") + e.creature + "/" + n);
            ASSERT_NE(r, nullptr) << e.creature << " " << n;
            // A reference can load and still name an animation that its skeleton data lacks, so
            // both are checked.
            EXPECT_NE(r->GetAnimation(), nullptr) << e.creature << " " << n;
            EXPECT_GT(r->Duration(), 0) << e.creature << " " << n;
        }
    }
    auto* knight = engine::Resources::Load<engine::SkeletonData>("Skeletons/Knight");
    ASSERT_NE(knight, nullptr);
    for (const char* skin : {"default", "gold", "dark", "2", "3"}) EXPECT_NE(knight->FindSkin(skin), nullptr) << skin;
    // This test has no fixture, so it clears the world itself.
    engine::World::Reset();
}

}  // namespace
