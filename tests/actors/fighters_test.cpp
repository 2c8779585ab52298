// Fighters and level enemies: who fights whom, pairing and waiting distances, strike timing and its
// damage, the ends of a fight, patrol zones, the landing kill, burned gold and the death reward.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "actors/CreatureSkeletonAnimator.h"
#include "core/economy/ResourcesController.h"
#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "fighters_fixture.h"
#include "mechanics/Coin.h"

namespace {
using fighters::FightersTest;
using T = CreatureBase::ECreatureType;
using engine::Vec3;

// The tests set fighter fields and call the combat methods directly, so a rule can be checked at
// an exact distance without waiting for creatures to walk there.
class Fighters : public FightersTest {
protected:
    // Each fighter comes from the enemy template and has its type overwritten afterwards. A
    // T::Hero made here is therefore still an Enemy component, which is enough for rules that look
    // at creatureType.
    FightingCreature* Make(T type, int group, float x) {
        Enemy* e = MakeEnemy(x);
        e->creatureType = type;
        e->groupedEnemyGroupID = group;
        return e;
    }
    // A collision as the physics would report it to `self` touching `other`'s first collider.
    static engine::Collision2D Touch(engine::GameObject* other) {
        // Just the collider is filled in; the tests pass this to OnCollisionEnter2D by hand, so no
        // real contact is needed.
        engine::Collision2D c;
        c.collider = other->GetComponent<engine::Collider2D>();
        return c;
    }
};

// Each row places its fighters on one line and lets a single one search. Distance alone doesn't
// decide: in the first row the other enemy is 1.5 away and the knight 2.5, yet the knight is
// chosen because plain enemies don't fight each other.
TEST_F(Fighters, SideTable) {
    struct Row {
        const char* name;
        std::vector<std::tuple<T, int, float>> fighters;  // type, group, x
        int searcher, expected;                            // indices; -1: no target
    } rows[] = {
        {"an enemy picks the knight, not the nearer enemy", {{T::Enemy, 0, 200}, {T::Enemy, 0, 198.5f}, {T::Hero, 0, 202.5f}}, 0, 2},
        {"a fighter in the way hides the one behind", {{T::Enemy, 0, 200}, {T::Enemy, 0, 201}, {T::Hero, 0, 203}}, 0, -1},
        {"two enemies never pick each other", {{T::Enemy, 0, 200}, {T::Enemy, 0, 202}}, 0, -1},
        {"a loner picks the nearest of any type", {{T::LonerEnemy, 0, 200}, {T::LonerEnemy, 0, 201.5f}, {T::Hero, 0, 203}}, 0, 1},
        {"grouped: same group id and other grouped are ignored",
         {{T::GroupedEnemy, 2, 200}, {T::GroupedEnemy, 5, 203.5f}, {T::Hero, 2, 201.5f}, {T::Enemy, 0, 196}}, 0, 3},
        {"the knight picks the nearest enemy", {{T::Hero, 0, 200}, {T::Enemy, 0, 204}, {T::Enemy, 0, 202}}, 0, 2},
        {"out of the ray's 10 units", {{T::Hero, 0, 200}, {T::Enemy, 0, 211}}, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<FightingCreature*> made;
        for (auto [type, group, x] : r.fighters) made.push_back(Make(type, group, x));
        Frame();
        FightingCreature* s = made[static_cast<size_t>(r.searcher)];
        // The return value and closestTarget must agree: an expected index of -1 means false
        // together with a null target, so a target left over from an earlier search would fail
        // here.
        EXPECT_EQ(s->FindClosestTarget(), r.expected >= 0);
        EXPECT_EQ(s->closestTarget.get(), r.expected >= 0 ? made[static_cast<size_t>(r.expected)] : nullptr);
        // The rows reuse x 200, so a row's fighters have to go at once or they would stand in the
        // next row's line of sight.
        for (FightingCreature* f : made) engine::Object::DestroyImmediate(f->gameObject());
    }
    // The static list outlives the fighters. It may still hold references to destroyed ones, but
    // none of them may resolve to an object.
    EXPECT_TRUE(FightingCreature::creatures.empty() ||
                std::none_of(FightingCreature::creatures.begin(), FightingCreature::creatures.end(),
                             [](const engine::Ref<FightingCreature>& c) { return c.get() != nullptr; }));
}

TEST_F(Fighters, OnlyTheTargetsOwnObjectTreeCountsAsSeeingIt) {
    // The knight rides a carrier (a lift) that also holds a wall between him and the enemy.
    FightingCreature* enemy = Make(T::Enemy, 0, 200);
    Hero* knight = MakeKnight(203);
    engine::GameObject* carrier = engine::GameObject::Create("Carrier");
    carrier->transform().SetPosition({203, 0, 0});
    knight->transform().SetParent(&carrier->transform(), true);
    // The wall covers x 201.4 to 201.6 and y -0.5 to 2.5, which puts it across the line from the
    // enemy at 200 to the knight at 203.
    engine::GameObject* wall = Box("Wall", "Default", 201.5f, 1, 0.2f, 3);
    Frame();
    EXPECT_FALSE(enemy->IsTargetVisible(knight)) << "a wall of its own hides him";
    wall->transform().SetParent(&carrier->transform(), true);
    Frame();
    EXPECT_FALSE(enemy->IsTargetVisible(knight)) << "a wall under the knight's carrier hides him";
    // The search applies the same visibility rule, so a hidden knight is not a target even though
    // he is the one opponent made here.
    EXPECT_FALSE(enemy->FindClosestTarget());
    // A part of the knight's own tree does count.
    wall->transform().SetParent(&knight->transform(), true);
    // The wall hasn't been taken out of the line; what changed is its parent. Being below the
    // knight himself makes a hit on it count as seeing him, while sharing a parent with him did
    // not.
    Frame();
    EXPECT_TRUE(enemy->IsTargetVisible(knight));
}

TEST_F(Fighters, OnceTheLevelIsDecidedNobodyFights) {
    FightingCreature* enemy = Make(T::Enemy, 0, 200);
    Hero* knight = MakeKnight(202);
    Frame();
    ASSERT_TRUE(enemy->FindClosestTarget());
    // The search has to come first, because the lobby logic pairs with closestTarget. The two are
    // 2 apart, inside the pairing distance of 5.
    enemy->CombatLobbyLogic();
    ASSERT_NE(enemy->currentTarget.get(), nullptr) << "paired for a fight";
    WinLooseCondition* rules = WinLooseCondition::Get();
    ASSERT_NE(rules, nullptr);
    rules->WinBySkip();  // the level is won; its win delay runs
    // The same call that made the pair now dissolves it, since the level is decided. A new search
    // finds nobody either, so the pair can't form again.
    enemy->CombatLobbyLogic();
    EXPECT_EQ(enemy->currentTarget.get(), nullptr);
    EXPECT_FALSE(enemy->FindClosestTarget());
    const float health = knight->GetComponent<Health>()->GetCurrentHealth();
    // Two seconds of frames leave room for a strike that was already under way to show up as lost
    // health.
    Frames(100);
    EXPECT_FLOAT_EQ(knight->GetComponent<Health>()->GetCurrentHealth(), health) << "no strike lands";
}

TEST_F(Fighters, PairingBelowFiveWaitingWithinThreeAndAHalfOfABusyTarget) {
    // Both limits are taken from either side. A free target pairs at 4.9 but not at exactly 5.0,
    // where the enemy still walks (motion x 1). A busy target is waited for at 3.4 (motion 0) and
    // approached at 3.6.
    struct Row {
        float distance;
        bool busy, paired;
        float motionX;  // the desired motion's x afterwards
    } rows[] = {{4.9f, false, true, 0}, {5.0f, false, false, 1}, {3.4f, true, false, 0}, {3.6f, true, false, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.distance);
        FightingCreature* me = Make(T::Enemy, 0, 200);
        FightingCreature* target = Make(T::Hero, 0, 200 + r.distance);
        FightingCreature* other = Make(T::Enemy, 0, 230);
        // A target counts as busy once its currentTarget is someone else. The link is one-sided
        // here; the enemy at 230 is just a name to point at.
        if (r.busy) target->currentTarget = other;
        static_cast<Enemy*>(me)->patrolLogic = false;
        Frame();
        // Clearing the motion makes the value read below the lobby logic's own work, and setting
        // closestTarget by hand leaves the search and its ray out of the test.
        me->SetMotionVector(Vec3{}, nullptr);
        me->closestTarget = target;
        me->CombatLobbyLogic();
        // Pairing is mutual: either both sides point at each other or neither does. For the busy
        // rows this also shows that the target keeps its earlier opponent.
        EXPECT_EQ(me->currentTarget.get() == target, r.paired);
        EXPECT_EQ(target->currentTarget.get() == me, r.paired);
        // COMBAT is entered in all four rows, so this state alone doesn't mean that a pair exists.
        EXPECT_EQ(me->GetState(), CreatureBase::ECreatureState::COMBAT);
        EXPECT_NEAR(me->motionDirrectionRaw.x, r.motionX, 1e-4f);
        for (FightingCreature* f : {me, target, other}) engine::Object::DestroyImmediate(f->gameObject());
    }
}

TEST_F(Fighters, WeaponOnFirstThenOneHitAQuarterSecondIntoEachStrike) {
    // A fixed seed makes the pauses between strikes repeat from run to run.
    engine::Random::InitState(7);
    Hero* knight = MakeKnight(200);
    Enemy* enemy = MakeEnemy(201);
    enemy->patrolLogic = false;
    enemy->damage = 0;  // it fights back harmlessly
    // At 15 a hit, 1000 health lasts for 66 hits, far more than fit in the 600 frames, so the
    // fight isn't cut short by a death.
    enemy->GetComponent<Health>()->health = 1000;
    Frames(3);
    CreatureSkeletonAnimator* a = knight->GetAnimator();
    const float on = a->weaponOn.get()->Duration(), d = a->attack.get()->Duration();
    FightingCreature::MakeCombatPair(knight, enemy);
    knight->closestTarget = enemy;
    std::vector<double> hits;
    float last = enemy->GetComponent<Health>()->health;
    // Health is compared once per frame over 12 s, so a hit's time is known to one frame of 0.02
    // s. The bounds below allow two frames of slack for that.
    for (int f = 0; f < 600; ++f) {
        Frame();
        const float h = enemy->GetComponent<Health>()->health;
        if (h < last) {
            EXPECT_FLOAT_EQ(last - h, 15);
            hits.push_back(engine::Time::time);
        }
        last = h;
        // The flag is set in the first frame after pairing, while the weapon-on animation has
        // barely begun; it doesn't mark that animation's end.
        if (f == 0) {
            EXPECT_TRUE(knight->weaponOn);
        }
    }
    ASSERT_GE(hits.size(), 3u);
    // Worked back from the first hit, on the game clock and not counted from the pairing: the
    // weapon-on animation and the quarter second before the hit are taken off.
    const double start = hits.front() - on - 0.25;  // the fight's first frame
    // The weapon comes out first; the hit lands a quarter second into the attack that follows (the
    // fight starts within a few frames of the pairing).
    EXPECT_GE(start, -2 * fighters::kDt);
    EXPECT_LE(start, 0.15);
    // From hit to hit lie one whole attack animation and a pause of 0.5 to 1.5 s. With an attack
    // of 1 s, the gaps would lie between 1.5 and 2.5 s, give or take the slack.
    for (size_t i = 1; i < hits.size(); ++i) {
        const double gap = hits[i] - hits[i - 1];
        EXPECT_GE(gap, d + 0.5 - 2 * fighters::kDt) << i;
        EXPECT_LE(gap, d + 1.5 + 2 * fighters::kDt) << i;
    }
}

TEST_F(Fighters, TheStrikeDelayCountsOnlyWithinOneAndAHalf) {
    Enemy* me = MakeEnemy(200);
    Enemy* target = MakeEnemy(203);
    target->creatureType = T::Hero;
    Frame();
    FightingCreature::MakeCombatPair(me, target);
    me->closestTarget = target;
    // With the weapon marked as out, CombatLogic goes past the drawing step and straight to the
    // distance and delay rules.
    me->weaponOn = true;
    me->t_strikeDelay = 1;
    me->distanceToClosest = 3;
    me->CombatLogic();
    EXPECT_FLOAT_EQ(me->t_strikeDelay, 1);  // too far: walks, no countdown
    EXPECT_GT(me->motionDirrectionRaw.x, 0);
    // The target stays 3 away; CombatLogic goes by the stored distance, so changing the field is
    // enough. No frame runs in between, and the assigned deltaTime of 0.1 takes the delay from 1
    // to 0.9.
    me->distanceToClosest = 1.2f;
    engine::Time::deltaTime = 0.1f;
    me->CombatLogic();
    EXPECT_FLOAT_EQ(me->t_strikeDelay, 0.9f);
}

// The pause after a fight lasts as long as the weaponOff animation where there is one, as long as
// onWin where that is what remains, and a fixed 0.3 s where there is neither. Each of the three
// creatures stands for one case.
TEST_F(Fighters, TheThreeEndsOfAFight) {
    Hero* knight = MakeKnight(200);  // has weaponOff
    Enemy* withOnWin = MakeEnemy(205);
    Enemy* plain = MakeEnemy(210);
    Frame();
    withOnWin->GetAnimator()->weaponOff.SetPath("");
    plain->GetAnimator()->weaponOff.SetPath("");
    plain->onWin.SetPath("");
    knight->OnDoneCombat();
    EXPECT_FLOAT_EQ(knight->GetMotionDelay(), knight->GetAnimator()->weaponOff.get()->Duration());
    EXPECT_TRUE(knight->GetAnimator()->IsPlay(knight->GetAnimator()->weaponOff.get()));
    withOnWin->OnDoneCombat();
    EXPECT_FLOAT_EQ(withOnWin->GetMotionDelay(), withOnWin->onWin.get()->Duration());
    EXPECT_TRUE(withOnWin->GetAnimator()->IsPlay(withOnWin->onWin.get()));
    plain->OnDoneCombat();
    EXPECT_FLOAT_EQ(plain->GetMotionDelay(), 0.3f);
    EXPECT_FALSE(knight->weaponOn);
}

TEST_F(Fighters, PatrolZones) {
    // A wall 0.5 to the left: fewer than two steps, the left end is the origin.
    Box("Wall", "Floor", 199.5f - 0.25f, 1, 0.5f, 2);  // its face 0.5 from the enemy's origin
    Enemy* walled = MakeEnemy(200);
    Frame();
    // The zone is walked in steps of 0.3 and ends one step before the obstacle. On the left, 0.5
    // holds one whole step, so the end stays at 200. On the right, 8 units hold 26 steps, and 25
    // of them give 207.5.
    walled->CalculatePatrolZone();
    EXPECT_NEAR(walled->leftPatrolPoint.x, 200, 1e-3f);
    // No wall in reach: the cast's full 8 units, 25 steps of 0.3 (not the world origin).
    EXPECT_NEAR(walled->rightPatrolPoint.x, 200 + 0.3f * 25, 1e-3f);

    // A ledge: the floor ends at 240; the last step with ground below stays.
    Enemy* ledge = MakeEnemy(238.5f);
    Frame();
    // The fifth step lands at 240.0 and still counts as having ground; the sixth would be at
    // 240.3, past the floor's end.
    ledge->CalculatePatrolZone();
    EXPECT_NEAR(ledge->rightPatrolPoint.x, 238.5f + 0.3f * 5, 1e-3f);
    // Right at the edge: the first step has no ground, the end is the cast's origin.
    Enemy* edge = MakeEnemy(239.85f);
    Frame();
    // The preset differs from the expected result, so the check fails if the calculation leaves
    // the point untouched. One step from 239.85 would be 240.15, already off the floor. The y of
    // 0.4 shows that the origin of the cast is taken, not the enemy's feet.
    edge->rightPatrolPoint = {0, 0};
    edge->CalculatePatrolZone();
    EXPECT_NEAR(edge->rightPatrolPoint.x, 239.85f, 1e-3f);
    EXPECT_NEAR(edge->rightPatrolPoint.y, 0.4f, 1e-3f);
}

TEST_F(Fighters, AnEmptyPatrolMaskIsLoggedOnce) {
    GlobalConfigs::Get()->patrolLayerMask = 0;
    Enemy* e = MakeEnemy(200);
    e->CalculatePatrolZone();
    e->CalculatePatrolZone();
    // The config is shared, so a non-empty mask is set before the count is checked and the zero
    // doesn't stay behind.
    GlobalConfigs::Get()->patrolLayerMask = 1u | (1u << 15);
    const auto& lines = engine::Log::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogEntry& l) { return l.message.find("patrolLayerMask is empty") != std::string::npos; }),
              1);
}

