// Lasers: the pre-start shots, presses and turns, the beam's trace through mirrors and portals, prism
// relays, burning, the freeze after a game over and bad level data.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Enemy.h"
#include "actors/Health.h"
#include "core/flow/EventsController.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Chain.h"
#include "mechanics/Chest.h"
#include "mechanics/FirePit.h"
#include "mechanics/Link.h"
#include "mechanics/laser/Laser.h"
#include "mechanics/laser/LaserMirror.h"
#include "mechanics_fixture.h"

namespace mechanics_test {
namespace {

using engine::Vec2;

// Gravity is off and mirrors and targets stand on the Floor layer, so what a beam meets stays
// where a test put it.
class LaserTest : public MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        engine::Physics2D::SetGravity({0, 0});
    }
    // Rotation is in degrees about z: 0 fires along +y, -90 along +x. The result is null if the
    // template gives no object or the object has no Laser.
    static Laser* MakeLaser(Vec2 at, float rotation = 0, const char* tmpl = "Templates/Laser") {
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{tmpl}, {at.x, at.y, 0}, engine::Quat::EulerZ(rotation));
        return g ? g->GetComponent<Laser>() : nullptr;
    }
    static LaserMirror* MakeMirror(Vec2 at, float rotation, Vec2 size = {1.2f, 0.2f}) {
        engine::GameObject* g = engine::GameObject::Create("Mirror");
        g->SetLayer(engine::Layers::NameToLayer("Floor"));
        g->transform().SetPositionAndRotation({at.x, at.y, 0}, engine::Quat::EulerZ(rotation));
        g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return g->AddComponent<LaserMirror>();
    }
    static engine::GameObject* Target(Vec2 at, Vec2 size = {0.6f, 0.6f}) {
        engine::GameObject* g = engine::GameObject::Create("Target");
        g->SetLayer(engine::Layers::NameToLayer("Floor"));
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return g;
    }
    // A touch somewhere off every collider: it starts the lasers.
    void Touch() {
        PressAt({-4.5f, -4.5f});
        ReleaseAt({-4.5f, -4.5f});
    }
    static int Count(const std::string& fragment) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::Captured()) n += e.message.find(fragment) != std::string::npos;
        return n;
    }
    // Null stands for no hit, so an EXPECT_NE against an object also passes when the beam met
    // nothing.
    static engine::GameObject* HitObject(const Laser* l) { return l->hit ? l->hit.collider->gameObject() : nullptr; }
    static bool InUse(const AfterPortalLaser* s) {
        // A segment at exactly one of these three points counts as put away, so a scene must not
        // start a beam segment there.
        const engine::Vec3 p = s->transform().position();
        return !(p.x == 100 && p.y == 0) && !(p.x == 0 && p.y == 1000) && !(p.x == -100 && p.y == 0);
    }
};

// The laser fires up at the prism, which is turned to fire right at the target. Before the touch
// the prism gains an entry in Connected but no power.
TEST_F(LaserTest, BeforeTheFirstTouchItActsFromItsSetUpAngleButNeverTurnsAndLeavesPrismsDark) {
    Laser* prism = MakeLaser({0, 3}, -90, "Templates/Prism");
    Laser* laser = MakeLaser({0, 0});
    ASSERT_TRUE(laser && prism);
    EXPECT_TRUE(laser->IsReady());
    Target({3, 3});
    laser->delay = -1;  // even a due turn must wait for the start
    // Called directly, so no pointer press starts the lasers. The step moves to 1 while the
    // rotation stays at 0.
    laser->OnPress();
    EXPECT_EQ(laser->CurrentAgle, 1);
    Run(1);
    EXPECT_FALSE(laser->Started);
    EXPECT_EQ(HitObject(laser), prism->gameObject());
    ASSERT_EQ(prism->Connected.size(), 1u);
    EXPECT_FALSE(prism->Powered) << "the prism's own frame step has not run";
    EXPECT_NEAR(laser->transform().eulerAngles().z, 0, 1e-3) << "no turning before the start";
    EXPECT_NEAR(laser->laserSprite->size.y, 2.75f, 0.01f);

    Touch();
    EXPECT_TRUE(laser->Started);
    EXPECT_TRUE(prism->Powered);
    EXPECT_EQ(HitObject(prism)->name(), "Target");
}

