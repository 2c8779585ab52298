// The hit boxes of the player's fighter on the "DuelArena": they follow the bones of the animation,
// so a strike at head height misses the ducking knight and hits the standing one; and one strike
// lands on a fighter once, on the first of his boxes it enters.
#include <gtest/gtest.h>

#include "actors/combat/CombatHitBox.h"
#include "actors/combat/CombatWeapon.h"
#include "duel_arena.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"

namespace duel {
namespace {

using KnightCombat::CombatCharacter;
using KnightCombat::CombatWeapon;

class DuelHitBoxTest : public DuelArenaTest {
protected:
    void SetUp() override {
        DuelArenaTest::SetUp();
        StartQuietFight();
        Player()->isBlocked = false;
    }
    // A blade of the enemy's, switched off, `h` high and `w` wide, centred `y` above the floor; it
    // carries the enemy's strike "stab".
    static CombatWeapon* Blade(float y, float w, float h) {
        engine::GameObject* g = engine::GameObject::Create("TestBlade");
        g->SetLayer(Enemy()->gameObject()->layer());
        g->transform().SetPosition({X(Player()->gameObject()), kFloorTop + y, 0});
        g->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->SetSize({w, h});
        box->SetIsTrigger(true);
        box->SetEnabled(false);
        auto* weapon = g->AddComponent<CombatWeapon>();
        weapon->m_owner = Enemy();
        weapon->m_collider = box;
        weapon->SetStrike(Enemy()->FindStrike("stab"));
        return weapon;
    }
    // The blade over the fighter where he stands, switched on for two frames.
    void Swing(CombatWeapon* w) {
        engine::Vec3 p = w->transform().position();
        p.x = X(Player()->gameObject());
        w->transform().SetPosition(p);
        w->m_collider->SetEnabled(true);
        Frames(2);
        w->m_collider->SetEnabled(false);
        Frame();
    }
    static float BoxY(const char* name) { return Player()->transform().Find(name)->position().y - kFloorTop; }
    static float Hp() { return HealthOf(Player())->GetCurrentHealth(); }
};

TEST_F(DuelHitBoxTest, AStrikeAtHeadHeightMissesTheDuckingKnight) {
    struct Case {
        bool ducks;
        bool hit;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.ducks ? "ducking" : "standing");
        SetUp();
        const float headStanding = BoxY("Head");
        EXPECT_NEAR(headStanding, 0.91f, 0.05f) << "the head bone, 0.09 below the box's centre";
        if (c.ducks) {
            Player()->DodgeDown();
            Frames(15);  // the crouch is deepest 0.3 s in
            EXPECT_LT(BoxY("Head"), headStanding - 0.15f) << "the head box follows the head down";
            EXPECT_LT(BoxY("Body"), 0.45f);
        }
        const float hp = Hp();
        Swing(Blade(1.08f, 0.6f, 0.08f));
        EXPECT_EQ(Logged("[Head] trigger hit [TestBlade]"), c.hit);
        EXPECT_EQ(Hp() < hp, c.hit);
        EXPECT_FALSE(Logged("[Body] trigger hit")) << "a head-high strike passes over the body";
    }
}

TEST_F(DuelHitBoxTest, OneStrikeLandsOnceOnTheFirstBoxItEnters) {
    CombatWeapon* blade = Blade(0.6f, 0.3f, 1.3f);  // over head, body and legs alike
    const float damage = blade->currentStrike->damage, hp = Hp();
    Swing(blade);
    EXPECT_FLOAT_EQ(Hp(), hp - damage);
    EXPECT_EQ(Count("DuelKnight Hit triggered"), 1);
    EXPECT_EQ(Count("On hit pause for : DuelEnemy"), 1);
    EXPECT_EQ(Count("] trigger hit [TestBlade] strike: [stab]"), 1) << "the box it landed on tells";
    EXPECT_EQ(Count("] strike: [stab] already landed on ["), 2);
    // The next strike lands again, once.
    Frames(120);
    blade->SetStrike(Enemy()->FindStrike("stab"));
    Swing(blade);
    EXPECT_FLOAT_EQ(Hp(), hp - 2 * damage);
    EXPECT_EQ(Count("DuelKnight Hit triggered"), 2);
}

}  // namespace
}  // namespace duel