TEST_F(Fighters, LandingEightTenthsAboveTheKnightKillsHimSixTenthsDoesNothing) {
    for (float above : {0.6f, 0.8f}) {
        SCOPED_TRACE(above);
        Hero* knight = MakeKnight(200);
        Enemy* enemy = MakeEnemy(205);
        Frame();
        // Both positions are set after the frame and the collision is reported at once, so gravity
        // has no chance to change the height difference between the two.
        enemy->transform().SetPosition({200, above, 0});
        knight->transform().SetPosition({200, 0, 0});
        enemy->OnCollisionEnter2D(Touch(knight->gameObject()));
        const bool kills = above > 0.7f;
        EXPECT_EQ(knight->GetComponent<Health>()->health <= 0, kills);
        if (kills) {
            EXPECT_TRUE(Logged("<color=orange>Enemy kill Knight from above</color>"));
            EXPECT_TRUE(Logged("Happy"));
            // The long delay and the long animation lock go together: the first keeps the enemy
            // from walking, the second keeps another animation from replacing the happy one.
            EXPECT_FLOAT_EQ(enemy->GetMotionDelay(), 1000);
            EXPECT_TRUE(enemy->GetAnimator()->IsPlay(enemy->GetAnimator()->happy.get()));
            EXPECT_GE(enemy->GetAnimator()->t_unlockAnimation, 999.0f);
        } else {
            EXPECT_FLOAT_EQ(enemy->GetMotionDelay(), 0);
        }
        engine::Object::DestroyImmediate(knight->gameObject());
        engine::Object::DestroyImmediate(enemy->gameObject());
    }
}