// Three presses, one turn. The first starts the laser, the second takes the step from 0 to 1 after
// 0.6 s, and the third, 0.2 s later, falls in the cool-down. ObjectUsed comes from the press that
// turned it.
TEST_F(LaserTest, PressesTurnItOncePerCoolDownAndAlwaysReportTheTouch) {
    Laser* laser = MakeLaser({0, 0});
    EventLog events;
    int touches = 0;
    Laser::OnLaserTouch.Add([&] { ++touches; });
    PressAt({0, 0});  // the level's first touch: it starts the laser but cannot turn it
    ReleaseAt({0, 0});
    EXPECT_EQ(laser->CurrentAgle, 0);
    Run(0.6f);
    PressAt({0, 0});
    ReleaseAt({0, 0});
    Run(0.2f);
    PressAt({0, 0});
    ReleaseAt({0, 0});
    EXPECT_EQ(laser->CurrentAgle, 1);
    EXPECT_EQ(touches, 3);
    EXPECT_EQ(events.Count("ImTurnOn Laser"), 3);
    EXPECT_EQ(events.Count("ObjectUsed Laser"), 1);
    Run(3);
    EXPECT_NEAR(laser->transform().eulerAngles().z, 45, 0.5f);
}

// Eight steps of 45 degrees make the circle: 7 + 1 gives 0 and, with LeftRotateOnclick off, 0 - 1
// gives 7. Read back from a rotation, 315 / 45 is 7.
TEST_F(LaserTest, TheStepWrapsBetweenSevenAndZero) {
    Laser* laser = MakeLaser({0, 0});
    laser->delay = -1;
    laser->CurrentAgle = 7;
    laser->OnPress();
    EXPECT_EQ(laser->CurrentAgle, 0);
    laser->LeftRotateOnclick = false;
    // No frame runs between the presses, so the cool-down is cleared by hand or this press would
    // not turn it.
    laser->delay = -1;
    laser->OnPress();
    EXPECT_EQ(laser->CurrentAgle, 7);
    EXPECT_EQ(Laser::GetCurrentAngleByRotation(engine::Quat::EulerZ(315)), 7);
    EXPECT_EQ(Laser::GetCurrentAngleByRotation(engine::Quat::EulerZ(90)), 2);
}

