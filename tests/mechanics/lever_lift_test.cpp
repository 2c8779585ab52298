// Levers and lifts: the swing, its events and refusals; the ride, its reversal and the protection
// of a rider; a knight carried by re-parenting.
#include <gtest/gtest.h>

#include <cmath>

#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Elevator.h"
#include "mechanics/EnvironmentLever.h"
#include "mechanics_fixture.h"

using namespace engine;
using mechanics_test::EventLog;
using State = EnvironmentLever::ELeverState;

namespace {

class Levers : public mechanics_test::MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        GameObject* level = GameObject::Create("Level");
        gameplay = level->AddComponent<GameplayController>();
        level->AddComponent<ActionsController>();
    }
    EnvironmentLever* Lever(bool singleUse, bool autoReturn) {
        GameObject* g = GameObject::Create("Lever");
        GameObject* handle = GameObject::Create("Handle", &g->transform());
        EnvironmentLever* l = g->AddComponent<EnvironmentLever>();
        l->handleParnet = handle;
        l->singleUse = singleUse;
        l->autoReturn = autoReturn;
        l->OnLeverDown.AddListener([this] { ++downs; });
        l->OnLeverUp.AddListener([this] { ++ups; });
        return l;
    }
    static float Angle(EnvironmentLever* l) {
        // Euler angles come back as 0 to 360, so a handle at -60 reads 300 and is turned back to
        // -60.
        float z = l->handleParnet->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    GameplayController* gameplay = nullptr;
    int downs = 0, ups = 0;
};

// A lever that does not return goes down on one tap and up on the next. One that returns comes
// back by itself without raising OnLeverUp, so two taps give 2 downs and 0 ups. A single-use lever
// takes no second tap.
TEST_F(Levers, TheSwingByUseAndReturnWithATapDuringIt) {
    struct Case {
        bool singleUse, autoReturn;
        State after;       // once the first swing (and any return) is over
        bool secondTap;    // a tap after that is taken
        int downs, ups;    // events after both taps
    };
    const Case cases[] = {
        {true, false, State::Down, false, 1, 0},
        {false, false, State::Down, true, 1, 1},
        {true, true, State::Up, false, 1, 0},
        {false, true, State::Up, true, 2, 0},
    };
    for (const Case& c : cases) {
        // The counters belong to the fixture and add up over its levers, so each case starts them
        // at zero.
        downs = ups = 0;
        EnvironmentLever* l = Lever(c.singleUse, c.autoReturn);
        EventLog events;
        l->OnClick();
        Step();
        EXPECT_EQ(l->state, State::Transition);
        EXPECT_FALSE(l->TryToUse());  // refused during the swing
        Run(0.3f);
        // A returning lever may be on its way back by now, so the angle at the bottom, -60, is
        // checked for the others.
        if (!c.autoReturn) {
            EXPECT_NEAR(Angle(l), -60, 0.5f);
            EXPECT_EQ(gameplay->gameplayState, GameplayController::EGameplayState::WaitConstructionMotionDone);
        }
        Run(1.0f);
        EXPECT_EQ(l->state, c.after) << c.singleUse << c.autoReturn;
        // The first use changed the game phase. It is put back to PlayerInput so that the second
        // tap is decided by the lever's own settings.
        gameplay->SetGamePhase(GameplayController::EGameplayState::PlayerInput);
        l->OnClick();
        Run(1.5f);
        EXPECT_EQ(events.Count("ObjectUsed Lever"), c.secondTap ? 2 : 1) << c.singleUse << c.autoReturn;
        EXPECT_EQ(downs, c.downs) << c.singleUse << c.autoReturn;
        EXPECT_EQ(ups, c.ups) << c.singleUse << c.autoReturn;
        Object::DestroyImmediate(l->gameObject());
    }
    EXPECT_TRUE(Logged("Lever Change state -> Down a1[60.00] -> a2[-60.00]"));
}

class Lifts : public Levers {
protected:
    // A lift at the origin riding 4 units up.
    Elevator* Lift(bool moveByCollision = false) {
        GameObject* g = GameObject::Create("Lift");
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        g->AddComponent<BoxCollider2D>()->SetSize({1.5f, 0.2f});
        Elevator* e = g->AddComponent<Elevator>();
        e->pathPosition = {0, 4};
        e->moveByCollision = moveByCollision;
        // Called by hand because the path and the flag are set after the component is added, and
        // its set-up is to work from them.
        e->Awake();
        return e;
    }
    // A knight stand-in on the player layer, standing on the lift.
    Rigidbody2D* Knight() {
        GameObject* k = GameObject::Create("Knight");
        k->SetLayer(12);
        // Half the lift's thickness of 0.2 plus half the knight's height of 1 puts his centre 0.6
        // above the lift's, so he starts just touching it.
        k->transform().SetPosition({0, 0.6f, 0});
        auto* rb = k->AddComponent<Rigidbody2D>();
        rb->SetFixedRotation(true);
        k->AddComponent<BoxCollider2D>()->SetSize({0.4f, 1});
        return rb;
    }
};

TEST_F(Lifts, ARideLastsTenOverItsSpeedAndCarriesItsRider) {
    Elevator* lift = Lift(true);
    Rigidbody2D* knight = Knight();
    EventLog events;
    Run(0.2f, 0.02f);  // he lands and the lift starts
    EXPECT_TRUE(lift->isInTransition);
    EXPECT_EQ(knight->transform().parent(), &lift->transform());
    EXPECT_EQ(events.Count("ObjectUsed Lift"), 1);
    Run(3.5f, 0.02f);
    EXPECT_FALSE(lift->isInTransition);
    EXPECT_NEAR(lift->transform().position().y, 4, 1e-3f);
    EXPECT_NEAR(knight->transform().position().y, 4.6f, 0.1f);
    // Stepping off, he is let go.
    knight->transform().SetPosition({3, 4.6f, 0});
    Run(0.7f, 0.02f);
    EXPECT_EQ(knight->transform().parent(), nullptr);
    EXPECT_FALSE(lift->withPassenger);
}

TEST_F(Lifts, AReversalMidRideContinuesFromWhereItWas) {
    for (bool byObstacle : {true, false}) {
        Elevator* lift = Lift();
        EventLog events;
        lift->ElevatorStart();
        Run(0.1f + 1.0f, 0.02f);  // the start delay, then 30 % of the ride
        ASSERT_NEAR(lift->transationProgress, 0.3f, 0.02f);
        const float y = lift->transform().position().y;
        if (byObstacle) {
            lift->moveBack = true;  // as an obstacle sends it back
            lift->ElevatorStart();
        } else {
            EXPECT_TRUE(lift->TryToUse());
        }
        // Turning round swaps the part done for the part left, 1 - 0.3 = 0.7, so the way back
        // starts at the height reached and needs about 1 s more. A reversal by an obstacle is not
        // a use by the player, so it raises no second ObjectUsed.
        EXPECT_NEAR(lift->transationProgress, 0.7f, 0.02f);
        EXPECT_EQ(events.Count("ObjectUsed Lift"), byObstacle ? 1 : 2);
        Run(0.12f, 0.02f);
        EXPECT_LT(std::fabs(lift->transform().position().y - y), 0.15f);  // no jump
        Run(1.3f, 0.02f);
        EXPECT_FALSE(lift->isInTransition);
        EXPECT_NEAR(lift->transform().position().y, 0, 1e-3f);
        Object::DestroyImmediate(lift->gameObject());
    }
}

TEST_F(Lifts, ARiderGoingUpIsProtectedAtMostOncePerSecond) {
    Elevator* lift = Lift();
    Knight();
    GameObject* crate = GameObject::Create("Crate");
    crate->SetTag("Mechanism");
    crate->transform().SetPosition({0, 2.2f, 0});
    crate->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.3f});
    Run(0.2f, 0.02f);
    // He has to be known as a passenger before the start, since the protection is for a lift with
    // a rider.
    ASSERT_TRUE(lift->withPassenger);
    lift->ElevatorStart();
    Run(4.0f, 0.02f);
    // The first start is the call above and the second is the turn back at the crate. A third
    // would mean that the lift turned again on the way down.
    int starts = 0;
    for (const auto& e : Log::Captured()) starts += e.message.find("Elevator start") != std::string::npos ? 1 : 0;
    // The crate sits 1.4 above the lift once it has risen 0.8: it turns back, rides down, and
    // a rider going down is never protected.
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(lift->transform().position().y, 0, 0.05f);
}

}  // namespace