TEST_F(Fighters, TheSixthBurnedCoinMeltsTheGold) {
    std::vector<WinLooseCondition::Condition> overs;
    EventsController::OnGameOver.Add(
        [&](WinLooseCondition::Condition c, Core::EGameEvent) { overs.push_back(c); });
    Enemy* enemy = MakeEnemy(200);
    std::vector<Coin*> coins;
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* g = engine::Instantiate(engine::TemplateRef{"Templates/Coin"}, {200.5f, 0.2f, 0});
        coins.push_back(g->GetComponent<Coin>());
    }
    Frame();
    for (int i = 0; i < 7; ++i) {
        // Index 5 is the sixth coin and the one that ends the game. The seventh still raises
        // coinsBurned to 7, but the level is already decided and no second game over is announced.
        enemy->OnCollisionEnter2D(Touch(coins[static_cast<size_t>(i)]->gameObject()));
        EXPECT_EQ(overs.size(), i >= 5 ? 1u : 0u) << i;  // later reports meet a decided level
    }
    EXPECT_EQ(enemy->coinsBurned, 7);
    ASSERT_FALSE(overs.empty());
    EXPECT_EQ(overs[0], WinLooseCondition::Condition::GOLD_MELTED);
    // Burning isn't instant; the coin is given 2 s to shrink to almost nothing.
    Frames(100);
    EXPECT_LT(coins[0]->transform().localScale().Length(), 0.001f);  // shrunk where it lay
}

