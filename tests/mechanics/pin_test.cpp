// The pull pin and the slider: the swipe, the use under the action lock, the end of a motion, the
// obstacle send-back, the drop-out and the pass-through of bodies, and the slider's slide.
#include <gtest/gtest.h>

#include <cmath>

#include "core/flow/ActionsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/DoorCollidersHandler.h"
#include "mechanics/EnvironmentDoor.h"
#include "mechanics/EnvironmentSlider.h"
#include "mechanics/InputListner.h"
#include "mechanics/ObjectsLayers.h"
#include "mechanics_fixture.h"

using namespace engine;
using mechanics_test::EventLog;
using Phase = GameplayController::EGameplayState;

namespace {

class Pins : public mechanics_test::MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        GameObject* level = MakeLevel();
        gameplay = level->GetComponent<GameplayController>();
        actions = level->GetComponent<ActionsController>();
        Step();
    }
    void TearDown() override {
        // One test switches this on. It is put back here, or pins in a later test could pass
        // through creatures.
        if (GlobalConfigs* c = GlobalConfigs::Get()) c->disableColliders = false;
        MechanicsTest::TearDown();
    }

    // A pin at the origin lying along +x: the bar (2 x 0.2, trigger detector on it) from x 0.3,
    // pulled out towards -x; its touch area covers the bar.
    EnvironmentDoor* MakePin(bool twoWay, float tolerance, float releaseDelay = 0) {
        // Built inactive so that the pin's set-up runs at SetActive(true) with its parts in place.
        // The root stays put; Motion is what travels, from Start to Desired 2.5 to the left,
        // carrying bar, detector and grip.
        GameObject* root = GameObject::Create("Pin");
        root->SetActive(false);  // created once its parts are set
        GameObject* motion = GameObject::Create("Motion", &root->transform());
        motion->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* bar = GameObject::Create("Bar", &motion->transform());
        // Centred at 1.3 and 2 long, the bar covers x 0.3 to 2.3. Detector and grip, 2.6 long,
        // cover 0 to 2.6.
        bar->transform().SetLocalPosition({1.3f, 0, 0});
        auto* barBox = bar->AddComponent<BoxCollider2D>();
        barBox->SetSize({2, 0.2f});
        GameObject* detector = GameObject::Create("Detector", &bar->transform());
        auto* trigger = detector->AddComponent<BoxCollider2D>();
        trigger->SetSize({2.6f, 0.2f});  // reaches past the bar's ends, so it meets what the bar would push
        trigger->SetIsTrigger(true);
        auto* handler = detector->AddComponent<DoorCollidersHandler>();
        handler->doorObject = root;
        handler->myCollider = trigger;
        GameObject* grip = GameObject::Create("Grip", &motion->transform());
        grip->transform().SetLocalPosition({1.3f, 0, 0});
        grip->AddComponent<BoxCollider2D>()->SetSize({2.6f, 0.6f});
        auto* touch = grip->AddComponent<InputListner>();
        GameObject* start = GameObject::Create("Start", &root->transform());
        GameObject* desired = GameObject::Create("Desired", &root->transform());
        desired->transform().SetLocalPosition({-2.5f, 0, 0});

        auto* pin = root->AddComponent<EnvironmentDoor>();
        pin->sparksObject = TemplateRef{"Templates/Sparks"};
        pin->motionParent = motion;
        pin->startObject = start;
        pin->desiredObject = desired;
        pin->colliderToDisableBar = barBox;
        pin->returnable = twoWay;
        pin->tolerance = tolerance;
        pin->releaseActionDelay = releaseDelay;
        pin->force = 2;
        pin->yForceLimit = 1;
        root->SetActive(true);
        // The grip hands its press and release to the pin. The raw pointer holds because both
        // belong to the same object tree and go together.
        touch->onClick.AddListener([pin] { pin->OnClick(); });
        touch->onUp.AddListener([pin] { pin->OnPointerUp(); });
        return pin;
    }
    float MotionX(EnvironmentDoor* pin) { return pin->motionParent->transform().localPosition().x; }

    GameplayController* gameplay = nullptr;
    ActionsController* actions = nullptr;
};

