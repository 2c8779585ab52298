// Traps and falling things: the arrow trap and its arrows, hanging stones, the fire pit and the
// breakables it blows apart.
#include <gtest/gtest.h>

#include "actors/CreatureBase.h"
#include "actors/Health.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Destructable.h"
#include "mechanics/EnvironmentArrowTrap.h"
#include "mechanics/EnvironmentProjectile.h"
#include "mechanics/FirePit.h"
#include "mechanics/HandingObject.h"
#include "mechanics/PressablePlate.h"
#include "mechanics_fixture.h"

using namespace engine;

namespace {

// A creature that only counts what happens to it.
class Stub : public CreatureBase {
public:
    // Hits and deaths are counted apart, so a creature that is told to die twice shows up as 2 and
    // not as just another hit.
    int hits = 0, deaths = 0;
    void GetDamage(Health::DamageType) override { ++hits; }
    void Die() override { ++deaths; }
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override {}
};

// Builds traps, creatures and walls in code rather than from templates, so a test can rely on
// their exact sizes and layers. The level holds a gameplay controller before anything else is
// made.
class Traps : public mechanics_test::MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        GameObject::Create("Level")->AddComponent<GameplayController>();
    }
    // A creature with a box body on `layer`, standing on the spot (no gravity).
    Health* Creature(const std::string& name, Vec2 at, int layer = 12, float hp = 100) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        // Keeps the box upright when something hits it, so its edges stay where the tests'
        // distances expect them.
        rb->SetFixedRotation(true);
        g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});
        Stub* s = g->AddComponent<Stub>();
        Health* h = g->AddComponent<Health>();
        // Damage goes to Health, which passes hits and deaths on to this creature; without the
        // link the stub would count nothing.
        h->creature = s;
        h->health = hp;
        return h;
    }
    static BoxCollider2D* Wall(const std::string& name, Vec2 at, Vec2 size) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition({at.x, at.y, 0});
        // A collider without a body is static, so the wall does not move when it is hit.
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    // A trap at the origin whose arrow flies to the right.
    EnvironmentArrowTrap* Trap() {
        GameObject* arrow = GameObject::Create("Arrow");
        arrow->transform().SetPosition({0, 0, 0});
        auto* rb = arrow->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* col = arrow->AddComponent<BoxCollider2D>();
        col->SetSize({0.4f, 0.05f});
        // As a trigger, the arrow reports what it overlaps without being stopped or deflected by
        // it. What ends its flight is therefore decided by the projectile's code and not by the
        // physics.
        col->SetIsTrigger(true);
        auto* sprite = arrow->AddComponent<SpriteRenderer>();
        auto* p = arrow->AddComponent<EnvironmentProjectile>();
        p->m_renderer = sprite;
        EnvironmentArrowTrap* t = GameObject::Create("Trap")->AddComponent<EnvironmentArrowTrap>();
        t->arrowInstance = p;
        return t;
    }
    // Counts arrows by their activated flag, so one that still waits in its trap is left out.
    static int Arrows() {
        int n = 0;
        for (auto* p : World::FindObjectsOfType<EnvironmentProjectile>()) n += p->activated ? 1 : 0;
        return n;
    }
};

TEST_F(Traps, ASingleUseTrapShootsOnceAndAnEndlessOneEverySixTenths) {
    EnvironmentArrowTrap* once = Trap();
    once->OnTrap();
    Step();
    // The second call comes a frame after the first and must be ignored, since multyUse was not
    // set on this trap.
    once->OnTrap();
    Step();
    EXPECT_EQ(Arrows(), 1);

    EnvironmentArrowTrap* endless = Trap();
    endless->multyUse = true;
    endless->shootInfinity = true;
    int shots = 0;
    endless->onShoot.AddListener([&shots] { ++shots; });
    // Called once: the later shots come from the trap repeating itself. The next would be due at
    // 2.4 s, after the run has ended. The listener sits on this trap, so the first one cannot add
    // to the count.
    endless->OnTrap();
    Run(2.0f, 0.02f);  // shots at 0, 0.6, 1.2 and 1.8 s
    EXPECT_EQ(shots, 4);
}

TEST_F(Traps, AnArrowPassesATriggerHitsWhatIsKillableAndSticksInAWall) {
    GameObject* sensor = GameObject::Create("Sensor");
    // The sensor stands at x = 1.5, between the trap at 0 and the enemy at 3, so the arrow has to
    // go through it to score the hit.
    sensor->transform().SetPosition({1.5f, 0, 0});
    auto* s = sensor->AddComponent<BoxCollider2D>();
    s->SetSize({0.3f, 1});
    s->SetIsTrigger(true);
    Health* enemy = Creature("Skeleton", {3, 0}, 21);
    EnvironmentArrowTrap* trap = Trap();
    trap->projectileDamage = 10;
    trap->OnTrap();
    Run(0.5f, 0.02f);
    // 100 - 10 = 90, so the arrow hits once, although it can overlap the box for several frames.
    EXPECT_FLOAT_EQ(enemy->health, 90);
    EXPECT_TRUE(Logged("Hit at killable  Skeleton"));
    EXPECT_TRUE(Logged("Add damage to [Skeleton]"));

    // Removed at once, so the second arrow has a free path to the wall behind.
    Object::DestroyImmediate(enemy->gameObject());
    Wall("Wall", {4, 0}, {0.5f, 2});
    EnvironmentArrowTrap* second = Trap();
    second->OnTrap();
    Run(0.4f, 0.02f);
    // Wall sets no layer, which leaves it on the default layer 0, outside the killable ones.
    EXPECT_TRUE(Logged("destroy projectile at Wall , notKillable layer 0"));
    // The log covers both flights, so this also shows that neither arrow ended at the sensor.
    EXPECT_FALSE(Logged("destroy projectile at Sensor"));
    ASSERT_EQ(World::FindObjectsOfType<EnvironmentProjectile>().size(), 1u);  // stuck, fading
    Run(0.6f, 0.02f);
    EXPECT_TRUE(World::FindObjectsOfType<EnvironmentProjectile>().empty());
}

TEST_F(Traps, ADamageOnFallStoneHurtsOnlyWhenItDrops) {
    struct Case {
        float dropHeight;
        bool kills;
    };
    for (Case c : {Case{0.0f, false}, Case{1.5f, true}}) {
        Health* knight = Creature("Knight", {0, 0});
        // Keeps the knight from being pushed down or aside by the stone, so both cases start from
        // the same contact height.
        knight->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* stone = GameObject::Create("Stone");
        // The knight's top is at 0.5 and half the stone is 0.25, so at 0.75 the stone rests on him
        // without falling. The second case starts 1.5 higher.
        stone->transform().SetPosition({0, 0.75f + c.dropHeight, 0});
        stone->AddComponent<Rigidbody2D>();
        stone->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        GameObject* dmg = GameObject::Create("Damage", &stone->transform());
        // The damage trigger reaches below the stone, so it meets what the stone falls on first.
        dmg->transform().SetLocalPosition({0, -0.2f, 0});
        auto* d = dmg->AddComponent<BoxCollider2D>();
        // Relative to the stone's centre the trigger spans -0.5 to 0.1, which is 0.25 below the
        // stone's bottom edge. In the resting case it overlaps the knight from the start, so just
        // the missing fall keeps him alive.
        d->SetSize({0.45f, 0.6f});
        auto* h = stone->AddComponent<HandingObject>();
        h->isSuspension = true;
        h->eFallingType = HandingObject::EFallingType::DamageOnFall;
        h->dmgCollider = d;
        d->SetIsTrigger(true);
        Run(1.0f, 0.02f);
        EXPECT_EQ(knight->health <= 0, c.kills) << "drop " << c.dropHeight;
        // Both go immediately, because the next case builds its pair in the same place.
        Object::DestroyImmediate(knight->gameObject());
        Object::DestroyImmediate(stone);
    }
}

// Adds the pit and the breakable wall to the trap helpers, so blasts can be tried on creatures,
// plates and walls alike.
class FirePits : public Traps {
protected:
    FirePit* Pit(Vec2 at) {
        GameObject* g = GameObject::Create("FirePit");
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({1, 0.4f});
        return g->AddComponent<FirePit>();
    }
    // A breakable wall of two loose parts.
    Destructable* Breakable(Vec2 at) {
        GameObject* wall = GameObject::Create("BreakWall");
        wall->transform().SetPosition({at.x, at.y, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({0.5f, 2});
        auto* d = wall->AddComponent<Destructable>();
        for (int i = 0; i < 2; ++i) {
            GameObject* part = GameObject::Create("Part", &wall->transform());
            // The two parts sit at -0.5 and 0.5, one above the other within the wall's height of
            // 2.
            part->transform().SetLocalPosition({0, i - 0.5f, 0});
            auto* rb = part->AddComponent<Rigidbody2D>();
            // Kinematic parts hang in place while the wall stands. The blast test below expects
            // them to move once it breaks.
            rb->SetBodyType(RigidbodyType2D::Kinematic);
            part->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.9f});
            d->removableParts.emplace_back(rb);
        }
        return d;
    }
};

TEST_F(FirePits, ATouchOnTwoPointsSetsItOffOnceBreakingPressingAndKilling) {
    // The pit removes itself once it has gone off: read it through a weak handle.
    const engine::Ref<FirePit> pit(Pit({0, 0}));
    Destructable* wall = Breakable({1.2f, 0.5f});
    // The plate is given no collider, so the crate cannot press it and a press can come from the
    // blast alone.
    auto* plate = GameObject::Create("Plate")->AddComponent<PressablePlate>();
    plate->transform().SetPosition({-1, 0, 0});
    int presses = 0;
    plate->activateEvent.AddListener([&presses] { ++presses; });
    Health* hot = Creature("Salamander", {0, 1.5f}, 21);
    hot->resistsFlags = Health::HOT;
    // Six units away, to show that the blast has a limited reach; the other enemy is 1.5 above the
    // pit.
    Health* far = Creature("FarEnemy", {6, 0}, 21);
    Step(0.02f);
    // A flat crate lands on the pit: two contact points in one touch.
    GameObject* crate = GameObject::Create("Crate");
    // The crate's bottom is at 0.25 and the pit's top at 0.2, so it drops a short way and lands
    // flat.
    crate->transform().SetPosition({0, 0.45f, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.4f});
    Run(0.1f, 0.02f);
    // An empty handle means the pit went off and has already been removed. If it is still there,
    // it must at least have exploded.
    EXPECT_TRUE(!pit || pit->exploded());
    EXPECT_TRUE(wall->broken());
    // Two contact points arrive in one touch, so a pit that went off per contact would press the
    // plate twice.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(hot->GetComponent<Stub>()->deaths, 1);  // heat resistance does not save it
    EXPECT_EQ(far->GetComponent<Stub>()->deaths, 0);
    EXPECT_EQ(GameObject::Find("FirePit"), nullptr);
}

TEST_F(FirePits, ARopeTouchingItSetsNothingOff) {
    FirePit* pit = Pit({0, 0});
    GameObject* link = GameObject::Create("Link");
    // Layer 22 is the one the rope links are on. The link starts 0.05 above the pit and lands on
    // it during the run, so the contact does happen and is ignored because of what touches.
    link->SetLayer(22);
    link->transform().SetPosition({0, 0.3f, 0});
    link->AddComponent<Rigidbody2D>();
    link->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.1f});
    Run(0.3f, 0.02f);
    EXPECT_FALSE(pit->exploded());
}

TEST_F(FirePits, SetOffWithoutAContactItBlowsTheBreakablesPartsAwayFromItself) {
    FirePit* pit = Pit({0, 0});
    Destructable* wall = Breakable({1, 0});
    Step(0.02f);
    // The wall is checked right after this call with no frame between, so the blast must break it
    // within the call itself.
    pit->Explode(nullptr);  // as a laser sets it off
    EXPECT_TRUE(wall->broken());

    // The breaking step alone: no contact point and no other object, only the blast's centre.
    Destructable* other = Breakable({-1, 3});
    // The centre is 2 to the left of the wall at the same height, so the push must go towards
    // positive x. The place is well away from the pit and the first wall.
    const Vec3 centre{-3, 3, 0};
    other->explosionPower = 100;
    other->Explode(nullptr, &centre);
    Run(0.1f, 0.02f);
    for (auto& part : other->removableParts) {
        // The parts must leave the wall's hierarchy, or they would vanish together with the wall
        // object when it is switched off.
        EXPECT_EQ(part->transform().parent(), nullptr);
        EXPECT_GT(part->velocity().x, 0.5f) << "pushed away from the blast";
    }
}

TEST_F(FirePits, ABreakableWithstandsItsLifeOfContact) {
    Destructable* wall = Breakable({0, 0});
    // The rock starts 0.05 above the wall's top. After 0.1 s it cannot have been in contact for
    // 0.2 s yet, and after 0.4 s in all it has.
    wall->life = 0.2f;
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().SetPosition({0, 1.25f, 0});
    rock->AddComponent<Rigidbody2D>();
    rock->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    Run(0.1f, 0.02f);
    EXPECT_FALSE(wall->broken());
    Run(0.3f, 0.02f);
    EXPECT_TRUE(wall->broken());
    // The broken wall is switched off, not destroyed, so it can still be read here.
    EXPECT_FALSE(wall->gameObject()->activeSelf());
}

TEST_F(FirePits, APlatePressedTwiceFiresOnce) {
    auto* plate = GameObject::Create("Plate")->AddComponent<PressablePlate>();
    auto* sprite = plate->gameObject()->AddComponent<SpriteRenderer>();
    sprite->color = {1, 1, 1, 0.5f};
    plate->colorRenderers.emplace_back(sprite);
    plate->pressColor = {0.2f, 0.3f, 0.4f, 1};
    int presses = 0;
    plate->activateEvent.AddListener([&presses] { ++presses; });
    plate->OnPress();
    // Pressed again before a frame has run, so the plate has to remember the first press at once
    // and not in its next update.
    plate->OnPress();
    Step();
    Step();
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(sprite->color.b, 0.4f);
    // The press takes the colour from pressColor but keeps the sprite's own alpha: 0.5 stays,
    // although pressColor has 1.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

}  // namespace