TEST_F(Fighters, TheDeathRewardIsZeroToSixCoinsEachLikely) {
    engine::Random::InitState(11);
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    std::map<int, int> seen;
    for (int i = 0; i < 140; ++i) {
        // The index modulo 20 spreads the enemies over x 200 to 219, well inside the floor.
        Enemy* e = MakeEnemy(200 + static_cast<float>(i % 20));
        // The reward is read as the wallet's change across Die, so coins from earlier rounds don't
        // matter. It has to be paid within the call, as no frame follows.
        const int before = wallet->Coins();
        e->Die();
        seen[wallet->Coins() - before]++;
        EXPECT_EQ(e->GetState(), CreatureBase::ECreatureState::DEAD);
        EXPECT_EQ(e->m_rigidbody->bodyType(), engine::RigidbodyType2D::Static);
        EXPECT_FALSE(e->m_capsuleCollider->enabled());
        engine::Object::DestroyImmediate(e->gameObject());
    }
    // With 140 deaths and seven equally likely results, about 20 of each are expected, so more
    // than 5 is a loose bound. Reading seen[n] adds a missing key, which leaves the size check to
    // catch amounts outside 0 to 6.
    for (int n = 0; n <= 6; ++n) EXPECT_GT(seen[n], 5) << n;
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace
