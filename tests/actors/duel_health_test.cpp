// The duel health: hit points, resistances, the order of the hit resolution (dodge, block break,
// god mode, refusal) and the death with its ragdolls.
#include <gtest/gtest.h>

#include "actors/combat/Health.h"
#include "duel_arena.h"
#include "actors/combat/CombatHitBox.h"
#include "actors/combat/CombatRagdollController.h"
#include "actors/combat/CombatWeapon.h"
#include "engine/anim/skeleton_ragdoll2d.h"
#include "engine/kernel/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"

namespace duel {
namespace {

using KnightCombat::CombatCharacter;
using KnightCombat::Health;
using KnightCombat::Strike;
using R = Health::EDamageResult;

class DuelHealthTest : public DuelArenaTest {
protected:
    // The enemy's health at the default 4 points.
    static Health* FourPoints(CombatCharacter* c) {
        Health* h = HealthOf(c);
        h->health = h->maxHealth = 4;
        return h;
    }
};

TEST_F(DuelHealthTest, FourPointsDieOnTheSecondTwoPointStrike) {
    CombatCharacter* enemy = Enemy();
    Health* h = FourPoints(enemy);
    Strike s(2);
    EXPECT_EQ(h->GetDamageByStrike(&s, {}, false), R::Alowwed);
    EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 2);
    EXPECT_FALSE(enemy->isDead());
    EXPECT_TRUE(Logged("[DAMAGE]DuelEnemy get damage"));
    EXPECT_EQ(h->GetDamageByStrike(&s, {}, false), R::Alowwed) << "the killing hit still lands";
    EXPECT_TRUE(enemy->isDead());
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(h->GetDamageByStrike(&s, {}, false), R::Dead);
    EXPECT_EQ(h->GetDamage(1, {}, Health::DamageType::MECHANIC), R::Dead);
}

TEST_F(DuelHealthTest, AResistedHitCostsNothing) {
    Health* h = FourPoints(Enemy());
    h->resistTypes = {Health::DamageType::HOT};
    h->Start();
    for (auto type : {Health::DamageType::HOT, Health::DamageType::OMNI}) {
        EXPECT_EQ(h->GetDamage(1, {}, type), R::Alowwed);
        EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 4);
    }
    EXPECT_EQ(h->GetDamage(1, {}, Health::DamageType::COLD), R::Alowwed);
    EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 3);
}

