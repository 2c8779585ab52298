// The tap game of the castle creatures: the reaction of each counted tap, the eleventh tap's sulk
// and stored key, the knight's seated taps, and the stored key's reading.
#include "core/rig/GlobalConfigs.h"
#include "hub_castle_fixture.h"
#include "mechanics/Coin.h"
#include "meta/castle/TapLogicPawn.h"

using namespace engine;
using State = Princess::EPrincessState;

namespace {

// Drives the tap game through the pawn itself, bypassing the router, and reads the outcome from
// the creature's animation flags, the hearts in the world, the castle's coin list and the stored
// key. A creature counts taps up to the eleventh, which sulks, resets the count and stores the key
// that marks her exhausted. Reactions can hold her through stopMotion, so tests that tap step by
// step wait for its release between taps.
class TapTest : public hub::CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        OpenNewGame();
        pawn = olivia->GetComponent<TapLogicPawn>();
        ASSERT_NE(pawn, nullptr);
    }
    static size_t Hearts() { return World::FindObjectsOfType<TapHeartLogic>().size(); }
    // One tap, then frames until her reaction has released her.
    void TapAndSettle() {
        pawn->Tap(Feet(olivia));
        // The frame limit keeps a reaction that never releases her from hanging the test.
        StepUntil([&] { return !olivia->stopMotion; }, 400);
    }
    TapLogicPawn* pawn = nullptr;
};

TEST_F(TapTest, EachCountedTapHasItsReaction) {
    const size_t coinsBefore = castle->castleCoins.size();
    for (int tap = 1; tap <= 11; ++tap) {
        // Counted afresh before each tap, because hearts may come and go while the previous
        // reaction plays out.
        const size_t heartsBefore = Hearts();
        const size_t coins = castle->castleCoins.size();
        pawn->Tap(Feet(olivia));
        // The cycle is one random animation and two heart taps, three times over; tap 10 breaks it
        // with a happy animation and a coin, tap 11 with the sulk.
        const bool random = tap == 1 || tap == 4 || tap == 7;
        const bool hearts = tap == 2 || tap == 3 || tap == 5 || tap == 6 || tap == 8 || tap == 9;
        EXPECT_EQ(olivia->happyAnimation, random || tap == 10) << "tap " << tap;
        EXPECT_EQ(Hearts(), heartsBefore + (hearts ? 1 : 0)) << "tap " << tap;
        EXPECT_EQ(castle->castleCoins.size(), coins + (tap == 10 ? 1 : 0)) << "tap " << tap;
        EXPECT_EQ(olivia->sadAnimation, tap == 11) << "tap " << tap;
        StepUntil([&] { return !olivia->stopMotion; }, 400);
    }
    EXPECT_EQ(castle->castleCoins.size(), coinsBefore + 1);
    EXPECT_TRUE(pawn->tapActionDone);
    // The eleventh tap puts the count back to 0, so from here on only tapActionDone and the key
    // tell her from an untouched creature.
    EXPECT_EQ(pawn->tapCount, 0);
    EXPECT_EQ(Prefs::GetString(pawn->KeyName()), "true");
    EXPECT_EQ(pawn->KeyName(), "TapAction_11");
    // Exhausted: every further tap is a sulk and counts nothing.
    TapAndSettle();
    pawn->Tap(Feet(olivia));
    EXPECT_TRUE(olivia->sadAnimation);
    EXPECT_EQ(pawn->tapCount, 0);
}

TEST_F(TapTest, GivingHerCoinsSheIgnoresTapsEntirely) {
    olivia->CompleteReward();
    ASSERT_EQ(olivia->princessState, State::GiveReward);
    const size_t hearts = Hearts();
    pawn->Tap(Feet(olivia));
    pawn->Tap(Feet(olivia));
    // Two taps would normally give an animation and a heart; while she gives her reward both are
    // dropped before being counted.
    EXPECT_EQ(pawn->tapCount, 0);
    EXPECT_EQ(Hearts(), hearts);
}

