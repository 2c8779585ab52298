// The level camera: following, the screen factor of the size, the limit pass, drags, the one
// temporary look, the end-of-level zoom after the "GetPanel" panel, the shake present at creation and
// the area's corners.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/event_system.h"
#include "engine_test.h"
#include "mechanics/SliceRect.h"
#include "ui/panels/UI_Panel.h"

namespace {
using engine::Vec3;

// Drives one camera controller by direct method calls and by the game's static events, then reads
// back its position, size, area and target. Make builds the rig while it is inactive and activates
// it last, so start values are in place when the controller starts. Tests of a single rule call
// the method once and need no frame, while tests of timing or of level settings advance the engine
// loop with Step or Steps. The base SetUp has to run before the fixed step is set to 0.02, a value
// the easing and timing numbers rest on.
class Camera : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::fixedDeltaTime = 0.02f;
    }
    // A camera rig at `at` with an orthographic engine camera; `shake` set on the rig before creation.
    CameraController* Make(Vec3 at = {0, 0, -10}, float shakeTimer = 0, float shakePower = 1) {
        engine::GameObject* g = engine::GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        // Held inactive until the fields below are set. The shake values in particular are read
        // when the controller is created, so activating first would start it with its defaults.
        g->SetActive(false);
        g->transform().SetPosition(at);
        cam = g->AddComponent<engine::Camera>();
        CameraController* c = g->AddComponent<CameraController>();
        c->cam = cam;
        c->worldHeigh = 20;
        c->ShakingTimer = shakeTimer;
        c->ShakingPower = shakePower;
        g->SetActive(true);
        return c;
    }
    engine::GameObject* Target(Vec3 at, const char* name = "Target") {
        engine::GameObject* t = engine::GameObject::Create(name);
        t->transform().SetPosition(at);
        return t;
    }
    engine::Camera* cam = nullptr;
};

TEST_F(Camera, FollowingAimsOneUnitAboveTheTargetOrTheMidpoint) {
    CameraController* c = Make();
    c->SetTarget(&Target({4, 0, 0})->transform());
    c->FollowTarget();
    // The y of 1 is the target's 0 plus one unit. The z of -10 is the rig's own depth, not the
    // target's 0, so following never pulls the camera into the scene plane.
    EXPECT_EQ(c->desiredPosition, (Vec3{4, 1, -10}));
    // One step eases by followCartSpeed x step time = 0.1 of the way.
    EXPECT_NEAR(c->transform().position().x, 0.4f, 1e-4f);
    c->SetTarget(&Target({4, 0, 0})->transform(), &Target({0, 2, 0})->transform());
    c->FollowTarget();
    // The midpoint of (4, 0) and (0, 2) is (2, 1), and the extra unit upwards makes it (2, 2).
    EXPECT_EQ(c->desiredPosition, (Vec3{2, 2, -10}));
    EXPECT_TRUE(Logged("Cam set target: Target"));
}

TEST_F(Camera, SizeByScreenTable) {
    // The expected factor is height / (2 x width), held between 1 and 3. For 1080 x 2340 that is
    // 1.0833, for 1080 x 1920 it would be 0.89 and becomes 1, and for 100 x 2000 it would be 10
    // and becomes 3, giving 9 x 3 = 27.
    struct Case {
        float w, h, raw, orth, worldHeigh, expected;
    } cases[] = {
        {1080, 2340, 9, 9, 20, 9 * 1.0833333f},  // factor 1.0833
        {1080, 1920, 9, 9, 20, 9},               // factor 1 (height at most twice the width)
        {100, 2000, 9, 9, 100, 27},              // very tall: at most 3 times
        {1080, 2340, 9, 9, 5, 5},                // worldHeigh caps it...
        {1080, 1920, 4, 6, 20, 6},               // ...and the base size is the floor
    };
    CameraController* c = Make();
    for (const Case& k : cases) {
        c->screenSize = {k.w, k.h};
        c->orthSize = k.orth;
        c->worldHeigh = k.worldHeigh;
        EXPECT_NEAR(c->SizeByScreen(k.raw), k.expected, 1e-3f) << k.w << "x" << k.h;
    }
    // A lower bound above the upper one wins: base 6 over worldHeigh 5 (orthSize itself is held at 5).
    c->screenSize = {1080, 1920};
    c->worldHeigh = 5;
    c->orthSize = 6;
    // orthSize is pulled down to worldHeigh, so it cannot supply a floor above the cap. The zoom
    // size is not pulled down, and camZoom makes it the base, which is how a floor of 6 meets a
    // cap of 5.
    c->orthographicSizeZoom = 6;
    c->camZoom = true;
    EXPECT_FLOAT_EQ(c->SizeByScreen(9), 6);
    EXPECT_FLOAT_EQ(c->orthSize, 5);
    // The value 3 lies below both bounds and must come out as the low one, even though 6 is above
    // the high bound. std::clamp is undefined for bounds in that order.
    EXPECT_FLOAT_EQ(CameraController::ClampLowFirst(3, 6, 5), 6);
}