// A negative tolerance asks for a pull towards -x. Dragging from 1 to 4 goes the wrong way; coming
// back to 0.65 gives 0.65 - 1 = -0.35, past -0.3. With tolerance 0 no movement is needed.
TEST_F(Pins, AWrongWayDragNeverTriggersAndToleranceZeroTriggersAtTheFirstEndOfFrame) {
    EnvironmentDoor* pin = MakePin(false, -0.3f);
    PressAt({1, 0});
    for (int i = 1; i <= 60; ++i) DragTo({1 + 0.05f * static_cast<float>(i), 0});
    EXPECT_FALSE(pin->isUsed);
    EXPECT_TRUE(pin->startMotionCheckerRoutine.IsRunning()) << "the check lives until the finger lifts";
    DragTo({0.65f, 0});
    EXPECT_TRUE(pin->isUsed) << "0.35 towards -x from the press passes -0.3";
    ReleaseAt({0.65f, 0});
    Run(0.5f);

    EnvironmentDoor* eager = MakePin(false, 0);
    eager->transform().SetPosition({0, 3, 0});
    PressAt({1, 3});
    EXPECT_TRUE(eager->isUsed) << "the press frame's own end of frame";
}

TEST_F(Pins, AMotionEndsInItsOrderAfterAQuarterSecond) {
    EnvironmentDoor* pin = MakePin(false, -0.3f);
    pin->iD = 4;
    std::vector<std::string> order;
    pin->onFinish.AddListener([&] { order.push_back("finish"); });
    auto phase = EventsController::OnGamePhaseChanged.Add([&](Phase p) { order.push_back(std::string("phase ") + GameplayController::StateName(p)); });
    auto release = ActionsController::ActionRelease.Add([&] { order.push_back("release"); });
    auto used = InteractableObject::ObjectUsed.Add([&](InteractableObject* o) { order.push_back("used " + std::to_string(o->iD)); });
    auto off = InteractableObject::ImTurnOff.Add([&](InteractableObject*) { order.push_back("off"); });
    EXPECT_TRUE(pin->TryToUse());
    EXPECT_TRUE(actions->locked);
    const double began = Time::time;
    // StepUntil stops after the frame of the first entry, so the full list below also shows that
    // all five come in that one frame.
    StepUntil([&] { return !order.empty(); });
    // The 2.5 units take 0.25 s. A frame and a half is allowed because the end can be seen only
    // once a frame is over.
    EXPECT_NEAR(Time::time - began, 0.25, 1.5 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"finish", "phase HeroMovement", "release", "off", "used 4"}));
    EXPECT_NEAR(MotionX(pin), -2.5f, 1e-5f);
    EXPECT_EQ(pin->rigidbodyMotionParent->bodyType(), RigidbodyType2D::Dynamic) << "dropped out";
    EXPECT_FALSE(pin->colliderToDisableBar->enabled());
    // The events are static and the listeners hold a reference to the local order, so they are
    // removed before it goes.
    EventsController::OnGamePhaseChanged.Remove(phase);
    ActionsController::ActionRelease.Remove(release);
    InteractableObject::ObjectUsed.Remove(used);
    InteractableObject::ImTurnOff.Remove(off);
}

// The pin meets the crate, raises CantDoRight and goes back to its start. For a two-way pin that
// round counts as one ObjectUsed, for a one-way pin as none. Once the crate is gone, a second pull
// succeeds and adds one to either count.
TEST_F(Pins, AOneWayPinSentBackByACrateCanBePulledAgainAndATwoWayPinCountsEveryMotion) {
    for (bool twoWay : {false, true}) {
        EventLog log;
        EnvironmentDoor* pin = MakePin(twoWay, -0.3f);
        GameObject* crate = GameObject::Create("Crate");
        crate->SetTag("Mechanism");
        // Turned by 90 the crate is 0.3 wide along x, from -0.75 to -0.45, so the detector's edge
        // at 0 reaches it after 0.45 of the 2.5 units.
        crate->transform().SetPositionAndRotation({-0.6f, 0, 0}, Quat::EulerZ(90));
        crate->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        crate->AddComponent<BoxCollider2D>()->SetSize({1, 0.3f});
        ASSERT_TRUE(pin->TryToUse());
        StepUntil([&] { return log.Count("CantDoRight Pin") == 1 && !pin->inMotion; }, 120);
        EXPECT_EQ(log.Count("CantDoRight Pin"), 1);
        // The instance may be named with or without the clone suffix, so both are tried.
        EXPECT_NE(GameObject::Find("Sparks(Clone)") ? GameObject::Find("Sparks(Clone)") : GameObject::Find("Sparks"), nullptr);
        EXPECT_NEAR(MotionX(pin), 0, 1e-5f) << "back where it came from";
        EXPECT_FALSE(pin->openState);
        EXPECT_EQ(log.Count("ObjectUsed Pin"), twoWay ? 1 : 0);
        EXPECT_EQ(log.Count("ImTurnOn Pin"), 1) << "the way back is not the player's";
        EXPECT_FALSE(pin->isUsed);
        Object::DestroyImmediate(crate);
        Run(0.1f);
        EXPECT_TRUE(pin->TryToUse()) << "pulled again";
        Run(0.4f);
        EXPECT_TRUE(pin->openState);
        EXPECT_EQ(log.Count("ObjectUsed Pin"), twoWay ? 2 : 1);
        Object::DestroyImmediate(pin->gameObject());
    }
}

