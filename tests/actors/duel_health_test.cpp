// The duel health: hit points, resistances, the order of the hit resolution (dodge, block break,
// god mode, refusal) and the death with its ragdolls.
#include <gtest/gtest.h>

#include "actors/combat/Health.h"
#include "duel_fixture.h"
#include "engine/kernel/log.h"

namespace duel {
namespace {

using KnightCombat::CombatCharacter;
using KnightCombat::Health;
using KnightCombat::Strike;
using R = Health::EDamageResult;

class DuelHealthTest : public DuelYardTest {
protected:
    // The fighter's health, added when its template has none.
    static Health* HealthOf(CombatCharacter* c) {
        // A health added here starts at 4 of 4 and is tied to its creature by hand. One that came
        // with the template keeps its own values, which is why tests that count points set health
        // themselves.
        Health* h = c->GetComponent<Health>();
        if (!h) {
            h = c->gameObject()->AddComponent<Health>();
            h->creature = c;
            h->health = h->maxHealth = 4;
        }
        return h;
    }
};

// 4 - 2 leaves 2 and a living fighter; 2 - 2 kills, yet that strike still reports Alowwed. Dead is
// the answer only to hits that arrive afterwards, by strike or by plain damage.
TEST_F(DuelHealthTest, FourPointsDieOnTheSecondTwoPointStrike) {
    CombatCharacter* enemy = Enemy();
    Health* h = HealthOf(enemy);
    h->health = 4;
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

// Resisting is not refusing: the result stays Alowwed and only the health is spared. OMNI is
// spared too although the list names HOT alone, while COLD takes its point, 4 to 3.
TEST_F(DuelHealthTest, AResistedHitCostsNothing) {
    Health* h = HealthOf(Enemy());
    h->resistTypes = {Health::DamageType::HOT};
    // Called by hand once the list is filled, before the first hit.
    h->Start();
    for (auto type : {Health::DamageType::HOT, Health::DamageType::OMNI}) {
        EXPECT_EQ(h->GetDamage(1, {}, type), R::Alowwed);
        EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 4);
    }
    EXPECT_EQ(h->GetDamage(1, {}, Health::DamageType::COLD), R::Alowwed);
    EXPECT_FLOAT_EQ(h->GetCurrentHealth(), 3);
}

// Each row switches on several defences at once, and the expected result shows which is asked
// first. The log text tells apart the rows that share the result Blocked.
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
        // Broken blocks and lost points would otherwise leak into the next row. The reload
        // replaces the fighters, so the enemy and its health are fetched again after it.
        SetUp();  // a fresh yard per case
        CombatCharacter* enemy = Enemy();
        Health* h = HealthOf(enemy);
        h->health = 4;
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
        // A block breaks only if the strike gets as far as the block. In the first row the duck
        // dodges it, so the block stays whole; in the second the strike can't be dodged and breaks
        // it, god mode or not.
        EXPECT_EQ(enemy->isBlockBreaked, c.breaks && c.blocking && !(c.dodgeable && c.ducking));
    }
}

}  // namespace
}  // namespace duel