// The laser at the origin fires up into A at (0, 3). For a portal, the offset from A's centre and
// the reflected direction are carried to B and turned with it: (0, -0.1) and (0, -1) at A become
// (5, -0.1) and down with B at 0, or (5, 0.1) and up with B at 180.
TEST_F(LaserTest, ReflectionsAndPortalsTable) {
    struct Row {
        const char* what;
        float mirror;     // rotation of the mirror, or of portal A at (0, 3)
        bool portal;
        float otherSide;  // rotation of portal B at (5, 0)
        Vec2 start, dir;  // of the first reflected segment
    } rows[] = {
        // a slanted mirror 0.2 thick is met 0.1 x sqrt 2 below its centre
        {"mirror at 45", 45, false, 0, {0, 2.8586f}, {1, 0}},
        {"mirror at -45", -45, false, 0, {0, 2.8586f}, {-1, 0}},
        {"mirror across", 0, false, 0, {0, 2.9f}, {0, -1}},
        {"portal, same orientation", 0, true, 0, {5, -0.1f}, {0, -1}},
        {"portal turned 180", 0, true, 180, {5, 0.1f}, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A mirror left from the row before could bend this row's beam, so each row gets an empty
        // world.
        engine::World::Reset();
        engine::Physics2D::SetGravity({0, 0});
        LaserMirror* a = MakeMirror({0, 3}, row.mirror, {1.2f, 0.2f});
        if (row.portal) {
            LaserMirror* b = MakeMirror({5, 0}, row.otherSide, {1.2f, 0.2f});
            a->OtherSide = b->gameObject();
        }
        Laser* laser = MakeLaser({0, 0});
        Run(0.1f);
        // The laser owns seven segments. The beam bends once here, so the first is in use and the
        // second stays put away.
        ASSERT_EQ(laser->_LaserMirrored.size(), 7u);
        AfterPortalLaser* seg = laser->_LaserMirrored[0].get();
        EXPECT_TRUE(InUse(seg));
        EXPECT_NEAR(seg->transform().position().x, row.start.x, 0.01f);
        EXPECT_NEAR(seg->transform().position().y, row.start.y, 0.01f);
        EXPECT_NEAR(seg->transform().up().x, row.dir.x, 1e-3f);
        EXPECT_NEAR(seg->transform().up().y, row.dir.y, 1e-3f);
        EXPECT_FALSE(InUse(laser->_LaserMirrored[1].get()));
    }
}

// The walls' inner faces are at x -0.9 and 0.9 and reach up to y 50. At -30 the beam first hits at
// about y 1.56 and then every 3.12 higher, so the eighth hit, near y 23.4, is still on a wall.
TEST_F(LaserTest, AnEighthMirrorEndsTheBeam) {
    // Two mirror walls: a slanted beam bounces between them for ever.
    MakeMirror({-1, 20}, 0, {0.2f, 60});
    MakeMirror({1, 20}, 0, {0.2f, 60});
    Laser* laser = MakeLaser({0, 0}, -30);
    Run(0.1f);
    for (const auto& s : laser->_LaserMirrored) EXPECT_TRUE(InUse(s.get()));
    ASSERT_TRUE(laser->hit);
    EXPECT_NE(laser->hit.collider->GetComponent<LaserMirror>(), nullptr) << "the eighth mirror met only ends it";
    EXPECT_NEAR(laser->Flame->transform().position().y, laser->lastMirror.y, 1e-3f);
}

// The chain runs from the laser up to p1, right to p2 and up to the target, so taking away the
// first beam must darken both prisms.
TEST_F(LaserTest, APrismRelayLightsAndDarkensLinkByLink) {
    Laser* laser = MakeLaser({0, 0});
    Laser* p1 = MakeLaser({0, 3}, -90, "Templates/Prism");
    Laser* p2 = MakeLaser({3, 3}, 0, "Templates/Prism");
    Target({3, 6});
    Touch();
    EXPECT_TRUE(p1->Powered);
    EXPECT_TRUE(p2->Powered);
    EXPECT_EQ(HitObject(p2)->name(), "Target");
    EXPECT_TRUE(p2->Enabled->enabled());
    EXPECT_FALSE(p2->Disabled->enabled());

    // Step and rotation are set together, 2 x 45 = 90, so no turn is left to make. The beam now
    // points along -x, away from p1.
    laser->CurrentAgle = 2;
    laser->transform().SetRotation(engine::Quat::EulerZ(90));
    Run(0.05f);
    EXPECT_FALSE(p1->Powered);
    EXPECT_FALSE(p2->Powered);
    EXPECT_TRUE(p2->Disabled->enabled());
    EXPECT_EQ(p2->laserSprite->size.y, 0);
}

// The enemy stops the beam in all three rows. Of its 45 health it loses 25, leaving 20, if it was
// there before the laser was made and does not resist heat.
TEST_F(LaserTest, OnlyFightersPresentAtSetUpBurnAndAHeatProofOneStopsTheBeamUnhurt) {
    struct Row {
        const char* what;
        bool beforeLaser;
        bool heatProof;
        bool burned;
    } rows[] = {{"present", true, false, true}, {"heat-proof", true, true, false}, {"created later", false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engine::World::Reset();
        engine::Physics2D::SetGravity({0, 0});
        auto make = [&] {
            engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Enemy"}, {0, 3, 0});
            Health* h = g->GetComponent<Health>();
            if (row.heatProof) h->resistTypes = {Health::HOT};
            return h;
        };
        Health* h = row.beforeLaser ? make() : nullptr;
        Laser* laser = MakeLaser({0, 0});
        if (!h) h = make();
        Step();  // one end of frame: one shot, 25 points of heat
        ASSERT_TRUE(laser->hit);
        // The collider that was hit may sit on a child of the enemy, so its owner is looked up
        // through the parents.
        EXPECT_EQ(laser->hit.collider->GetComponentInParent<Enemy>(), h->GetComponent<Enemy>()) << "it stops the beam";
        EXPECT_FLOAT_EQ(h->GetCurrentHealth(), row.burned ? 20 : 45);
    }
}

// Both a lost and a won game freeze the laser, before or after its first touch. The targets are
// added after the freeze, so a hit on one proves that a new shot was fired.
TEST_F(LaserTest, AGameOverFreezesItUntilTheNextTouch) {
    Laser* laser = MakeLaser({0, 0});
    Touch();
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
    EXPECT_TRUE(laser->IsFrozen());
    engine::GameObject* late = Target({0, 2});
    const float timer = laser->timer;
    Run(0.3f);
    EXPECT_FALSE(laser->Started);
    EXPECT_NE(HitObject(laser), late) << "no shot while frozen";
    EXPECT_FLOAT_EQ(laser->timer, timer) << "its timers stand still";
    Touch();  // the next touch anywhere starts it again
    Run(0.1f);
    EXPECT_TRUE(laser->Started);
    EXPECT_FALSE(laser->IsFrozen());
    EXPECT_EQ(HitObject(laser), late);

    // Frozen before the first touch: the pre-start shots end and do not come back.
    engine::World::Reset();
    Laser* early = MakeLaser({0, 0});
    Run(0.1f);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::GOLD_MELTED, Core::EGameEvent::Win);
    engine::GameObject* target = Target({0, 2});
    Run(0.2f);
    EXPECT_NE(HitObject(early), target);
    Touch();
    Run(0.1f);
    EXPECT_EQ(HitObject(early), target) << "the touch starts the frame step";
}

TEST_F(LaserTest, BadReferencesAreLoggedWithTheLasersName) {
    // No beam segment template: the beam ends at the first mirror.
    MakeMirror({0, 3}, 45);
    // The batch holds back the laser's set-up until EndBatch, so the new name and the emptied
    // LaserRay are what it checks and logs.
    engine::World::BeginBatch();
    engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Laser"}, {0, 0, 0});
    g->SetName("Bare Laser");
    Laser* bare = g->GetComponent<Laser>();
    bare->LaserRay = {};
    engine::World::EndBatch();
    Run(0.1f);
    EXPECT_TRUE(Logged("Laser Bare Laser: no LaserRay; the beam ends at the first mirror"));
    EXPECT_NE(bare->hit.collider->GetComponent<LaserMirror>(), nullptr);

    // A required reference missing: dark.
    engine::World::BeginBatch();
    engine::GameObject* d = engine::Instantiate(engine::TemplateRef{"Templates/Laser"}, {3, 0, 0});
    d->SetName("Dark Laser");
    d->GetComponent<Laser>()->Flame = nullptr;
    engine::World::EndBatch();
    // The touch rules out a laser that is dark merely because it has not started yet.
    Touch();
    Run(0.1f);
    EXPECT_TRUE(Logged("Laser Dark Laser: missing Flame; the laser stays dark"));
    EXPECT_FALSE(d->GetComponent<Laser>()->hit);
    EXPECT_FALSE(d->GetComponent<Laser>()->TryToUse());
}

TEST_F(LaserTest, APortalWhoseOtherSideIsGoneEndsTheBeam) {
    LaserMirror* a = MakeMirror({0, 3}, 0);
    LaserMirror* b = MakeMirror({5, 0}, 0);
    a->OtherSide = b->gameObject();
    Laser* laser = MakeLaser({0, 0});
    Run(0.1f);
    engine::Object::Destroy(b->gameObject());
    Run(0.1f);
    EXPECT_EQ(HitObject(laser), a->gameObject());
    EXPECT_FALSE(InUse(laser->_LaserMirrored[0].get()));
    // Several frames meet the broken portal in 0.1 s, but the message is logged once.
    EXPECT_EQ(Count("its OtherSide is gone"), 1);
}

// Turned from 45 to 0, the beam goes up to the mirror and then right at about y 2.86, across the
// rope at x 3 between the stone at y 1 and the anchor at y 6.
TEST_F(LaserTest, OnePressTurnsTheBeamOntoTheMirrorAndTheReflectedBeamCutsTheRope) {
    engine::GameObject* level = engine::GameObject::Create("Level");
    level->AddComponent<GameplayController>();
    level->AddComponent<ActionsController>();
    int cuts = 0;
    const auto token = Link::cutEvent.Add([&](engine::GameObject*) { ++cuts; });
    // A rope from (3, 6) down to a stone at (3, 1); the mirror at (0, 3) sends a beam from below to the right.
    engine::GameObject* anchor = engine::GameObject::Create("Anchor");
    anchor->transform().SetPosition({3, 6, 0});
    anchor->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->transform().SetPosition({3, 1, 0});
    stone->AddComponent<engine::Rigidbody2D>()->SetMass(1);
    stone->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    engine::World::BeginBatch();
    Chain* rope = engine::GameObject::Create("Rope")->AddComponent<Chain>();
    rope->A = anchor;
    rope->B = stone;
    rope->templatesList = {engine::TemplateRef{"Templates/Rope Link"}};
    // Half the stone's height of 0.4, so the rope ends at the top of the stone.
    rope->offsetB = {0, 0.2f};
    engine::World::EndBatch();
    rope->rebuildRope();
    rope->updateChainSettingsRB2D();
    MakeMirror({0, 3}, 45);
    engine::World::BeginBatch();
    Laser* laser = MakeLaser({0, 0}, 45);
    laser->CurrentAgle = 1;  // aimed beside the mirror
    // With this off a press steps down, from 1 to 0, which turns the beam onto the mirror.
    laser->LeftRotateOnclick = false;
    engine::World::EndBatch();
    PressAt({0, 0});  // the first touch starts it
    ReleaseAt({0, 0});
    Run(0.6f);
    EXPECT_EQ(cuts, 0);
    PressAt({0, 0});
    ReleaseAt({0, 0});
    EXPECT_EQ(laser->CurrentAgle, 0);
    Run(3);
    EXPECT_GT(cuts, 0);
    EXPECT_TRUE(Logged("Перерезал веревку"));
    // The event is static and the listener holds a reference to the local cuts, so it must go
    // before the test returns.
    Link::cutEvent.Remove(token);
}

// Nothing is touched here: the shots before the start burn too. melted counts raises of
// GOLD_MELTED, so one shot at the chest raises it twenty times.
TEST_F(LaserTest, ItSetsOffAFirePitAndMeltsTheChestItEndsOn) {
    engine::GameObject* pit = engine::Instantiate(engine::TemplateRef{"Templates/Fire Pit"}, {0, 3, 0});
    pit->SetLayer(engine::Layers::NameToLayer("Floor"));
    engine::GameObject* chestObj = engine::GameObject::Create("Chest");
    chestObj->SetLayer(engine::Layers::NameToLayer("Floor"));
    chestObj->transform().SetPosition({3, 3, 0});
    chestObj->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.5f});
    chestObj->AddComponent<Chest>();
    int melted = 0;
    const auto token = EventsController::OnCondition.Add([&](WinLooseCondition::Condition c) {
        melted += c == WinLooseCondition::Condition::GOLD_MELTED;
    });
    // The pit is destroyed when it goes off, and a Ref turns false then.
    const engine::Ref<engine::GameObject> pitRef(pit);
    MakeLaser({0, 0});
    MakeLaser({3, 0});
    Step();
    EXPECT_EQ(melted, 20) << "one shot, one melt";
    Step();
    EXPECT_FALSE(pitRef) << "the pit went off and is gone";
    EventsController::OnCondition.Remove(token);
}

}  // namespace
}  // namespace mechanics_test