TEST_F(Pins, APinUsedWithoutASwipeDropsWithNoSidePush) {
    EnvironmentDoor* pin = MakePin(false, -0.3f);
    // This way in has no pointer behind it, so swipeVector stays zero and the drop gets its push
    // along -x with no spin.
    pin->VoidTryToUse();
    StepUntil([&] { return pin->rigidbodyMotionParent->bodyType() == RigidbodyType2D::Dynamic; }, 60);
    EXPECT_EQ(pin->swipeVector, Vec2{});
    Step();
    const Vec2 v = pin->rigidbodyMotionParent->velocity();
    EXPECT_LT(v.x, 0) << "pushed out along -x";
    EXPECT_NEAR(pin->rigidbodyMotionParent->angularVelocity(), 0, 1e-3f);
}

TEST_F(Pins, WithDisableCollidersAPinPassesThroughCreaturesAndIsGoneFiveSecondsLater) {
    GlobalConfigs::Get()->disableColliders = true;
    GameObject* knight = GameObject::Create("Knight");
    knight->SetLayer(Layers::NameToLayer("Player"));
    auto* capsule = knight->AddComponent<CircleCollider2D>();
    EnvironmentDoor* pin = MakePin(false, -0.3f);
    ASSERT_NE(ObjectsLayers::Get(), nullptr) << "made by the pin";

    // A Ref turns false once its object is destroyed, which is what the last two checks read. The
    // pin is still there 4.9 s after its drop and gone by 5.1 s.
    Ref<GameObject> pinObject = pin->gameObject();
    Collider2D* bar = pin->colliderToDisableBar.get();
    pin->TryToUse();
    Step();
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(capsule, bar)) << "while it moves";
    StepUntil([&] { return pin->rigidbodyMotionParent->bodyType() == RigidbodyType2D::Dynamic; }, 60);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(capsule, bar)) << "restored at its end";
    Run(4.9f);
    EXPECT_TRUE(pinObject);
    Run(0.2f);
    EXPECT_FALSE(pinObject);
}

TEST_F(Pins, ABlockedPinRefusesAndBadDataTakesNoLock) {
    EnvironmentDoor* pin = MakePin(false, 0);
    pin->Block();
    EXPECT_FALSE(pin->TryToUse());
    // Added to an active object with no parts set, so its set-up finds nothing to move and logs
    // it. The refused use must leave the action lock free, or it would hold up other mechanisms.
    EnvironmentDoor* broken = GameObject::Create("Broken")->AddComponent<EnvironmentDoor>();
    EXPECT_TRUE(Logged("Broken: needs its moving part"));
    EXPECT_FALSE(broken->TryToUse());
    EXPECT_FALSE(actions->locked);
}

// The detector's ray, for each pair of shapes: the hit reaches the mechanism only for circle and
// box shapes, and only for a tagged collider while the mechanism moves.
class FakeDoor : public Component, public IReturnable {
public:
    // The handler reports a confirmed hit to this object through OnDoorColliderEnter, and this
    // flag is the answer to IsInMotion.
    bool moving = true;
    int hits = 0;
    bool IsReturnByBlock() override { return false; }
    bool IsInMotion() override { return moving; }
    bool OpenState() override { return false; }
    void OnDoorColliderEnter(Collider2D*, const RaycastHit2D&) override { ++hits; }
};