TEST_F(DuelHealthTest, ResolutionOrder) {
    struct Case {
        const char* name;
        bool dodgeable, breaks, ducking, blocking, god, noDamage;
        R expected;
        float hpLeft;
        const char* log;
    };
    const Case cases[] = {
        {"dodge first", true, true, true, true, true, false, R::Dodge, 4, nullptr},
        {"block break before god mode", false, true, false, true, true, false, R::Blocked, 4, "DuelEnemy block breaked"},
        {"god mode", false, false, false, false, true, false, R::Blocked, 4, "DuelEnemy GODMODE"},
        {"block", false, false, false, true, false, false, R::Blocked, 4,
         "DuelEnemy cant be damaged becouse of: isblock: True"},
        {"an undodgeable strike on a ducking fighter", false, false, true, false, false, false, R::Alowwed, 2, nullptr},
        {"a box without damage", false, false, false, false, false, true, R::Dodge, 4, nullptr},
        {"landed", true, false, false, false, false, false, R::Alowwed, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh yard per case
        CombatCharacter* enemy = Enemy();
        Health* h = FourPoints(enemy);
        enemy->isBottomDodge = c.ducking;
        enemy->isBlocked = c.blocking;
        enemy->godMode = c.god;
        Strike s(2);
        s.canBeDodged = c.dodgeable;
        s.breakHand = c.breaks;
        EXPECT_EQ(h->GetDamageByStrike(&s, {}, c.noDamage), c.expected);
        EXPECT_FLOAT_EQ(h->GetCurrentHealth(), c.hpLeft);
        if (c.log) {
            EXPECT_TRUE(Logged(c.log));
        }
        EXPECT_EQ(enemy->isBlockBreaked, c.breaks && c.blocking && !(c.dodgeable && c.ducking));
    }
}

TEST_F(DuelHealthTest, AtDeathTheRagdollsAreThrownAfterDie) {
    CombatCharacter* p = Player();
    Switch()->SetState(KnightDungeonController::EKnightState::Combat);
    Frames(40);
    Health* h = HealthOf(p);
    ASSERT_EQ(h->ragdollController.size(), 1u);
    CombatRagdollController* rag = h->ragdollController.front().get();
    const size_t from = engine::Log::Captured().size();
    EXPECT_EQ(h->GetDamage(h->GetCurrentHealth(), p->transform().position() + engine::Vec3{0, 0.6f, 0},
                           Health::DamageType::MECHANIC),
              R::Alowwed);
    std::vector<std::string> order;
    for (size_t i = from; i < engine::Log::Captured().size(); ++i) {
        const std::string& m = engine::Log::Captured()[i].message;
        if (m.find("Creature die DuelKnight") != std::string::npos || m == "Ragdoll") order.push_back(m == "Ragdoll" ? m : "die");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"die", "Ragdoll"}));
    EXPECT_TRUE(rag->IsRagdollEnabled());
    EXPECT_FALSE(p->m_capsuleCollider->enabled());
    Frame();
    auto& parts = rag->GetComponent<engine::SkeletonRagdoll2D>()->bodies();
    ASSERT_FALSE(parts.empty());
    int moving = 0;
    for (auto& part : parts) {
        if (!part.object) continue;
        EXPECT_EQ(part.object->layer(), engine::Layers::NameToLayer("NotCollideWithAlive"));
        moving += part.body->velocity().Length() > 0.5f;
    }
    EXPECT_GT(moving, 0);
    EXPECT_EQ(p->transform().Find("Head"), nullptr) << "the hit boxes go with the fighter's life";
}

}  // namespace
}  // namespace duel

namespace duel {
namespace {

TEST_F(DuelHealthTest, BadDataIsLoggedAndSkipped) {
    // A health without a creature only counts its points.
    auto* alone = engine::GameObject::Create("Alone")->AddComponent<Health>();
    Frame();
    EXPECT_EQ(alone->GetDamage(3, {}, Health::DamageType::MECHANIC), R::Alowwed);
    EXPECT_EQ(alone->GetDamage(3, {}, Health::DamageType::MECHANIC), R::Alowwed);
    EXPECT_TRUE(alone->IsDead());
    EXPECT_EQ(Count("Alone: duel health without a creature, it only counts points"), 1);
    // A weapon without an owner ignores its touches.
    engine::GameObject* blade = engine::GameObject::Create("LooseBlade");
    auto* col = blade->AddComponent<engine::BoxCollider2D>();
    auto* w = blade->AddComponent<KnightCombat::CombatWeapon>();
    EXPECT_TRUE(Logged("Owner not set for weapon at: LooseBlade"));
    Strike s(2);
    w->SetStrike(&s);
    const float hp = HealthOf(Player())->GetCurrentHealth();
    Player()->transform().Find("Body")->gameObject()->GetComponent<KnightCombat::CombatHitBox>()->OnTriggerEnter2D(col);
    EXPECT_TRUE(Logged("Weapon LooseBlade without owner touched DuelKnight"));
    EXPECT_FLOAT_EQ(HealthOf(Player())->GetCurrentHealth(), hp);
    // A switch whose knights lack their parts switches what it has.
    auto* k = engine::GameObject::Create("BareSwitch")->AddComponent<KnightDungeonController>();
    k->SetState(KnightDungeonController::EKnightState::Combat);
    Frames(30);
    k->SetState(KnightDungeonController::EKnightState::Walk);
    Frames(30);
    EXPECT_EQ(k->knightstate, KnightDungeonController::EKnightState::Walk);
}

}  // namespace
}  // namespace duel
