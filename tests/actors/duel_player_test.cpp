// The player's fighter on the "DuelArena": the stick's dodges and leaps, single and double presses
// of "strike_a", the hit boxes' outcomes, the loss after death, and input only in combat.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/combat/CombatHitBox.h"
#include "actors/combat/CombatWeapon.h"
#include "core/flow/EventsController.h"
#include "actors/UI_MoveJoystick.h"
#include "duel_arena.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/time.h"
#include "engine/kernel/log.h"
#include "engine/physics/collider2d.h"

namespace duel {
namespace {

using engine::Vec2;
using KnightCombat::CombatCharacter;
using KnightCombat::CombatHitBox;
using KnightCombat::Strike;

class DuelPlayerTest : public DuelArenaTest {
protected:
    void SetUp() override {
        DuelArenaTest::SetUp();
        StartQuietFight();
    }
    static CombatHitBox* Box(CombatCharacter* c, const char* name) {
        return c->transform().Find(name)->gameObject()->GetComponent<CombatHitBox>();
    }
    static engine::Collider2D* Blade(CombatCharacter* c) { return c->m_weapon->m_collider.get(); }
};

TEST_F(DuelPlayerTest, TheStickDodgesDownWithinThirtyFiveDegrees) {
    struct Case {
        float degrees, y;
        bool dodges;
    };
    for (Case c : {Case{30, -0.9f, true}, Case{30, -0.15f, false}, Case{36, -0.9f, false}}) {
        SCOPED_TRACE(c.degrees);
        SetUp();
        const float x = -std::tan(c.degrees * 3.14159265f / 180) * -c.y;
        StickDown(Vec2{x, c.y});
        Frames(2);  // the stick publishes its direction in its own frame step
        EXPECT_EQ(Logged("Dodge down, joyMotion: "), c.dodges);
        EXPECT_EQ(Player()->t_strikeDelay > 50, c.dodges) << "the dodge holds the cool-down";
        StickUp();
    }
}

TEST_F(DuelPlayerTest, TwoPressesOfTheStrikeButton) {
    Tap("strike_a");
    EXPECT_EQ(Count("[DuelKnight] Execute strike: slash "), 1) << "one press of the on-screen button, one strike";
    Frames(3);
    Tap("strike_a");  // 0.08 s after the single press
    EXPECT_TRUE(Logged("Strike double tap for : lunge"));
    EXPECT_EQ(Count("[DuelKnight] Execute strike: lunge "), 1) << "the cool-down is cancelled";
    Frames(2);
    Tap("strike_a");  // 0.14 s after the single press, while the double press strike runs
    EXPECT_EQ(Count("Strike double tap for : lunge"), 2);
    EXPECT_EQ(Count("[DuelKnight] Execute strike: lunge "), 1) << "not while the double press strike runs";
    // Long after, a press is a single press again.
    Frames(150);
    Tap("strike_a");
    EXPECT_EQ(Count("Strike double tap for : "), 2);
    EXPECT_EQ(Count("[DuelKnight] Execute strike: slash "), 2);
}

TEST_F(DuelPlayerTest, ADoublePressOnTheStickLeaps) {
    // The stick at rest follows the arrow keys; a press of one counts as a press on the stick.
    struct Case {
        engine::KeyCode second;
        float inert;
    };
    for (Case c : {Case{engine::KeyCode::Right, 6}, Case{engine::KeyCode::Left, 0}}) {
        SetUp();
        Player()->inertVelocity = {};
        Key(engine::KeyCode::Right);
        Frames(2);
        engine::Input::BeginFrame();
        engine::Input::InjectKeyDown(c.second);
        Frame();
        EXPECT_NEAR(Player()->inertVelocity.x, c.inert, 0.6f) << static_cast<int>(c.second);
        engine::Input::Reset();
    }
}

TEST_F(DuelPlayerTest, HitBoxOutcomes) {
    CombatCharacter* e = Enemy();
    CombatCharacter* p = Player();
    Strike* chop = e->FindStrike("chop");
    // Each touch a strike of its own (one strike lands on a fighter once).
    auto touch = [&](CombatCharacter* on, const char* box, CombatCharacter* by) {
        if (Strike* s = by->m_weapon->currentStrike) by->m_weapon->SetStrike(s);
        Box(on, box)->OnTriggerEnter2D(Blade(by));
    };
    // Between strikes a weapon carries nothing.
    e->m_weapon->SetStrike(nullptr);
    touch(p, "Body", e);
    EXPECT_TRUE(Logged("current strike null in weapon: Sword"));
    // Its own fighter's body: bad data.
    p->m_weapon->SetStrike(p->FindStrike("slash"));
    touch(p, "Body", p);
    EXPECT_TRUE(Logged("same"));
    EXPECT_FALSE(Logged("DuelKnight Hit triggered"));
    // Landed: the defender's hit effect, and the attacker's hit pause.
    e->m_weapon->SetStrike(chop);
    p->isBlocked = false;
    touch(p, "Body", e);
    EXPECT_TRUE(Logged("DuelKnight Hit triggered"));
    EXPECT_TRUE(Logged("On hit pause for : DuelEnemy"));
    EXPECT_NE(engine::GameObject::Find("DuelHit"), nullptr);
    // Dodged: a log line only.
    Frames(30);
    p->isBottomDodge = true;
    touch(p, "Head", e);
    EXPECT_TRUE(Logged("DuelKnight - dodged strike"));
    p->isBottomDodge = false;
    // Blocked: the attacker recoils and sparks fly for a second.
    p->isBlocked = true;
    p->isBlockBreaked = false;
    touch(p, "Legs", e);
    EXPECT_TRUE(Logged("[DuelEnemy] recoil by strike: "));
    EXPECT_NE(engine::GameObject::Find("Hit_FX"), nullptr);
    Frames(52);
    EXPECT_EQ(engine::GameObject::Find("Hit_FX"), nullptr);
    // A box that takes no hit points counts every touch as dodged.
    p->isBlocked = false;
    const float hp = HealthOf(p)->GetCurrentHealth();
    Box(p, "Body")->noDamageToHP = true;
    touch(p, "Body", e);
    EXPECT_EQ(Count("DuelKnight - dodged strike"), 2);
    EXPECT_FLOAT_EQ(HealthOf(p)->GetCurrentHealth(), hp);
}

TEST_F(DuelPlayerTest, TheArrowSparesItsShooterAndCutsASitDown) {
    CombatCharacter* p = Player();
    auto* e = Enemy();
    e->isBlocked = false;
    e->ReactAs(KnightCombat::CombatCharacter_AI::EReactType::SitDown);
    ASSERT_TRUE(e->isBottomDodge);
    const float mine = HealthOf(p)->GetCurrentHealth(), theirs = HealthOf(e)->GetCurrentHealth();
    p->t_strikeDelay = 0;
    Tap("Bow");
    EXPECT_TRUE(Logged("[DuelKnight] Execute strike: Bow "));
    Frames(8);  // the cool-down is set 0.1 s into the strike
    Tap("Bow");
    EXPECT_TRUE(Logged("Cant strike by bow, strike timeout"));
    ASSERT_TRUE(StepUntil([&] { return HealthOf(e)->GetCurrentHealth() < theirs; }, 150, kDt)) << "the arrow lands";
    EXPECT_FLOAT_EQ(HealthOf(e)->GetCurrentHealth(), theirs - p->FindStrike("Bow")->damage);
    EXPECT_FLOAT_EQ(HealthOf(p)->GetCurrentHealth(), mine);
    EXPECT_FALSE(e->isBottomDodge) << "the sit-down is cut short";
}

TEST_F(DuelPlayerTest, TheLevelIsLostTwoSecondsAfterDeath) {
    int lost = 0;
    auto token = EventsController::OnGameOver.Add([&](WinLooseCondition::Condition c, Core::EGameEvent g) {
        lost += c == WinLooseCondition::Condition::PLAYER_DIE && g == Core::EGameEvent::Loose;
    });
    Player()->Die();
    EXPECT_TRUE(Logged("Die inert velocity"));
    const double died = engine::Time::time;
    ASSERT_TRUE(StepUntil([&] { return lost > 0; }, 400, kDt));
    EXPECT_NEAR(engine::Time::time - died, 2.0, 0.03) << "game time, slow motion or not";
    EventsController::OnGameOver.Remove(token);
}

TEST_F(DuelPlayerTest, InputOnlyInCombatAndDeveloperKeysOnlyWithDev) {
    Switch()->SetState(KnightDungeonController::EKnightState::Walk);
    Frames(40);
    Tap("strike_a");
    StickDown({0, -1});
    Frame();
    StickUp();
    EXPECT_FALSE(Logged("[DuelKnight] Execute strike"));
    EXPECT_FALSE(Logged("Dodge down"));
    Switch()->SetState(KnightDungeonController::EKnightState::Combat);
    Frames(40);
    const float enemyHp = HealthOf(Enemy())->GetCurrentHealth();
    for (bool dev : {false, true}) {
        engine::Application::SetDevMode(dev);
        Key(engine::KeyCode::Tab);
        EXPECT_EQ(Switch()->knightstate == KnightDungeonController::EKnightState::Walk, dev) << dev;
        if (dev) Key(engine::KeyCode::Tab);
        Frames(40);
        Enemy()->isBlocked = false;
        Key(engine::KeyCode::K);
        EXPECT_EQ(HealthOf(Enemy())->GetCurrentHealth() < enemyHp, dev) << dev;
    }
    engine::Application::SetDevMode(false);
}

}  // namespace
}  // namespace duel