TEST_F(Camera, ASizeThatIsNotANumberBecomesNine) {
    CameraController* c = Make();
    // Comparisons with NaN are false, so a clamp built on them lets it through. The size has to be
    // replaced outright.
    c->orthSize = std::numeric_limits<float>::quiet_NaN();
    c->CameraOrthograpicControl();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9);
}

TEST_F(Camera, TheLimitPassKeepsTheViewInsideTheAreaAndTheRightEdgeWins) {
    CameraController* c = Make({9, 0, -10});
    c->limitCemera = true;
    c->lockLengthToCamera = false;
    cam->orthographicSize = 2;
    c->worldHeigh = 5;
    c->worldLength = 6;
    // The orthographic size is half the view's height, so size times aspect is half its width. The
    // camera's centre must stay that far inside the area's edges.
    const float hw = 2 * cam->aspect();
    c->LimitCameraMovement();
    EXPECT_NEAR(c->transform().position().x, 6 - hw, 1e-4f);
    c->transform().SetPosition({-9, -9, -10});
    c->LimitCameraMovement();
    EXPECT_NEAR(c->transform().position().x, hw - 6, 1e-4f);
    // The bottom edge is at -5 and half the view is 2 high, so the centre stops at -3.
    EXPECT_NEAR(c->transform().position().y, 2 - 5, 1e-4f);
    // A view wider than the area: the area is widened to the view (worldLength >= half-width), so
    // the view sits against the right edge.
    cam->orthographicSize = 5;
    c->worldLength = 1;
    c->transform().SetPosition({-9, 0, -10});
    c->LimitCameraMovement();
    // The half-length of 1 is raised to the view's half-width. Right limit minus half-width is
    // then 0, which leaves x = 0 as the single allowed position.
    EXPECT_NEAR(c->worldLength, 5 * cam->aspect(), 1e-4f);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4f);
}

TEST_F(Camera, DragsOfTwoPixelsOnlyLogAndOfTwoAndAHalfMoveTheCamera) {
    CameraController* c = Make();
    engine::GameObject* knight = Target({0, 0, 0}, "Knight");
    c->SetTarget(&knight->transform());
    // Set by hand because the drag events are raised directly, with no frame run in between.
    engine::Time::deltaTime = 0.02f;
    engine::PointerEventData e;
    e.delta = {2, 0};
    SliceRect::onDrag.Invoke(e);  // dragging off: nothing, no log line
    EXPECT_FALSE(Logged("2.00"));
    c->allowDragMotion = true;
    SliceRect::onDrag.Invoke(e);
    EXPECT_TRUE(Logged("2.00"));
    EXPECT_EQ(c->camTarget.get(), knight);
    e.delta = {2.5f, 0};
    SliceRect::onDrag.Invoke(e);
    EXPECT_TRUE(Logged("2.50"));
    EXPECT_EQ(c->camTarget.get(), nullptr);
    // A drag to the right moves the camera left: -2.5 x 5 x 0.02 x 0.2 = -0.05. Had the earlier
    // drag of two pixels moved it as well, the sum would be -0.09.
    EXPECT_NEAR(c->transform().position().x, -2.5f * 5 * 0.02f * 0.2f, 1e-5f);
}

TEST_F(Camera, OneTemporaryLookThenBackToTheKnight) {
    engine::GameObject* knight = Target({-3, 0, 0}, "Knight");
    // No test line calls SetTarget, so the camera has to find its way back to the knight by
    // itself.
    knight->AddComponent<Hero>();
    CameraController* c = Make();
    int begun = 0, ended = 0;
    CameraController::LookAtTemporaryTarget.Add([&] { ++begun; });
    CameraController::LookAtMainTarget.Add([&] { ++ended; });
    c->SetTemporaryTarget({5, 5, 0}, 0.5f);
    ASSERT_NE(c->TemporaryTarget(), nullptr);
    EXPECT_EQ(c->TemporaryTarget()->gameObject()->name(), "Camera_Temporary_Target");
    // Had this request replaced the first, its 3 seconds would outlast the steps below and the end
    // event would not come in time.
    c->SetTemporaryTarget({-5, 0, 0}, 3);  // during the look: ignored
    EXPECT_EQ(c->TemporaryTarget()->position(), (Vec3{5, 5, 0}));
    EXPECT_EQ(begun, 1);
    // The 0.5 s asked for is not the whole look: it still runs at 1.4 s and is over by 1.6 s.
    Steps(70, 0.02f);  // 1.4 s: still looking
    EXPECT_EQ(ended, 0);
    Steps(10, 0.02f);  // past 1.5 s
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(c->TemporaryTarget(), nullptr);
    EXPECT_TRUE(Logged("Look at temporary target"));
    EXPECT_TRUE(Logged("[CAM] Look at hero instance"));
    EXPECT_EQ(c->camTarget.get(), knight);
    c->SetTemporaryTarget({-5, 0, 0}, 3);  // after the look: still ignored
    EXPECT_EQ(c->TemporaryTarget(), nullptr);
    EXPECT_EQ(begun, 1);
}

