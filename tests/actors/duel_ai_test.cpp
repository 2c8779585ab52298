// The duel AI on the "DuelArena", its chances drawn from the seeded generator over many trials:
// reactions to the player's strike (only to one that can reach), the retreat when too close, the
// strike choice, the start.
#include <gtest/gtest.h>

#include <map>

#include "duel_arena.h"
#include "engine/kernel/log.h"
#include "engine/random.h"

namespace duel {
namespace {

using AI = KnightCombat::CombatCharacter_AI;
using KnightCombat::Strike;

class DuelAiTest : public DuelArenaTest {
protected:
    void SetUp() override {
        DuelArenaTest::SetUp();
        StartFight();
        AI* e = Enemy();
        // The values of a new enemy (the template's are tuned for the level).
        e->ai_keepDistanceFromEnemy = true;
        e->strikeDistance = 1.35f;
        e->ai_dodgeBackThenStrikeChance = 0.25f;
        e->ai_basicBlockChance = 0.8f;
        e->ai_chanceToDoubleBackDodge = 0.35f;
        e->ai_chanceToDownDodge = 0.6f;
        e->ai_disabled = true;
    }
    // Every new "React as" or retreat of the enemy since `from` log lines, by name.
    static std::string Reaction(size_t from) {
        const auto& log = engine::Log::Captured();
        for (size_t i = from; i < log.size(); ++i) {
            const std::string& m = log[i].message;
            if (auto at = m.find("React as : "); at != std::string::npos)
                return m.substr(at + 11, m.find(' ', at + 11) - at - 11);
            if (m == "On reaction false") return "retreat";
        }
        return "none";
    }
    // One reaction of a fresh enemy at `dist` to the player's current strike `s`.
    static std::string React(Strike* s, float dist, float ownCoolDown = 0) {
        AI* e = Enemy();
        e->reactRoutine.Stop();
        e->reactRoutine = {};
        e->alreadyReactToStrike = false;
        e->t_strikeDelay = ownCoolDown;
        e->StopCharacter(0, false);
        e->SetRagdollDelay(0);
        e->distToEnemy = dist;
        Player()->targetStrike = s;
        const size_t from = engine::Log::Captured().size();
        e->EnemyActionsReaction();
        return Reaction(from);
    }
};

TEST_F(DuelAiTest, AForwardStrikeInReach) {
    Strike* thrust = Player()->FindStrike("thrust");
    ASSERT_EQ(thrust->inputDirrection, (engine::Vec2{1, 0}));
    std::map<std::string, int> n;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) ++n[React(thrust, 1.2f)];
    EXPECT_NEAR(n["DodgeBackThenStrike"] / double(trials), 0.25, 0.03);
    EXPECT_NEAR(n["Block"] / double(trials), 0.6, 0.03);
    EXPECT_NEAR(n["retreat"] / double(trials), 0.15, 0.03);
    EXPECT_EQ(React(thrust, 1.35f + 0.3f + 0.01f), "none") << "beyond reach + 0.3";
    EXPECT_EQ(React(thrust, 1.2f, 0.5f), "none") << "in its own cool-down";
    EXPECT_EQ(React(nullptr, 1.2f), "none");
}

TEST_F(DuelAiTest, OnlyAStrikeThatCanReachIsAnswered) {
    // Reach: strikeDistance 1.35 + the strike's strikeGuesssDistance 0.3 + the margin 0.3; the
    // forward strike keeps its own tighter bound (1.65). A strike from farther off, pressed again
    // and again, once made the enemy sit down for ever.
    struct Case {
        const char* strike;
        float dist;
        bool answered;
    };
    for (Case c : {Case{"slash", 1.9f, true}, Case{"slash", 2.0f, false}, Case{"backSlash", 1.9f, true},
                   Case{"backSlash", 2.0f, false}, Case{"thrust", 1.6f, true}, Case{"thrust", 1.9f, false}}) {
        SCOPED_TRACE(std::string(c.strike) + " at " + std::to_string(c.dist));
        Strike* s = Player()->FindStrike(c.strike);
        ASSERT_NE(s, nullptr);
        ASSERT_FLOAT_EQ(s->strikeGuesssDistance, 0.3f);
        EXPECT_EQ(React(s, c.dist) != "none", c.answered);
    }
}

TEST_F(DuelAiTest, TooCloseTheEnemyWalksBackSevenTimesInTen) {
    AI* e = Enemy();
    int back = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        e->reactRoutine.Stop();
        e->reactRoutine = {};
        e->distToEnemy = 1.0f;
        e->isBlockBreaked = false;
        const size_t from = engine::Log::Captured().size();
        e->FightLogic();
        back += Reaction(from) == "WalkBack";
    }
    EXPECT_NEAR(back / double(trials), 0.7, 0.03);
}

TEST_F(DuelAiTest, AgainstABlockerOnlyBlockBreakingStrikes) {
    AI* e = Enemy();
    e->distToEnemy = 1.3f;
    Player()->isBlocked = true;
    Strike* s = e->ChooseStrikeBySituation();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->breakHand);
    for (Strike& st : e->strikes) st.breakHand = false;
    EXPECT_EQ(e->ChooseStrikeBySituation(), &e->strikes.front()) << "none breaks: the first";
    Player()->isBlocked = false;
    // Scores |dist - guess + strikeDistance|: the lowest wins.
    e->distToEnemy = 0;
    for (Strike& st : e->strikes) st.strikeGuesssDistance = 0.3f;
    e->strikes[2].strikeGuesssDistance = 1.35f;
    EXPECT_EQ(e->ChooseStrikeBySituation(), &e->strikes[2]);
    e->strikes.clear();
    EXPECT_EQ(e->ChooseStrikeBySituation(), nullptr) << "an enemy without strikes never attacks";
    EXPECT_TRUE(Logged("DuelEnemy: a duel enemy without strikes never attacks"));
}

TEST_F(DuelAiTest, TheFightStartsJustInsideTheStartDistance) {
    AI* second = Enemy("DuelEnemy2");
    const float px = X(Player()->gameObject());
    PlaceAt(second, px + 5.0f);
    Frames(2);
    EXPECT_EQ(second->aiState, AI::EAIState::IdleWait) << "exactly 5: nothing";
    PlaceAt(second, px + 4.99f);
    Frames(2);
    EXPECT_NE(second->aiState, AI::EAIState::IdleWait);
    EXPECT_EQ(Count("Change ai DuelEnemy2 state to: Null"), 1);
    // Without the player's fighter the enemies wait.
    engine::Object::DestroyImmediate(Player()->gameObject());
    Frames(3);
}

}  // namespace
}  // namespace duel
