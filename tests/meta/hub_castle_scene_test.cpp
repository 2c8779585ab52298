// The castle hub scene: creatures spawned in their own halls, the halls paired with their walkers,
// taps routed front to back, dropped coins picked up once.
#include <algorithm>

#include "core/economy/ResourcesController.h"
#include "core/rig/CoreSingleton.h"
#include "engine/physics/collider2d.h"
#include "hub_castle_fixture.h"
#include "mechanics/Coin.h"
#include "meta/castle/PatroledObject.h"
#include "meta/castle/UISentences.h"

using namespace engine;
using hub::Record;

namespace {

// Opens the castle on chosen creature records and checks what the scene builds from them: who
// stands in which hall, which walker belongs to which floor zone, where a tap ends up and what
// dropped coins pay. Taps go through the router from CastleMovementManager, which either counts
// them on a creature's pawn or writes a walk target into movePosition. A zero movePosition means
// no target, so tests clear it before checking that a tap sent nobody walking. Coins are spawned
// by the castle, listed in castleCoins and paid into the shared wallet.
class CastleSceneTest : public hub::CastleTest {};

// Which spawn point (the hall's) each creature stands at, in any record order.
TEST_F(CastleSceneTest, EachCreatureSpawnsInItsOwnHall) {
    struct Row {
        const char* what;
        std::vector<Record> records;
    };
    // The second row changes names, order and number of records, so a spawn point picked by record
    // index instead of skin would put the frog in the wrong hall.
    const Row rows[] = {{"new game", hub::NewGameRecords()},
                        {"Olivia won first", {{"Princess0", 0, 0}, {"Frog1", 1, 2}}}};
    for (const Row& row : rows) {
        // OpenCastle boots the game again for each row, so the world and the captured log of the
        // previous row are dropped first.
        World::Reset();
        Log::StartCapture();
        OpenCastle(row.records);
        ASSERT_EQ(castle->allActivePrincesses.size(), row.records.size()) << row.what;
        for (const auto& ref : castle->allActivePrincesses) {
            Princess* p = ref.get();
            const int slot = CastleController::SlotOfSkin(static_cast<int>(p->princessSkin));
            GameObject* spawn = castle->allFloorSpawnPositions[static_cast<size_t>(slot)].get();
            // The tolerance leaves room for movement, as OpenCastle has already run a frame by
            // now.
            EXPECT_NEAR(p->transform().position().x, spawn->transform().position().x, 0.6f) << row.what << " " << p->gameObject()->name();
            EXPECT_NEAR(p->transform().position().y, spawn->transform().position().y, 0.3f) << row.what << " " << p->gameObject()->name();
        }
    }
    // The castle still open is that of the last row; object names join the record's name with its
    // type in brackets.
    EXPECT_NE(Creature("Princess0[Olivia]"), nullptr);
    EXPECT_NE(Creature("Frog1[Frog]"), nullptr);
}

TEST_F(CastleSceneTest, ReopeningSpawnsTheSameCreaturesWithOneBubbleEach) {
    OpenCastle(hub::NewGameRecords());
    // Running both set-up steps again on an open castle must replace the creatures and bubbles,
    // not add to them: three records still give three of each.
    castle->InitPrincesses();
    castle->InitPrincessesUIHolder();
    Step();
    ASSERT_EQ(castle->allActivePrincesses.size(), 3u);
    EXPECT_EQ(World::FindObjectsOfType<UISentences>().size(), 3u);
    EXPECT_NE(Creature("Princess1[Olivia]"), nullptr);
    EXPECT_NE(Creature("Princess2[Sofia]"), nullptr);
    EXPECT_TRUE(Logged("<color=magenta> Spawn Princess Skin Princess2 --- Sofia</color>"));
}

TEST_F(CastleSceneTest, ARecordWithoutTemplateOrSlotIsLoggedAndSkipped) {
    // Type and skin fail separately. Type 7 has no template, so Odd is named Unknown; Strange has
    // the known type 0 and is named Olivia, but skin 9 leads to no hall. The good record beside
    // them must still spawn.
    OpenCastle({{"Princess1", 0, 0}, {"Odd", 7, 0}, {"Strange", 0, 9}});
    EXPECT_EQ(castle->allActivePrincesses.size(), 1u);
    EXPECT_TRUE(Logged("Odd[Unknown] has no creature template"));
    EXPECT_TRUE(Logged("no spawn point or patrol route for Strange[Olivia]"));
}

TEST_F(CastleSceneTest, HallsPairWithTheirWalkers) {
    // The records come in a different order from the halls, so pairing by position in the list
    // would fail here.
    OpenCastle({{"Princess2", 2, 1}, {"Frog0", 1, 2}, {"Princess1", 0, 0}});
    CastleMovementManager* router = Router();
    ASSERT_NE(router, nullptr);
    ASSERT_EQ(router->floorZones.size(), 4u);
    // The knight walks on zone 0, each princess in her own hall, the frog on none.
    ASSERT_EQ(router->floorEntities.size(), 3u);
    auto creatureOn = [&](size_t zone) -> MovableCreature* {
        // Looked up by zone rather than by index, because the order of floorEntities is not part
        // of the rule.
        for (const FloorEntity& e : router->floorEntities)
            if (e.floorZone == router->floorZones[zone]) return e.movableCreature.get();
        return nullptr;
    };
    EXPECT_EQ(creatureOn(0), Knight());
    EXPECT_EQ(creatureOn(1), Creature("Princess1[Olivia]"));
    EXPECT_EQ(creatureOn(2), Creature("Princess2[Sofia]"));
    EXPECT_EQ(creatureOn(3), nullptr);
    EXPECT_EQ(router->tapLogicPawns.size(), 4u);  // the knight's and every creature's
}

TEST_F(CastleSceneTest, TapsReachTheFrontmostCreatureElseTheHall) {
    OpenCastle(hub::NewGameRecords());
    Princess* olivia = Creature("Princess1[Olivia]");
    TapLogicPawn* oliviaPawn = olivia->GetComponent<TapLogicPawn>();
    Collider2D* oliviaHall = Router()->floorZones[1].get();
    const Vec3 hallCentre = oliviaHall->transform().position();

    // On the princess: her pawn counts it, and she is not sent walking.
    Router()->RouteTap(Feet(olivia));
    EXPECT_EQ(oliviaPawn->tapCount, 1);
    EXPECT_EQ(olivia->movePosition.SqrLength(), 0.0f);

    // On an empty spot of her hall: she gets the spot as her walk target.
    const Vec2 spot{hallCentre.x + 1.9f, hallCentre.y};
    // The spot lies 1.9 to the side of the hall's centre but inside its collider, so the hall
    // answers and the pawn's count stays at 1.
    Router()->RouteTap(spot);
    EXPECT_EQ(olivia->movePosition, spot);
    EXPECT_EQ(oliviaPawn->tapCount, 1);

    // On the knight's hall: the knight walks, nobody else.
    const Vec3 knightHall = Router()->floorZones[0]->transform().position();
    Router()->RouteTap({knightHall.x + 2.0f, knightHall.y});
    EXPECT_NEAR(Knight()->movePosition.x, knightHall.x + 2.0f, 1e-4f);

    // Outside every hall: nothing.
    olivia->movePosition = {};
    // The target was cleared just before, so any value found afterwards could only come from this
    // tap.
    Router()->RouteTap({0, 40});
    EXPECT_EQ(olivia->movePosition.SqrLength(), 0.0f);
}

TEST_F(CastleSceneTest, APickUpSwallowsTheTapAndPaysOnce) {
    OpenCastle(hub::NewGameRecords());
    Princess* olivia = Creature("Princess1[Olivia]");
    castle->SpawnCoin(&olivia->transform());
    ASSERT_EQ(castle->castleCoins.size(), 1u);
    Coin* coin = castle->castleCoins.front().get();
    ASSERT_TRUE(coin->CompareTag("CastlePick"));
    // Holding the coin still keeps the position read below valid for the tap; a falling coin could
    // leave that point.
    coin->m_rigidbody->SetBodyType(RigidbodyType2D::Kinematic);
    coin->m_rigidbody->SetVelocity({0, 0});
    const Vec3 onCoin = coin->transform().position();
    olivia->movePosition = {};
    Router()->RouteTap({onCoin.x, onCoin.y});
    EXPECT_EQ(olivia->movePosition.SqrLength(), 0.0f) << "the hall behind the coin took the tap";

    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    const int before = wallet->coins.quantity;
    // Read before picking, and from the coin itself, because a drop may be a plain coin worth 1 or
    // a gem worth 5.
    const int worth = coin->coinCount;
    coin->PickCoin();
    // The second call stands for a repeated pick of the same coin and must add nothing.
    coin->PickCoin();
    EXPECT_EQ(wallet->coins.quantity, before + worth);
    EXPECT_TRUE(castle->castleCoins.empty());
}

TEST_F(CastleSceneTest, PickUpAllCoinsTakesEveryDroppedCoinAndHint) {
    OpenCastle(hub::NewGameRecords());
    Princess* olivia = Creature("Princess1[Olivia]");
    for (int i = 0; i < 3; ++i) castle->SpawnCoin(&olivia->transform());
    castle->SpawnHint(&olivia->transform());
    ASSERT_EQ(castle->castleCoins.size(), 4u);
    int worth = 0;
    // Hints share the list with coins and are cleared with them, but pay nothing, so they stay out
    // of the expected sum.
    for (const auto& c : castle->castleCoins)
        if (!c->isHint) worth += c->coinCount;
    ResourcesController* wallet = CoreSingleton<ResourcesController>::Get();
    const int before = wallet->coins.quantity;
    castle->PickUpAllCoins();
    EXPECT_TRUE(castle->castleCoins.empty());
    EXPECT_EQ(wallet->coins.quantity, before + worth);
}

TEST_F(CastleSceneTest, AboutOneDroppedCoinInTenIsAGemWorthFive) {
    // The fixed seed makes the draws repeatable, so a test of chance gives the same result on each
    // run.
    OpenCastle(hub::NewGameRecords(), 12345);
    Princess* olivia = Creature("Princess1[Olivia]");
    int gems = 0;
    const int drops = 400;
    for (int i = 0; i < drops; ++i) {
        castle->SpawnCoin(&olivia->transform());
        Coin* c = castle->castleCoins.back().get();
        if (c->isGem) {
            ++gems;
            EXPECT_EQ(c->coinCount, 5);
        } else {
            EXPECT_EQ(c->coinCount, 1);
        }
        // Clears each drop from the world before the next; back() reads the newest spawn, so
        // earlier entries do not affect the count.
        Object::DestroyImmediate(c->gameObject());
    }
    // One in ten of 400 is 40; the bounds accept 21 to 65 gems, wide enough for chance but not for
    // a rate of one in twenty or one in five.
    EXPECT_GT(gems, drops / 20);
    EXPECT_LT(gems, drops / 6);
    castle->SpawnHint(&olivia->transform());
    EXPECT_FALSE(castle->castleCoins.back()->isGem);
}

TEST_F(CastleSceneTest, TheKnightTutorialBecomesDueOnce) {
    Prefs::SetInt("KnightTutorState", 0);
    OpenCastle(hub::NewGameRecords());
    // Opening the castle lifts the stored state from 0 to 1. A later state such as 3 must survive
    // the next opening, or the tutorial would start again.
    EXPECT_EQ(Prefs::GetInt("KnightTutorState"), 1);
    Prefs::SetInt("KnightTutorState", 3);
    Open("Castle");
    EXPECT_EQ(Prefs::GetInt("KnightTutorState"), 3);
}

}  // namespace
