// The creature core on the CreatureYard: the kinematic walker (ramp-up, slopes, steps, falling,
// other creatures, the stuck timer), the motion lock, states and death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "actors/LayerController.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/physics2d.h"
#include "yard_fixture.h"

using engine::Vec2;
using engine::Vec3;

namespace yard {
namespace {

// Runs creatures through the yard's physics and checks their motion, ground state, position and
// log output. Walking tests place a creature, give it a wanted direction and advance with Frame. A
// step's contacts set the normal and the vertical motion that the next step's move uses, so
// expected values lag a contact by one step. Other tests call a single rule, such as the stuck
// timer, the motion lock or death, on a probe whose counters record which hooks ran. The captured
// log is shared by the checks within a test, so the order of calls matters wherever a message is
// expected.
constexpr Vec3 kUp{0, 1, 0};
float Deg(Vec3 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }
Vec3 Gravity() { return Vec3(engine::Physics2D::gravity(), 0); }
// Counts log entries, not occurrences: a message that holds the fragment twice adds one. Used
// where a message must appear exactly once, which a plain "was it logged" check cannot show.
int CountLogged(const std::string& fragment) {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

using CreatureTest = YardTest;

TEST_F(CreatureTest, LayerTableAndKillableMask) {
    // Four bits are set: 12, 16, 21 and 26. The loop below names four layers that must all be
    // among them.
    EXPECT_EQ(LayerController::killableMask, 0x04211000u);
    EXPECT_EQ(LayerController::lavaInteractableMask, 0x00017C10u);
    for (const char* name : {"Player", "Princess", "Enemy", "MinigameRat"})
        EXPECT_TRUE(LayerController::IsKillable(engine::Layers::NameToLayer(name))) << name;
    for (const char* name : {"Default", "Floor", "Gold", "IntoTexture"})
        EXPECT_FALSE(LayerController::IsKillable(engine::Layers::NameToLayer(name))) << name;
    EXPECT_EQ(engine::Layers::NameToLayer("Floor"), static_cast<int>(LayerController::Layer::Floor));
    // Bit 0 is Default and bit 15 is Floor, so together they make 0x8001.
    EXPECT_EQ(LayerController::GetLayerMask({LayerController::Layer::Default, LayerController::Layer::Floor}), 0x8001u);
    // Layer 40 lies outside a 32-bit mask. Even a mask with all bits set must answer no, and
    // shifting by 40 would be undefined, so the range has to be tested before the shift.
    EXPECT_FALSE(LayerController::CheckCondition(40, 0xFFFFFFFFu));
}

TEST_F(CreatureTest, WalksAtMotionSpeedAfterAQuarterSecondOfRampUp) {
    MovableCreature* w = Warrior();
    ASSERT_NE(w, nullptr);
    std::vector<float> x, applied;
    for (int i = 0; i < 19; ++i) {  // still on the flat floor

        Frame();
        x.push_back(w->transform().position().x);
        applied.push_back(w->motionDirrection.x);
    }
    // The applied motion grows by 4 x step time per step towards the desired one.
    EXPECT_NEAR(applied[0], 0.08f, 1e-4f);
    // Index 5 is the sixth step: 6 x 0.08 = 0.48.
    EXPECT_NEAR(applied[5], 0.48f, 1e-4f);
    EXPECT_NEAR(applied[11], 0.96f, 1e-4f);
    // Twelve steps give 0.96. The thirteenth would give 1.04 and is held at 1.
    EXPECT_FLOAT_EQ(applied[12], 1.0f) << "full speed after 13 steps, 0.26 s";
    // Starts at 13 so that the step being measured ran at full motion. At 4 units per second that
    // is 0.08 per step.
    for (size_t i = 13; i < x.size(); ++i) EXPECT_NEAR((x[i] - x[i - 1]) / kDt, 4.0f, 0.02f) << "step " << i;
    EXPECT_TRUE(w->isGrounded);
}

TEST_F(CreatureTest, OnTheRampTheMotionTurnsAlongTheSurfaceTheStepAfterTheFirstSlopedContact) {
    MovableCreature* w = Warrior();
    // The normal of a surface rising 20 degrees to the right leans back to the left, about (-0.34,
    // 0.94).
    const Vec3 slope{-std::sin(20 * 3.14159265f / 180), std::cos(20 * 3.14159265f / 180), 0};
    int first = -1;
    // The 200 frames are only a limit for a creature that never arrives. The loop ends at the
    // first normal that is not straight up.
    for (int i = 0; i < 200 && first < 0; ++i) {
        Frame();
        // After a frame the contacts of its step have set the normal the next move turns along.
        if (w->collisionNormal != kUp) first = i;
        else ASSERT_EQ(w->motionDirrection.y, 0.0f) << "flat ground: no turn (step " << i << ")";
    }
    ASSERT_GE(first, 0) << "never met the ramp";
    EXPECT_NEAR(w->collisionNormal.x, slope.x, 1e-3f);
    EXPECT_NEAR(w->collisionNormal.y, slope.y, 1e-3f);
    // The first sloped contact must come at the foot of the ramp. Farther on, the normal would
    // have been picked up late.
    EXPECT_LT(w->transform().position().x, kRampStart + 0.3f);
    EXPECT_EQ(w->motionDirrection.y, 0.0f) << "the step of the contact itself moved flat";
    // Copied because the next frame's contacts write collisionNormal again, while the check needs
    // the normal that this frame's move turned along.
    const Vec3 contactNormal = w->collisionNormal;
    Frame();
    EXPECT_EQ(w->motionDirrectionNormal, contactNormal);
    // Turned up the slope; the same step's smoothing already eases it a little back to the flat wish.
    EXPECT_GT(Deg(w->motionDirrection), 12.0f);
    // The ramp's own 20 degrees is the upper limit. Smoothing towards the flat wish can only lower
    // the angle, hence the looser bound above.
    EXPECT_LE(Deg(w->motionDirrection), 20.01f);
}

TEST_F(CreatureTest, StandingStillOnTheRampStaysZeroAndDoesNotSlide) {
    MovableCreature* w = Warrior();
    const float x = -0.8f;
    // The ramp's height at x is the floor plus the distance from the ramp's start times tan 20.
    // The extra 0.02 starts the creature just above the surface instead of inside it.
    Place(w, {x, kFloorTop + (x - kRampStart) * std::tan(20 * 3.14159265f / 180) + 0.02f});
    Frames(25);  // settle onto the slope
    const Vec3 at = w->transform().position();
    for (int i = 0; i < 100; ++i) {
        Frame();
        // Compared exactly, because any remainder left by turning or smoothing would creep down or
        // up the slope over the 100 steps.
        ASSERT_EQ(w->motionDirrection, Vec3{}) << "step " << i;
    }
    EXPECT_TRUE(w->isGrounded);
    EXPECT_NEAR(w->transform().position().x, at.x, 0.01f);
    EXPECT_NEAR(w->transform().position().y, at.y, 0.01f);
}

TEST_F(CreatureTest, ALowStepIsClimbedButNotUnderAWallWithinReach) {
    MovableCreature* w = Warrior();
    Place(w, {0.3f, kPlateauTop + 0.005f});
    w->SetMotionVector({1, 0, 0}, nullptr);
    bool climbed = false;
    // Stops as soon as the creature has climbed, stands again and is 0.3 past the step's edge, so
    // that the kerb part below starts from a standing creature.
    for (int i = 0; i < 60 && !(climbed && w->isGrounded && w->transform().position().x > kStepX + 0.3f); ++i) {
        Frame();
        if (w->gravityMotion == Vec3{0, 25, 0}) climbed = true;  // set by the contact, used by the next move
    }
    EXPECT_TRUE(climbed) << "a step 0.16 high, below half the capsule's width";
    EXPECT_GT(w->transform().position().x, kStepX + 0.3f);
    EXPECT_NEAR(w->transform().position().y, kPlateauTop + kStepHeight, 0.03f) << "standing on the step";

    // Now at the kerb: just as low, but the wall's face is within 0.4 ahead at 0.6 up.
    bool climbedKerb = false;
    bool stuck = false;
    // At 0.02 s a step this is 3 seconds, well over the second of pushing that raises the stuck
    // flag.
    for (int i = 0; i < 150; ++i) {
        Frame();
        if (w->gravityMotion == Vec3{0, 25, 0}) climbedKerb = true;
        // Latched, since the flag itself can clear again before the loop ends.
        stuck = stuck || w->stuckInPlaceToLong;
    }
    EXPECT_FALSE(climbedKerb);
    EXPECT_LT(w->transform().position().x, kKerbX);
    EXPECT_NEAR(w->transform().position().y, kPlateauTop + kStepHeight, 0.03f);
    EXPECT_TRUE(stuck) << "pushing against the kerb for more than a second";

    // Without the wall the same kerb is climbed.
    engine::GameObject::Find("Wall")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    // The wanted motion set at the start still holds, so the disabled wall is the one thing that
    // has changed.
    for (int i = 0; i < 40 && !climbedKerb; ++i) {
        Frame();
        if (w->gravityMotion == Vec3{0, 25, 0}) climbedKerb = true;
    }
    EXPECT_TRUE(climbedKerb);
}

TEST_F(CreatureTest, WithoutGroundItFallsTwoStepsAfterTheLastContactFromOneStepOfGravity) {
    // Taken out of the yard so that he cannot touch the probe or walk into it.
    Warrior()->gameObject()->SetActive(false);
    ProbeCreature* p = MakeProbe("Probe", "Enemy", {-2.8f, kFloorTop});
    Frames(10);
    ASSERT_TRUE(p->isGrounded);
    ASSERT_EQ(p->looseGround, 0);
    // Disabling the collider takes the ground away without moving the creature, so the steps can
    // be counted from its last contact.
    engine::GameObject::Find("Floor")->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    Frame();
    EXPECT_TRUE(p->isGrounded);
    Frame();
    EXPECT_TRUE(p->isGrounded) << "still grounded two steps after the last ground contact";
    Frame();
    EXPECT_FALSE(p->isGrounded);
    // Counts losses of ground, not steps in the air: it is still 1 after the further frames below.
    EXPECT_EQ(p->looseGround, 1);
    // The ground test starts the fall from one step of gravity; that step's move adds its own.
    Vec3 g = Gravity() * kDt;
    // One step of gravity from the ground test and one from the move that follows in the same
    // step. From then on each step adds one more, so the next frame gives three.
    EXPECT_NEAR(p->gravityMotion.y, 2 * g.y, 1e-4f);
    Frame();
    EXPECT_NEAR(p->gravityMotion.y, 3 * g.y, 1e-4f);
    Frames(10);
    EXPECT_EQ(p->looseGround, 1);
    // Neither settling on the floor at the start nor the fall raised the landing count.
    EXPECT_EQ(p->grounded, 0);

    // The ground test alone: a grounded creature whose re-check time ran out.
    p->isGrounded = true;
    p->t_recheckGroundFixedSeconds = 0;
    p->GroundTest();
    EXPECT_FALSE(p->isGrounded);
    // Called on its own, the ground test leaves exactly one step of gravity, as no move follows to
    // add a second.
    EXPECT_EQ(p->gravityMotion, g);
    EXPECT_EQ(p->looseGround, 2);
}

TEST_F(CreatureTest, TouchingAnotherCreatureNeverGroundsOrClimbs) {
    // Dropped onto the knight's head: it never counts as ground.
    ProbeCreature* onTop = MakeProbe("OnTop", "Enemy", {-2.4f, kWalkwayTop + 1.1f + 0.02f});
    // Walking into the knight along the walkway: a creature is no step either.
    ProbeCreature* walker = MakeProbe("Walker", "Enemy", {-3.0f, kWalkwayTop});
    Frame();
    walker->SetMotionVector({1, 0, 0}, nullptr);
    Frames(60);
    EXPECT_FALSE(onTop->isGrounded);
    EXPECT_EQ(onTop->grounded, 0);
    EXPECT_FALSE(onTop->climbed);
    // Without this height check, a creature that had slid off the knight and was still falling
    // would also pass as not grounded.
    EXPECT_GT(onTop->transform().position().y, kWalkwayTop + 0.8f) << "it rests on the knight, airborne";
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_FALSE(walker->climbed);
    // An unchanged height shows that the contact with the knight gave no upward push.
    EXPECT_NEAR(walker->transform().position().y, kWalkwayTop, 0.03f);
}

TEST_F(CreatureTest, StuckTable) {
    ProbeCreature* p = MakeProbe("Stuck", "Enemy", {-1, 3});
    // The timer gains 0.02 per step, so it reads 0.02, 0.04 and then 0.06, the first value above
    // 0.05.
    p->timeToStuck = 0.05f;  // three steps of wanted motion in place
    // Matches the starting place, so that the first row measures no displacement.
    p->lastPosition = Vec3{-1, 3, 0};
    struct Row {
        bool wanted;
        float move;  // x displacement before the step
        bool flag;
        float timer;
    } rows[] = {
        {true, 0.00f, false, 0.02f}, {true, 0.01f, false, 0.04f}, {true, 0.01f, true, 0.06f},
        {false, 0.00f, false, 0.06f},  // no wanted motion: the flag clears, the timer keeps
        {true, 0.00f, true, 0.08f},    {true, 0.02f, true, 0.10f},
        {true, 0.02f, false, 0.00f},   // 0.06 from the last displacement: the timer starts again
        {true, 0.00f, false, 0.02f},
    };
    float x = -1;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        p->motionDirrectionRaw = r.wanted ? Vec3{1, 0, 0} : Vec3{};
        // Displacement is measured from lastPosition, which stays put while the timer runs. Small
        // moves therefore add up: 0.01 + 0.01 + 0.02 = 0.04 is still in place, and the next 0.02
        // makes 0.06 and restarts the timer.
        x += r.move;
        p->transform().SetPosition({x, 3, 0});
        p->StuckDetectionLogic();
        EXPECT_EQ(p->stuckInPlaceToLong, r.flag) << "row " << i;
        EXPECT_NEAR(p->t_stuckTime, r.timer, 1e-5f) << "row " << i;
    }
    EXPECT_NEAR(p->lastPosition.x, x, 1e-5f);
    // A negative start postpones the next flag: from -0.3 the timer needs 0.3 s more of blocked
    // motion to pass timeToStuck.
    p->ExitFromStuck(-0.3f);
    EXPECT_FALSE(p->stuckInPlaceToLong);
    EXPECT_FLOAT_EQ(p->t_stuckTime, -0.3f);
}

TEST_F(CreatureTest, MotionLockTable) {
    ProbeCreature* p = MakeProbe("P", "Enemy", {-1, 3});
    engine::GameObject* lift = engine::GameObject::Create("Lift");
    engine::GameObject* rope = engine::GameObject::Create("Rope");
    // The rows form one sequence. The owner and the wanted motion left by a row are the starting
    // point of the next, so rows cannot be reordered or removed singly.
    struct Row {
        std::function<bool()> call;
        bool result;
        const char* logged;  // nullptr: no message
        Vec3 raw;            // the desired motion afterwards
    };
    // The calls are wrapped so that they run inside the loop, after the log capture has been
    // restarted, and not while the table is being built.
    auto set = [&](Vec3 m, engine::GameObject* o) { return [=] { return p->SetMotionVector(m, o); }; };
    // Taking and releasing control return a fixed true here, so for these rows the result column
    // carries no information. The log and the wanted motion do the checking.
    auto own = [&](engine::GameObject* o) { return [=] { p->SetControllOwner(o); return true; }; };
    auto release = [&](engine::GameObject* o) { return [=] { p->RemoveOwner(o); return true; }; };
    Row rows[] = {
        {set({0, 2, 0}, nullptr), true, nullptr, {0, 1, 0}},
        {set({3, 0, 0}, lift), true, nullptr, {1, 0, 0}},  // without an owner anyone is accepted
        {own(lift), true, "<color=red>[P] перешёл под управление объекта [Lift] и двигается по его логике</color>", {1, 0, 0}},
        {set({0, 1, 0}, nullptr), false, "P не может установить движение от [] неизвестного овнера, так как есть конкретный овнер Lift", {1, 0, 0}},
        {set({0, 1, 0}, rope), false, "P не может установить движение от [Rope] неизвестного овнера, так как есть конкретный овнер Lift", {1, 0, 0}},
        {set({-2, 0, 0}, lift), true, nullptr, {-1, 0, 0}},
        {own(rope), true, "[P] не может перейти под контроль [Rope], так как уже под контролем [Lift]", {-1, 0, 0}},
        {release(rope), true, "[Rope] не может снять контроль с [P] так как он под контролем у [Lift]", {-1, 0, 0}},
        {release(lift), true, nullptr, {0, 0, 0}},  // the owner lets go: the creature stops
        {set({0, -1, 0}, rope), true, nullptr, {0, -1, 0}},
        {own(nullptr), true, "<color=green>[P] Установлен базовый контроль</color>", {0, -1, 0}},
        {own(p->gameObject()), true, nullptr, {0, -1, 0}},
        {own(lift), true, "[P] НЕ МОЖЕТ КОНТРОЛИРОВАТЬ САМ СЕБЯ !!! Установите null в таком случае", {0, -1, 0}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Restarted before each call, so that a message from an earlier row cannot satisfy a later
        // one.
        engine::Log::StopCapture();
        engine::Log::StartCapture();
        EXPECT_EQ(rows[i].call(), rows[i].result) << "row " << i;
        if (rows[i].logged) {
            EXPECT_TRUE(Logged(rows[i].logged)) << "row " << i;
        }
        EXPECT_EQ(p->motionDirrectionRaw, rows[i].raw) << "row " << i;
    }
    EXPECT_EQ(p->controllOwner.get(), p->gameObject()) << "owning itself, it refused the lift";
    // A refused owner change names both objects, and the motion lock error is an error.
    bool anError = false;
    // The capture was last restarted before the final row, so the error sought here is the refusal
    // to hand over a creature that owns itself.
    for (const engine::LogEntry& e : engine::Log::Captured()) anError = anError || e.type == engine::LogType::Error;
    EXPECT_TRUE(anError);
    p->StopCharacter(0.5f);
    EXPECT_EQ(p->motionDirrectionRaw, Vec3{});
    EXPECT_FLOAT_EQ(p->GetMotionDelay(), 0.5f);
}

TEST_F(CreatureTest, SetStateRefusesDeadAndSkipsTheHookForTheSameState) {
    ProbeCreature* p = MakeProbe("P", "Enemy", {-1, 3});
    // A new creature is already IDLE, which makes this the same-state case.
    EXPECT_TRUE(p->SetState(CreatureBase::ECreatureState::IDLE));
    EXPECT_EQ(p->stateChanges, 0) << "the same state: true, no hook";
    EXPECT_TRUE(p->SetState(CreatureBase::ECreatureState::COMBAT));
    EXPECT_EQ(p->stateChanges, 1);
    // Written directly, to test the refusal without the events and animation that Die brings.
    p->creatureState = CreatureBase::ECreatureState::DEAD;
    EXPECT_FALSE(p->SetState(CreatureBase::ECreatureState::IDLE));
    // The dead check comes before the same-state check. Otherwise asking for DEAD again would
    // return true like any repeated state.
    EXPECT_FALSE(p->SetState(CreatureBase::ECreatureState::DEAD));
    EXPECT_EQ(p->stateChanges, 1);
    EXPECT_EQ(p->GetState(), CreatureBase::ECreatureState::DEAD);
}

TEST_F(CreatureTest, DieRaisesItsEventFirstThenLogsStoresDeadPlaysDieAndReportsOnlyEnemies) {
    ProbeCreature* p = MakeProbe("Probe", "Enemy", {-1, 3});
    Frame();
    std::vector<WinLooseCondition::Condition> reported;
    EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) { reported.push_back(c); });
    bool eventSawAlive = false;
    p->DieEvent.Add([&] {
        // Sampled while the event is being raised: the state, the log line and the report must all
        // still be untouched. Checks made after Die could not tell the order.
        eventSawAlive = p->GetState() != CreatureBase::ECreatureState::DEAD && !Logged("Creature die") && reported.empty();
    });
    p->Die();
    EXPECT_TRUE(eventSawAlive) << "DieEvent comes before anything else";
    EXPECT_TRUE(Logged("<color=magenta> Creature die Probe </color>"));
    EXPECT_EQ(p->GetState(), CreatureBase::ECreatureState::DEAD);
    // Die does not go through SetState, so code placed in the state hook does not run on death.
    EXPECT_EQ(p->stateChanges, 0) << "DEAD is stored directly";
    engine::TrackEntry* e = p->GetAnimator()->GetEntry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->AnimationName(), "die");
    EXPECT_FALSE(e->loop);
    EXPECT_FLOAT_EQ(e->mixDuration, 0.2f);
    // The animation lock is pushed 9999 seconds ahead, so an ordinary later animation does not
    // replace the death.
    EXPECT_NEAR(p->GetAnimator()->t_unlockAnimation, engine::Time::time + 9999, 0.01);
    EXPECT_EQ(reported, std::vector<WinLooseCondition::Condition>{WinLooseCondition::Condition::ENEMY_DIES});