// In each case the detector is at the origin and the other shape overlaps it from (0.3, 0.1). The
// handler is called directly, so no physics step takes part.
TEST_F(Pins, TheDetectorConfirmsCirclesAndBoxesOnly) {
    enum Shape { Box, Circle, Polygon };
    auto add = [](GameObject* g, Shape s) -> Collider2D* {
        switch (s) {
            case Box: { auto* b = g->AddComponent<BoxCollider2D>(); b->SetSize({1, 0.4f}); return b; }
            case Circle: { auto* c = g->AddComponent<CircleCollider2D>(); c->SetRadius(0.3f); return c; }
            default: { auto* p = g->AddComponent<PolygonCollider2D>(); p->SetPoints({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0, 0.3f}}); return p; }
        }
    };
    struct Case {
        Shape mine, other;
        const char* tag;
        bool moving;
        int hits;
    };
    // The four box and circle pairs give one hit. The last three rows each break one condition: a
    // polygon as the detector, a collider without the tag, a mechanism at rest.
    const Case cases[] = {
        {Circle, Circle, "Mechanism", true, 1}, {Box, Circle, "Mechanism", true, 1},
        {Circle, Box, "Mechanism", true, 1},    {Box, Box, "Mechanism", true, 1},
        {Polygon, Box, "Mechanism", true, 0},   {Box, Box, "Untagged", true, 0},
        {Box, Box, "Mechanism", false, 0},
    };
    for (const Case& c : cases) {
        GameObject* door = GameObject::Create("Door");
        auto* fake = door->AddComponent<FakeDoor>();
        fake->moving = c.moving;
        GameObject* detector = GameObject::Create("Detector", &door->transform());
        auto* handler = detector->AddComponent<DoorCollidersHandler>();
        handler->doorObject = door;
        handler->myCollider = add(detector, c.mine);
        GameObject* other = GameObject::Create("Other");
        other->SetTag(c.tag);
        other->transform().SetPosition({0.3f, 0.1f, 0});
        Collider2D* otherCollider = add(other, c.other);
        handler->OnTriggerEnter2D(otherCollider);
        EXPECT_EQ(fake->hits, c.hits) << c.mine << " " << c.other << " " << c.tag << " " << c.moving;
        // Removed at once, or the next case's ray could meet these shapes.
        Object::DestroyImmediate(door);
        Object::DestroyImmediate(other);
    }
}

class Sliders : public Pins {
protected:
    // The slider gets no start or end objects: it moves its part by distance along +x from where
    // it stands. One step lets its set-up finish before a test uses it.
    EnvironmentSlider* MakeSlider(float distance, float speed) {
        GameObject* root = GameObject::Create("Slider");
        root->SetActive(false);
        GameObject* part = GameObject::Create("Part", &root->transform());
        auto* slider = root->AddComponent<EnvironmentSlider>();
        slider->motionPart = part;
        slider->distance = distance;
        slider->speed = speed;
        slider->tolerance = 0.3f;
        root->SetActive(true);
        Step();
        return slider;
    }
};

// At distance 2 and speed 2 the slide takes 0.5 s, not the 1 s that distance over speed would
// give.
TEST_F(Sliders, ASlideOfTwoUnitsAtSpeedTwoTakesHalfASecondAndAnObstacleSendsItOn) {
    EventLog log;
    EnvironmentSlider* slider = MakeSlider(2, 2);
    ASSERT_TRUE(slider->TryToUse());
    const double began = Time::time;
    StepUntil([&] { return !slider->inMotion; });
    EXPECT_NEAR(Time::time - began, 0.5, 1.5 / 60);
    EXPECT_NEAR(slider->motionPart->transform().position().x, 2, 1e-5f);
    EXPECT_EQ(log.Count("ObjectUsed Slider"), 1);
    Run(0.1f);

    ASSERT_TRUE(slider->TryToUse());  // back towards the start
    Run(0.2f);
    // The obstacle comes 0.2 s into the way back, with a null collider and an empty hit. Unlike a
    // pin, the slider does not turn round: it reports CantDoRight and goes on to 0.
    slider->OnDoorColliderEnter(nullptr, RaycastHit2D{});
    EXPECT_EQ(log.Count("CantDoRight Slider"), 1);
    StepUntil([&] { return !slider->inMotion; });
    EXPECT_NEAR(slider->motionPart->transform().position().x, 0, 1e-5f) << "on to the same end";
    EXPECT_FALSE(slider->openState);
}

TEST_F(Sliders, AMovedSliderLeavesAnotherLockAloneAndALiftedFingerEndsItsSwipe) {
    EnvironmentSlider* slider = MakeSlider(2, 4);
    ASSERT_TRUE(actions->Lock());  // another mechanism's
    // Move slides without asking for the action lock, so it works while another mechanism holds it
    // and must not release that lock at its end.
    slider->Move();
    Run(0.4f);
    EXPECT_FALSE(slider->inMotion);
    Run(0.2f);
    EXPECT_TRUE(actions->locked) << "the slide took no lock and released none";
    // The lock is freed by hand so that the swipe below is not refused because of it.
    actions->Unlock(0);

    slider->OnClick();
    EXPECT_TRUE(slider->startMotionCheckerRoutine.IsRunning());
    slider->OnPointerUp();
    EXPECT_FALSE(slider->startMotionCheckerRoutine.IsRunning());
    Run(0.2f);
    EXPECT_FALSE(slider->inMotion) << "a later pointer position cannot start it";
}

}  // namespace

