// The duel stick on the "DuelArena", driven through the pointer routing as a finger drives it: the
// whole drawn base takes the press and the knob jumps under the finger, full tilt lies inside the
// base, and two quick pushes the same way leap.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/UI_MoveJoystick.h"
#include "duel_arena.h"
#include "engine/input.h"
#include "engine/widgets/rect_transform.h"

namespace duel {
namespace {

using engine::Vec2;
using engine::Vec3;

class DuelStickTest : public DuelArenaTest {
protected:
    void SetUp() override {
        DuelArenaTest::SetUp();
        engine::Input::Reset();
        StartQuietFight();
        Player()->inertVelocity = {};
    }
    void TearDown() override {
        engine::Input::Reset();
        DuelArenaTest::TearDown();
    }
    static engine::Transform& Base() { return *engine::GameObject::Find("DuelControls")->transform().Find("Stick"); }
    static UI_MoveJoystick* Stick() { return UI_MoveJoystick::all.at("move"); }
    // A point of the base, in the base's own units from its centre, on the screen.
    static Vec2 OnBase(Vec2 local) { return Base().TransformPoint(Vec3{local.x, local.y, 0}).xy(); }
    void Pointer(void (*inject)(Vec2), Vec2 at) {
        engine::Input::BeginFrame();
        inject(at);
        Frame();
        engine::Input::BeginFrame();
    }
    void Down(Vec2 at) { Pointer(engine::Input::InjectPointerDown, at); }
    void Up(Vec2 at) { Pointer(engine::Input::InjectPointerUp, at); }
};

TEST_F(DuelStickTest, TheWholeBaseTakesThePressAndTheKnobJumpsUnderTheFinger) {
    const float radius = Base().gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x / 2;
    const float reach = Stick()->joyDistance;
    ASSERT_LT(reach, radius * 0.8f) << "full tilt lies well inside the drawn base";
    struct Case {
        Vec2 at;  // base units from the centre
        Vec2 dir;
    };
    const float edge = radius * 0.95f;
    for (Case c : {Case{{0, 0}, {0, 0}}, Case{{reach / 2, 0}, {0.5f, 0}}, Case{{edge, 0}, {1, 0}},
                   Case{{0, edge}, {0, 1}}, Case{{-edge * 0.7f, edge * 0.7f}, {-0.7071f, 0.7071f}}}) {
        SCOPED_TRACE(testing::Message() << "press at " << c.at.x << ", " << c.at.y);
        Down(OnBase(c.at));
        Frame();  // the stick publishes in its frame step
        const Vec2 dir = UI_MoveJoystick::GetDirrection("move");
        EXPECT_NEAR(dir.x, c.dir.x, 0.01f);
        EXPECT_NEAR(dir.y, c.dir.y, 0.01f);
        const Vec3 knob = Stick()->m_rect->transform().localPosition();
        EXPECT_NEAR(knob.x, c.dir.x * reach, 1.0f) << "the knob under the finger, on its circle at most";
        EXPECT_NEAR(knob.y, c.dir.y * reach, 1.0f);
        Up(OnBase(c.at));
        EXPECT_EQ(UI_MoveJoystick::GetDirrection("move"), Vec2{});
        Frames(40);  // the knob glides back
    }
}

TEST_F(DuelStickTest, TwoQuickPushesTheSameWayLeap) {
    struct Case {
        const char* name;
        Vec2 first, second;
        int gap;  // frames between the first push's release and the second press
        float inert;
    };
    const float r = Stick()->joyDistance * 0.8f;
    for (Case c : {Case{"forward twice", {r, 0}, {r, 0.3f * r}, 3, 6}, Case{"back twice", {-r, 0}, {-r, 0}, 3, -6},
                   Case{"forward then back", {r, 0}, {-r, 0}, 3, 0}, Case{"too slow", {r, 0}, {r, 0}, 12, 0},
                   Case{"taps on the centre", {0, 0}, {0, 0}, 3, 0}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Down(OnBase(c.first));
        Frames(2);
        Up(OnBase(c.first));
        Frames(c.gap - 1);
        Down(OnBase(c.second));
        Frame();
        EXPECT_NEAR(Player()->inertVelocity.x, c.inert, 0.6f);
        Up(OnBase(c.second));
    }
}

}  // namespace
}  // namespace duel

namespace duel {
namespace {

class DuelControlsTest : public DuelArenaTest {
protected:
    static bool Shown(const char* name) {
        engine::Transform* t = engine::GameObject::Find("DuelControls")->transform().Find(name);
        return t && t->gameObject()->activeInHierarchy();
    }
    static bool AllShown(bool shown) {
        for (const char* name : {"Stick", "strike_a", "Bow"})
            if (Shown(name) != shown) return false;
        return true;
    }
};

TEST_F(DuelControlsTest, TheControlsShowOnlyWhileAFightRuns) {
    EXPECT_TRUE(AllShown(false)) << "before the fight";
    StartFight();
    EXPECT_TRUE(AllShown(true));
    EXPECT_FALSE(Shown("strike_c")) << "a developer's button stays hidden in a normal run";
    // The enemy falls: the knights switch back, the controls go.
    KnightCombat::Strike kill(999);
    Enemy()->isBlocked = false;
    HealthOf(Enemy())->GetDamageByStrike(&kill, Enemy()->transform().position(), false);
    ASSERT_TRUE(Enemy()->isDead());
    ASSERT_TRUE(StepUntil([&] { return Switch()->knightstate == KnightDungeonController::EKnightState::Walk; }, 300, kDt));
    Frame();
    EXPECT_TRUE(AllShown(false)) << "after a won fight";
    // The next fight, lost: the controls go with the player's death, before the level's end.
    StartFight("DuelEnemy2");
    EXPECT_TRUE(AllShown(true));
    Player()->Die();
    Frame();
    EXPECT_TRUE(AllShown(false)) << "after the player's death";
}

}  // namespace
}  // namespace duel