    // Only enemies count toward "KILL THE ENEMY".
    using T = CreatureBase::ECreatureType;
    for (auto [type, counts] : {std::pair{T::Hero, false}, {T::Enemy, true}, {T::LonerEnemy, true},
                                {T::GroupedEnemy, true}, {T::Princess, false}}) {
        // The handler added above keeps appending, so the list is emptied before each death is
        // counted.
        reported.clear();
        ProbeCreature* c = MakeProbe("Other", "Enemy", {1, 3});
        // The layer is "Enemy" for all five, so the type alone decides whether the death is
        // reported.
        c->creatureType = type;
        c->Die();
        EXPECT_EQ(reported.size(), counts ? 1u : 0u) << static_cast<int>(type);
    }
    reported.clear();
    Knight()->Die();
    EXPECT_TRUE(reported.empty()) << "the knight's death is never an enemy's";
}

TEST_F(CreatureTest, AMovableCreatureWithoutItsPartsLogsOnceAndRunsWithout) {
    engine::GameObject* g = engine::GameObject::Create("Bare");
    auto* c = g->AddComponent<MovableCreature>();
    c->SetMotionVector({1, 0, 0}, nullptr);
    Frames(20);
    // Twenty frames with motion wanted must not repeat the message, and a single line has to name
    // all the missing parts.
    EXPECT_EQ(CountLogged("[Bare] movable creature without rigid body, capsule collider, animation set"), 1);
    // Without a capsule the width is 0, so callers get a number and need no check of their own.
    EXPECT_EQ(c->CapsuleWidth(), 0.0f);
    c->Die();  // no animation set: nothing to play
    EXPECT_EQ(c->GetState(), CreatureBase::ECreatureState::DEAD);
    // Stepping on after death shows that the dead state also runs without a body or an animation
    // set.
    Frames(2);
}

}  // namespace
}  // namespace yard