namespace {
// Counts the entries of type Error in the log so far; warnings are left out.
int Errors() {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::Captured()) n += e.type == engine::LogType::Error;
    return n;
}

// With runtimeUpdate the bar is placed from its design values at set-up, at half barSize plus
// barStartOffset; without it the stored position stays. Adding 0.5 to barSize moves the computed
// place by 0.25, far more than the tolerance of the check.
TEST_F(Pins, TheLayoutIsAppliedAtCreationWithRuntimeUpdateAndNeverDuringPlay) {
    for (bool runtimeUpdate : {false, true}) {
        SCOPED_TRACE(runtimeUpdate);
        // Fields changed within the batch are in place before the pin's set-up runs.
        World::BeginBatch();
        GameObject* go = Instantiate(TemplateRef{"Templates/Pin"}, Vec3{0, 2, 0});
        ASSERT_NE(go, nullptr);
        auto* pin = go->GetComponent<EnvironmentDoor>();
        ASSERT_NE(pin->barCollider.get(), nullptr);
        const float storedX = pin->barCollider->transform().localPosition().x;
        pin->runtimeUpdate = runtimeUpdate;
        pin->barSize += 0.5f;  // a design value that no longer matches the stored layout
        World::EndBatch();
        const float laidOut = pin->barSize * 0.5f + pin->barStartOffset;
        const float atStart = pin->barCollider->transform().localPosition().x;
        EXPECT_NEAR(atStart, runtimeUpdate ? laidOut : storedX, 1e-4f);
        pin->barSize += 1.0f;  // changed during play: the layout stays as it is
        Run(0.2f);
        EXPECT_NEAR(pin->barCollider->transform().localPosition().x, atStart, 1e-4f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(Pins, TheShippedPinsArePulledBySwipingTheirGrip) {
    for (const char* name : {"Templates/Pin", "Templates/PinTwoWay", "Templates/Slider"}) {
        EventLog log;
        GameObject* go = Instantiate(TemplateRef{name}, Vec3{0, 2, 0});
        ASSERT_NE(go, nullptr) << name;
        Step();
        const std::string mechanism = go->name();
        // The slider is gripped at its own origin and the pins 1.2 along their length. The finger
        // then moves 0.5 towards -x in two steps, enough to pass the tolerance of each.
        const float x = std::string(name) == "Templates/Slider" ? 0.0f : 1.2f;
        PressAt({x, 2});
        DragTo({x - 0.2f, 2});
        DragTo({x - 0.5f, 2});
        ReleaseAt({x - 0.5f, 2});
        Run(0.7f);
        EXPECT_EQ(log.Count("ObjectUsed " + mechanism), 1) << name;
        // Errors are counted from the start of the test, so one logged for an earlier template
        // fails the later rounds as well.
        EXPECT_EQ(Errors(), 0) << name;
        Object::DestroyImmediate(go);
        Run(0.2f);
    }
}
}  // namespace

namespace {
// Turned by -90, the blocker points down from (-0.9, 1.5), so its bar crosses the first pin's way
// out at y 0. The one-way pin that is sent back reports CantDoRight and no use.
TEST_F(Pins, AShippedPinRunningIntoAnotherPinsBarIsSentBack) {
    EventLog log;
    GameObject* pin = Instantiate(TemplateRef{"Templates/Pin"}, Vec3{0, 0, 0});
    // Another pin's bar standing across the way out, marked as a mechanism.
    GameObject* blocker = Instantiate(TemplateRef{"Templates/Pin"}, Vec3{-0.9f, 1.5f, 0}, Quat::EulerZ(-90));
    // The detector passes on hits with a tagged collider, so the tag goes on the bar itself, not
    // on the blocker's root.
    blocker->transform().Find("Motion/Bar")->gameObject()->SetTag("Mechanism");
    Step();
    ASSERT_TRUE(pin->GetComponent<EnvironmentDoor>()->TryToUse());
    Run(0.6f);
    EXPECT_EQ(log.Count("CantDoRight Pin"), 1);
    EXPECT_EQ(log.Count("ObjectUsed Pin"), 0);
}
}  // namespace