TEST_F(Camera, TheGameOverZoomWaitsForTheGetPanelAndNeverFollowsDisableZoom) {
    CameraController* c = Make();
    // The panel is opened before the game ends, so the zoom has to hold back until the Deactivate
    // below.
    UI_Panel::Activate.Invoke("GetPanel");
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_GET_GOLD, Core::EGameEvent::Win);
    Steps(5);
    EXPECT_FALSE(c->camZoom);
    UI_Panel::Deactivate.Invoke("GetPanel");
    Steps(2);
    EXPECT_TRUE(c->camZoom);

    // Cleared by hand, so that a true at the end could come only from the second game over.
    c->camZoom = false;
    c->DisableZoom();
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    Steps(5);
    EXPECT_FALSE(c->camZoom);
}

TEST_F(Camera, LevelSettingsApplyTheirAreaEveryFrameAndTheirTargetOnce) {
    CameraController* c = Make();
    engine::GameObject* g = engine::GameObject::Create("CameraSettings");
    g->SetActive(false);
    g->transform().SetPosition({2, 3, 0});
    auto* s = g->AddComponent<CameraLevelSettings>();
    s->size = {12, 16};
    s->cameraTarget = Target({5, 0, 0}, "Chosen");
    c->offsetTransform = Target({0, 0, 0}, "Offset");
    g->SetActive(true);
    Step(0.02f);
    EXPECT_EQ(c->overrideSettings.get(), s);
    // The area fields are half extents: a size of 12 by 16 gives a length of 6 and a height of 8.
    EXPECT_FLOAT_EQ(c->worldHeigh, 8);
    EXPECT_FLOAT_EQ(c->worldLength, 6);
    EXPECT_EQ(c->offsetTransform->transform().position(), (Vec3{2, 3, 0}));
    EXPECT_EQ(c->camTarget->name(), "Chosen");
    EXPECT_EQ(s->cameraTarget.get(), nullptr);  // taken once
    // If the settings handed over their target on later frames too, "Chosen" would be back after
    // the next step.
    c->ClearTarget();
    Step(0.02f);
    EXPECT_EQ(c->camTarget.get(), nullptr);
    c->camZoom = true;  // zoomed: no longer applied
    // Applied, this size would make worldHeigh 1, so the 8 below shows that it was skipped.
    s->size = {2, 2};
    Step(0.02f);
    EXPECT_FLOAT_EQ(c->worldHeigh, 8);
}

TEST_F(Camera, ShakeOnTheRigAtCreationActsAtOneThird) {
    CameraController* c = Make({0, 0, -10}, 3, 1);
    EXPECT_FLOAT_EQ(c->ShakingTimer, 1);
    EXPECT_FLOAT_EQ(c->ShakingPower, 1.0f / 3);
    // The cut to one third belongs to creation. A shake asked for later keeps its full power, 4
    // and not 4/3.
    c->ShakeCamera(2, 4);
    EXPECT_FLOAT_EQ(c->ShakingPower, 4);
}

TEST_F(Camera, OrthographicCornersAreTheOffsetPlusOrMinusTheArea) {
    CameraController* c = Make();
    engine::GameObject* offset = Target({1, 2, 0}, "Offset");
    c->offsetTransform = offset;
    c->worldHeigh = 6;
    c->worldLength = 8;
    c->CalculateCameraLimitArea(c->farClipPlane, true);
    const Vec3 tr = c->GetTopRightPoint(), bl = c->GetBotLeftPoint();
    // Compared with the field as it stands after the call, not with the 8 set above, since a
    // length can be widened to fit the view.
    EXPECT_NEAR(tr.x, 1 + c->worldLength, 1e-4f);
    EXPECT_NEAR(tr.y, 2 + 6, 1e-4f);
    EXPECT_NEAR(bl.x, 1 - c->worldLength, 1e-4f);
    EXPECT_NEAR(bl.y, 2 - 6, 1e-4f);
}

}  // namespace