TEST_F(TapTest, TheSeatedKnightCountsTapsButStaysSeated) {
    KnightCastleController* knight = Knight();
    TapLogicPawn* knightPawn = knight->GetComponent<TapLogicPawn>();
    ASSERT_NE(knightPawn, nullptr);
    knight->chairLogic = true;
    const auto moveType = knight->moveType;
    for (int i = 0; i < 3; ++i) knightPawn->Tap(Feet(knight));
    EXPECT_EQ(knightPawn->tapCount, 3);
    // The taps count, but moveType and tapIdleTime stay as they were, so the tap does not take him
    // out of the chair.
    EXPECT_EQ(knight->moveType, moveType);
    EXPECT_EQ(knight->tapIdleTime, 0.0f);
    // Three taps plus these eight make eleven, which exhausts him just as it does a princess,
    // under his own key.
    for (int i = 0; i < 8; ++i) knightPawn->Tap(Feet(knight));
    EXPECT_TRUE(knightPawn->tapActionDone);
    EXPECT_EQ(Prefs::GetString("TapAction_1"), "true");
}

TEST_F(TapTest, AStandingKnightStopsTwoSecondsOnATap) {
    KnightCastleController* knight = Knight();
    TapLogicPawn* knightPawn = knight->GetComponent<TapLogicPawn>();
    knightPawn->Tap(Feet(knight));
    EXPECT_EQ(knight->moveType, MovableCreature::EMoveableCreautureCastleMoveType::Tap);
    // 132 frames cover 2.2 s and 200 more leave slack, so this checks that he resumes his patrol,
    // not the exact moment.
    Steps(int(2.2f * 60) + 200);
    EXPECT_EQ(knight->moveType, MovableCreature::EMoveableCreautureCastleMoveType::Patroll);
}

TEST_F(TapTest, TheStoredKeyReadsExhaustedUnlessItSaysFalse) {
    struct Row {
        const char* value;  // none: no key
        bool exhausted;
    };
    // A key counts as not exhausted if it is missing or contains "false" in lower case anywhere:
    // "xfalsex" matches, "False" does not.
    const Row rows[] = {{nullptr, false}, {"false", false}, {"False", true}, {"true", true}, {"", true}, {"xfalsex", false}};
    for (const Row& r : rows) {
        Prefs::DeleteKey("TapAction_77");
        if (r.value) Prefs::SetString("TapAction_77", r.value);
        EXPECT_EQ(TapLogicPawn::ReadsExhausted("TapAction_77"), r.exhausted) << (r.value ? r.value : "(none)");
    }
}

TEST_F(TapTest, TheFrogDropsAHintOneTimeInFiveWhenHintsAreOn) {
    Princess* frog = Creature("Frog0[Frog]");
    TapLogicPawn* frogPawn = frog->GetComponent<TapLogicPawn>();
    GlobalConfigs* configs = GlobalConfigs::Get();
    for (bool hintsOn : {true, false}) {
        configs->hintSettings.isActive = hintsOn;
        int hints = 0;
        const int rounds = 200;
        for (int i = 0; i < rounds; ++i) {
            // Called directly, so the tap count plays no part and each round yields one drop at
            // the end of the list.
            frogPawn->TapAnimation();
            Coin* c = castle->castleCoins.back().get();
            if (c->isHint) ++hints;
            Object::DestroyImmediate(c->gameObject());
            castle->castleCoins.pop_back();
            // Releases the frog by hand instead of waiting for the animation through 200 rounds.
            frog->stopMotion = false;
        }
        if (hintsOn) {
            // One in five of 200 is 40; the bounds accept 26 to 65. With hints off not a single
            // one is tolerated.
            EXPECT_GT(hints, rounds / 8);
            EXPECT_LT(hints, rounds / 3);
        } else {
            EXPECT_EQ(hints, 0);
        }
    }
}

}  // namespace
