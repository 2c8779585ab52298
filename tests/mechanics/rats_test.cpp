// The rats round: the spawn table and schedule, rats and their armour, holes, the boss's coins,
// armour and death, the bag and its reward, the win and the loss.
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/flow/CoinsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/loader.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine_test.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor1.h"
#include "mechanics/GoldBag.h"
#include "mechanics/PrincessMiniGame.h"
#include "mechanics/RatsHole.h"
#include "mechanics/SliceGameController.h"
#include "mechanics/SliceRect.h"
#include "mechanics/SlisableBoss.h"
#include "engine/anim/animation_reference.h"
#include "mechanics/SlisableRat.h"
#include "meta/castle/CastleController.h"

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kDt = 0.02f;

// Base of the rats tests. Its helpers build objects from JSON through the data loader, so the
// tests exercise the same field names that level data uses. Most of them return null when nothing
// was built or the component is missing.
class RatsTest : public testing_support::EngineTest {
protected:
    // The base SetUp runs first. Preferences then live in memory, so no stored value leaks into a
    // test, and the fixed seed makes spawn draws repeatable. The floor is 1 high and centred at
    // -0.5, which puts its top at y 0, the height at which the tests place rats, holes and bags.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        engine::Time::fixedDeltaTime = kDt;
        engine::Random::InitState(27);
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(engine::Layers::NameToLayer("Floor"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
    }

    // The loader takes a list, so the node is wrapped in one. Just the first object made is
    // returned, or null if there is none.
    static GameObject* Build(const json& node) {
        std::vector<GameObject*> made = engine::DataLoader::Build(json::array({node}), "test", {});
        return made.empty() ? nullptr : made.front();
    }
    // Fields are copied over the defaults, so a test may replace even the coin template. The
    // object's name matters: the missing-part tests look for "RatsRound" in the logged error.
    static SliceGameController* Round(json fields) {
        json c = {{"type", "SliceGameController"}, {"coin", "Templates/Coin"}};
        for (auto& [k, v] : fields.items()) c[k] = v;
        GameObject* g = Build({{"name", "RatsRound"}, {"components", json::array({c})}});
        return g ? g->GetComponent<SliceGameController>() : nullptr;
    }
    // The second number is a threshold on a 0 to 1 scale and not a share, so the kinds of one
    // round should end with a threshold of 1.
    static json Rats(std::initializer_list<std::pair<const char*, float>> kinds) {
        json list = json::array();
        for (auto& [t, chance] : kinds) list.push_back({{"rat", t}, {"spawnChance", chance}});
        return list;
    }
    static RatsHole* Hole(float x) {
        GameObject* g = Build({{"template", "Templates/RatsHole"}, {"position", {x, 0, 0}}});
        return g ? g->GetComponent<RatsHole>() : nullptr;
    }
    // Two holes 8 units apart, each the other's pair.
    std::pair<RatsHole*, RatsHole*> Pair() {
        RatsHole* a = Hole(-4);
        RatsHole* b = Hole(4);
        a->pair = b;
        b->pair = a;
        return {a, b};
    }
    static SlisableRat* Rat(const char* templ, Vec3 at) {
        GameObject* g = Build({{"template", templ}, {"position", {at.x, at.y, at.z}}});
        return g ? g->GetComponent<SlisableRat>() : nullptr;
    }
    // Sets health and maxHealth together before the boss's first step, so it starts at full
    // health. With the default of 100, a slice of 10 takes a tenth.
    static SlisableBoss* Boss(Vec3 at, float health = 100) {
        GameObject* g = Build({{"template", "Templates/RatBoss"}, {"position", {at.x, at.y, at.z}}});
        SlisableBoss* b = g ? g->GetComponent<SlisableBoss>() : nullptr;
        if (b) b->health = b->maxHealth = health;
        return b;
    }
    static GoldBag* Bag(Vec3 at) {
        GameObject* g = Build({{"template", "Templates/GoldBag"}, {"position", {at.x, at.y, at.z}}});
        return g ? g->GetComponent<GoldBag>() : nullptr;
    }
    // Skips empty references and coins already marked for destruction, which may still be listed.
    // Tests that need the coins from one event compare this number before and after it.
    static int Coins() {
        return static_cast<int>(std::count_if(Coin::allCoins.begin(), Coin::allCoins.end(),
                                              [](const engine::Ref<Coin>& c) { return c && !c->IsDestroyPending(); }));
    }
    // Counts log entries, not occurrences: an entry that holds the fragment twice adds one.
    static int Count(const std::string& fragment) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::Captured())
            if (e.message.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // Position of the first entry that holds the fragment. When none does, the result is the
    // largest size_t, which sorts after each real index.
    static size_t Index(const std::string& fragment) {
        const auto& all = engine::Log::Captured();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].message.find(fragment) != std::string::npos) return i;
        return static_cast<size_t>(-1);
    }
};

// Thresholds are given as 1, 0.1 and 0.3 and sorted to 0.1, 0.3 and 1. Each kind's share is the
// gap to the threshold before it: 0.1, then 0.3 - 0.1 = 0.2, then 1 - 0.3 = 0.7.
TEST_F(RatsTest, SpawnChancesAreCumulativeThresholds) {
    SliceGameController* round =
        Round({{"randomRats", Rats({{"Templates/ArmouredRat", 1}, {"Templates/Rat", 0.1f}, {"Templates/RatBoss", 0.3f}})}});
    ASSERT_NE(round, nullptr);
    // Sorted by chance at creation.
    EXPECT_EQ(round->randomRats[0].rat.path, "Templates/Rat");
    EXPECT_EQ(round->randomRats[2].rat.path, "Templates/ArmouredRat");
    int counts[3] = {0, 0, 0};
    const int draws = 20000;
    // GetRandomRat returns a pointer into randomRats, so subtracting the start of the array gives
    // the index of the drawn kind.
    for (int i = 0; i < draws; ++i) ++counts[round->GetRandomRat() - round->randomRats.data()];
    // With 20000 draws the standard deviation of a share is at most about 0.003, so 0.015 leaves
    // wide room for chance and still tells 0.1 from 0.2.
    EXPECT_NEAR(counts[0] / double(draws), 0.1, 0.015);
    EXPECT_NEAR(counts[1] / double(draws), 0.2, 0.015);
    EXPECT_NEAR(counts[2] / double(draws), 0.7, 0.015);
}

TEST_F(RatsTest, BadRoundDataSkipsTheSpawnWithAnError) {
    // No rat kinds, a kind without template, no holes: nothing spawns, nothing breaks.
    SliceGameController* round = Round({{"delayForStart", 0}});
    RatsHole* a = Pair().first;
    // Fetched now because the pair is reached through the first hole, which is destroyed before
    // this one.
    RatsHole* b = a->pair.get();
    a->SpawnRat();
    EXPECT_TRUE(Logged("no rat kind to spawn"));
    // A default RandomRat has an empty template reference, so the list is no longer empty and the
    // second error path is reached.
    round->randomRats = {RandomRat{}};
    a->SpawnRat();
    EXPECT_TRUE(Logged("has no template"));
    EXPECT_TRUE(SlisableRat::all.empty());
    engine::Object::DestroyImmediate(a->gameObject());
    engine::Object::DestroyImmediate(b->gameObject());
    // The start delay is 0, so the round itself tries to spawn within these steps and finds both
    // holes gone.
    Steps(3, kDt);
    EXPECT_TRUE(Logged("has no hole to spawn a rat at"));
    // An empty name list names a rat "rat_"; a hole without sprites keeps its own.
    EXPECT_EQ(SliceGameController::RatName({}), "rat_");
    // The holes list is empty, so there is no sprite to pick from and the renderer must keep the
    // one given in its data.
    GameObject* bare = Build({{"name", "Hole"},
                              {"components", json::array({{{"type", "SpriteRenderer"}, {"shape", 2}, {"sprite", "art/rats/hole_2.svg"}},
                                                          {{"type", "RatsHole"}, {"holes", json::array()}}})}});
    EXPECT_EQ(bare->GetComponent<engine::SpriteRenderer>()->sprite, "art/rats/hole_2.svg");
}

TEST_F(RatsTest, RatsComeAfterTheStartDelayWhileFewAreAliveAndRunToThePairedHole) {
    SliceGameController* round = Round({{"randomRats", Rats({{"Templates/Rat", 1}})}, {"maxSpawnRandomDelay", 0}});
    Pair();
    Steps(240, kDt);  // 4.8 s
    EXPECT_TRUE(SlisableRat::all.empty());
    // No timer is given in the data, so this run also shows that rats come without one.
    EXPECT_EQ(round->timer.get(), nullptr);
    // Still the full default after 4.8 s: the boss countdown does not run during the start delay.
    // The last check of this test shows that it has started by then.
    EXPECT_FLOAT_EQ(round->spawnBossDelay, 15);
    Steps(20, kDt);
    ASSERT_FALSE(SlisableRat::all.empty());
    // With no pause between spawns, five live at most (a spawn while four or fewer live).
    Steps(10, kDt);
    EXPECT_EQ(SlisableRat::all.size(), 5u);
    SlisableRat* rat = SlisableRat::all.front().get();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(rat->name().rfind("rat_", 0), 0u);
    EXPECT_EQ(rat->gameObject()->layer(), engine::Layers::NameToLayer("MinigameRat"));
    const float dir = rat->dirToTarget.x;
    EXPECT_NE(dir, 0);
    // Rats run across and escape into the other hole without a coin.
    engine::Ref<SlisableRat> first(rat);
    // The reference turns empty when the rat is destroyed, which a raw pointer could not show. The
    // limit of 400 steps gives the rat 8 s to cross.
    EXPECT_TRUE(StepUntil([&] { return !first; }, 400, kDt));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(round->ratsDead, 0);
    EXPECT_LT(round->spawnBossDelay, 15);
}

TEST_F(RatsTest, AnUnarmouredRatDiesFromItsFirstSliceAndEachArmourPieceTakesOne) {
    // A start delay of 100 s outlasts the test, so the round exists but sends no rats of its own
    // to upset the counts.
    Round({{"delayForStart", 100}});
    SlisableRat* plain = Rat("Templates/Rat", {0, 0, 0});
    SlisableRat* armoured = Rat("Templates/ArmouredRat", {3, 0, 0});
    ASSERT_TRUE(plain && armoured);
    ASSERT_EQ(armoured->removablePart.size(), 2u);
    Step(kDt);
    const int coins = plain->spawnCoins;
    // A slice of 1 is enough, so the size of the damage plays no part for a bare rat.
    plain->OnSlice(1);
    EXPECT_TRUE(plain->isDie);
    plain->OnSlice(10);  // a dead rat ignores slices
    EXPECT_EQ(SliceGameController::Get()->ratsDead, 1);
    Step(kDt);
    // The armoured rat has not been hurt yet, so these coins all come from the plain one.
    EXPECT_EQ(Coins(), coins);
    // Held before the slice, because the slice takes this piece off the rat and the test still has
    // to look at it. Afterwards it has no parent, is a dynamic body and moves upwards.
    engine::Ref<engine::Rigidbody2D> piece = armoured->removablePart.front();
    armoured->OnSlice(10);
    EXPECT_FALSE(armoured->isDie);
    EXPECT_EQ(piece->transform().parent(), nullptr);
    EXPECT_EQ(piece->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_GT(piece->velocity().y, 0.9f);
    armoured->OnSlice(10);
    EXPECT_FALSE(armoured->isDie);
    // Two pieces of armour absorb two slices, so the third one kills, although each would have
    // killed a bare rat.
    armoured->OnSlice(10);
    EXPECT_TRUE(armoured->isDie);
    // A dead rat stays listed while it plays its death animation, and goes when that ends.
    const float dieLength = plain->onDie->Duration();
    ASSERT_GT(dieLength, 0.0f);
    EXPECT_EQ(SlisableRat::all.size(), 2u);
    // Half the animation first, to show the rats remain, then a full length and four spare steps.
    // An animation of 1 s gives 25 steps and then 54.
    Steps(static_cast<int>(dieLength / kDt) / 2, kDt);
    EXPECT_EQ(SlisableRat::all.size(), 2u);
    Steps(static_cast<int>(dieLength / kDt) + 4, kDt);
    EXPECT_TRUE(SlisableRat::all.empty());
}

TEST_F(RatsTest, TheFingerSlicesAlongItsDragAndTakesOnlyCoinsAtLeastFortyFiveHundredthsOld) {
    Round({{"delayForStart", 100}});
    GameObject* surface = GameObject::Create("SliceRect");
    GameObject* slicer = GameObject::Create("Slicer");
    SliceRect* rect = surface->AddComponent<SliceRect>();
    rect->Slicer = slicer;
    SlisableRat* rat = Rat("Templates/Rat", {0, 0, 0});
    Steps(2, kDt);
    // A drag runs from the slicer's position to the point passed to RatsOnDrag. This one goes from
    // x -1 to x 1 and crosses the rat at 0.
    slicer->transform().SetPosition({-1, 0.2f, 0});
    rect->RatsOnDrag({}, {1, 0.2f, 0});
    EXPECT_TRUE(rat->isDie);
    Step(kDt);
    ASSERT_GT(Coins(), 0);
    Coin* coin = Coin::allCoins.front().get();
    // A static body neither falls nor bounces, so the coin stays within reach and its age alone
    // decides whether it is taken.
    coin->m_rigidbody->SetBodyType(engine::RigidbodyType2D::Static);
    const Vec3 at = coin->transform().position();
    slicer->transform().SetPosition(at + Vec3{0, 3, 0});
    rect->RatsOnDrag({}, at);
    EXPECT_FALSE(coin->IsTaken());  // too young
    // Still too young at 0.4 s: a coin is taken from 0.45 s of age on.
    while (coin->lifeTime < 0.4f) Step(kDt);
    // One step adds 0.02 s, so the loop stops shortly after 0.4 s. This guards the test's own
    // setup: past 0.45 s the next check would prove nothing.
    ASSERT_LT(coin->lifeTime, 0.45f);
    rect->RatsOnDrag({}, coin->transform().position() + Vec3{0.3f, 0, 0});
    EXPECT_FALSE(coin->IsTaken());
    while (coin->lifeTime < 0.45f) Step(kDt);
    rect->RatsOnDrag({}, coin->transform().position() + Vec3{0.3f, 0, 0});
    EXPECT_TRUE(coin->IsTaken());
}

// Damage that does not fill a threshold is carried to the next hit. With a threshold of 3, a first
// hit of 10 pays 3 and leaves 1, the next makes 11, pays 3 and leaves 2, and the third makes 12,
// pays 4 and leaves 0.
TEST_F(RatsTest, BossDropsACoinPerThreeHundredthsOfItsHealthAndTheKillingSliceDropsNone) {
    // Hits equal to the threshold pay one coin each; hits of 10 pay 3, 3, 4 in turn.
    struct Case {
        float threshold, hit;
        std::vector<int> coins;
    };
    // The last case has a threshold of 0, which must pay nothing instead of dividing by it.
    for (const Case& c : {Case{3, 3, {1, 1, 1, 1}}, Case{3, 10, {3, 3, 4, 3, 3, 4}}, Case{3, 1, {0, 0, 1, 0, 0, 1}},
                          Case{0, 10, {0, 0}}}) {
        float stored = 0;
        std::vector<int> got;
        // The same stored value goes through all hits of a case, which is what makes the payments
        // depend on the order of hits.
        for (size_t i = 0; i < c.coins.size(); ++i) got.push_back(SlisableBoss::CoinsForDamage(stored, c.hit, c.threshold));
        EXPECT_EQ(got, c.coins) << c.threshold << " " << c.hit;
    }
    Round({{"delayForStart", 100}});
    SlisableBoss* boss = Boss({0, 0, 0});
    Step(kDt);
    std::vector<int> drops;
    // Ten hits of 10 use up exactly 100 health. The first nine pay 30 coins in all, and the tenth
    // kills and pays none. The loop lasts 0.2 s, too short for coins to be collected and spoil the
    // differences.
    for (int i = 0; i < 10; ++i) {
        const int before = Coins();
        boss->OnSlice(10);
        Step(kDt);
        drops.push_back(Coins() - before);
    }
    EXPECT_EQ(drops, (std::vector<int>{3, 3, 4, 3, 3, 4, 3, 3, 4, 0}));
    EXPECT_TRUE(boss->isDie);
    // Unlike a rat, a boss leaves its list as soon as it dies and does not wait for a death
    // animation.
    EXPECT_TRUE(SlisableBoss::all.empty());
    // Boss coins are taken by themselves 1.5 s later.
    EXPECT_TRUE(Coin::pickedCoins.empty());
    // 80 steps are 1.6 s, just past the 1.5 s wait even for the newest coins.
    Steps(80, kDt);
    EXPECT_FALSE(Coin::pickedCoins.empty());
}

TEST_F(RatsTest, ArmourStopsTheFingerUntilARockKnocksItOff) {
    Round({{"delayForStart", 100}});
    SlisableBoss* boss = Boss({0, 0, 0});
    Step(kDt);
    boss->SetArmored(true);
    EXPECT_TRUE(Logged("is armored: True"));
    EXPECT_TRUE(boss->armor->gameObject()->activeSelf());
    // Ten times the boss's health, so health left at 100 means the slice was ignored and not
    // merely weakened.
    boss->OnSlice(1000);
    EXPECT_FLOAT_EQ(boss->health, 100);
    boss->OnRockDamage(5);
    EXPECT_FALSE(boss->isArmored);
    // Both rock hits pass 5, yet the armoured boss loses 10 (100 to 90) and the bare one 70 (90 to
    // 20). The second rock hurts badly but does not kill from that health.
    EXPECT_FLOAT_EQ(boss->health, 90);
    EXPECT_EQ(boss->armor->transform().parent(), nullptr);
    boss->OnRockDamage(5);
    EXPECT_FLOAT_EQ(boss->health, 20);
    EXPECT_FALSE(boss->isDie);
}

TEST_F(RatsTest, TheBagCountsCoinsThatArriveAndBurstsIntoHalfOfThem) {
    Round({{"delayForStart", 100}});
    // The sucker has to exist for the bag to become its target: after one step its suckPoint is
    // the bag's goldPosition.
    GameObject::Create("Sucker")->AddComponent<CoinsSucker>();
    GoldBag* bag = Bag({2, 0, 0});
    std::vector<int> raised;
    GoldBag::CoinTakeAction.Add([&](int n) { raised.push_back(n); });
    Step(kDt);
    EXPECT_EQ(CoinsSucker::Get()->suckPoint.get(), bag->goldPosition.get());
    // A coin touched by the finger counts only when it reaches the bag.
    Coin* coin = SliceGameController::ThrowCoin({-2, 1, 0});
    Step(kDt);
    // Made static so that it does not drop away before it is taken.
    coin->m_rigidbody->SetBodyType(engine::RigidbodyType2D::Static);
    coin->Take();
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(StepUntil([&] { return !raised.empty(); }, 300, kDt));
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(bag->GetCoins(), 1);

    // count is what the bag holds when it bursts, coins is how many it throws out.
    struct Case {
        int count, coins;
    };
    // Half is rounded down: 1 coin gives 0 and 7 give 3. The count is written straight to the
    // field, so no coins have to be collected first.
    for (const Case& c : {Case{1, 0}, Case{7, 3}}) {
        const int before = Coins();
        bag->coinsCount = c.count;
        bag->ExplodeBagByWin();
        Step(kDt);
        EXPECT_EQ(Coins() - before, c.coins) << c.count;
    }
}

// A round with one boss door, a bag, a princess, the slicing surface and its raycaster.
class RatsRoundTest : public RatsTest {
protected:
    // Builds on the base SetUp. The door and raycaster are objects in the scene, so they are
    // assigned after the round is created but before any step runs. With a boss delay of 0.5 s the
    // boss is due after about 25 steps. The princess is a bare component without a skeleton, and
    // tests that need a bag build their own.
    void SetUp() override {
        RatsTest::SetUp();
        GameObject::Create("Sucker")->AddComponent<CoinsSucker>();
        GameObject* canvas = GameObject::Create("SliceCanvas");
        raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
        GameObject* door = Build({{"template", "Templates/WallDoor"}, {"position", {-6, 0, 0}}});
        ASSERT_NE(door, nullptr);
        princess = GameObject::Create("Sofia")->AddComponent<PrincessMiniGame>();
        princess->transform().SetPosition({6, 0, 0});
        round = Round({{"delayForStart", 0},
                       {"spawnBossDelay", 0.5f},
                       {"bossRat", "Templates/RatBoss"},
                       {"randomRats", Rats({{"Templates/Rat", 1}})}});
        round->bossSpawnDoor = door->GetComponent<EnvironmentDoor1>();
        round->sliseRaycaster = raycaster;
        round->onGameWin.AddListener([this] { ++wins; });
        round->onGameLose.AddListener([this] { ++losses; });
        // The generic lambda accepts whatever arguments the event passes, since only the number of
        // calls matters.
        EventsController::OnGameOver.Add([this](auto...) { ++gameOvers; });
    }
    SliceGameController* round = nullptr;
    PrincessMiniGame* princess = nullptr;
    engine::Ref<engine::GraphicRaycaster> raycaster;
    int wins = 0, losses = 0, gameOvers = 0;
};

TEST_F(RatsRoundTest, KillingTheLastBossWinsThreeSecondsLaterWithoutAGameOver) {
    std::vector<std::string> order;
    round->onPlayTimeEnd.AddListener([&] { order.push_back("end"); });
    round->onBossStartSpawn.AddListener([&] { order.push_back("start"); });
    round->onBossSpawned.AddListener([&] { order.push_back("spawned"); });
    // 0.6 s is past the boss delay. The play time has ended and the spawn has begun, but the boss
    // is not out yet: bossSpawned is already true while the "spawned" event is still to come,
    // within the next 1.6 s.
    Steps(30, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "start"}));
    EXPECT_TRUE(round->bossSpawned);
    Steps(80, kDt);
    EXPECT_EQ(order.back(), "spawned");
    ASSERT_EQ(SlisableBoss::all.size(), 1u);
    SlisableBoss* boss = SlisableBoss::all.front().get();
    EXPECT_EQ(boss->name().rfind("rat_", 0), 0u);
    // Taken just before the kill as an upper limit: rats may still escape, but the number may not
    // grow.
    const size_t ratsAtBoss = SlisableRat::all.size();
    boss->OnSlice(1000);
    Steps(50, kDt);
    // One second after the kill the win must still be pending.
    EXPECT_EQ(wins, 0);
    EXPECT_LE(SlisableRat::all.size(), ratsAtBoss);  // no new rats after the boss came
    EXPECT_TRUE(StepUntil([&] { return wins > 0; }, 400, kDt));
    // The search respects case, so "ON BOSS DIE" and "Boss die" are different entries. Each
    // message on the right is on the left of the next comparison, so a missing one in the middle
    // sorts last and fails there.
    EXPECT_LT(Index("<color=orange> ON BOSS DIE </color>"), Index("Boss die"));
    EXPECT_LT(Index("Boss die"), Index("Rats_Level_Win:Scene_Index_"));
    EXPECT_LT(Index("Rats_Level_Win:Scene_Index_"), Index("Win the game"));
    EXPECT_LT(Index("Win the game"), Index("Sofi saved, event done"));
    // The default of 1 makes the 0 meaningful: the win must have written it.
    EXPECT_EQ(engine::Prefs::GetInt("sofiaEventActive", 1), 0);
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_EQ(gameOvers, 0);
    // Decided: a second decision changes nothing.
    round->OnBossStoleBag();
    // Calls both outcomes by hand after the win. Neither the counters nor the number of "Boss die"
    // entries may change.
    round->OnBossDie();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(Count("Boss die"), 1);
}

TEST_F(RatsRoundTest, ABossReachingTheBagTakesItAndTheOtherBareBossDies) {
    // The round's own princess, drawn, so her mourning shows.
    engine::Object::DestroyImmediate(princess->gameObject());
    princess = Build({{"template", "Templates/Sofia"}, {"position", {6, 0, 0}}})->GetComponent<PrincessMiniGame>();
    ASSERT_TRUE(princess && princess->m_skeletonAnimator);
    GoldBag* bag = Bag({0, 0, 0});
    // Keeps the round's own boss away, so the two built below are the only ones.
    round->spawnBossDelay = 1000;
    Step(kDt);
    // The thief starts 0.3 from the bag and the other boss 3 away, so it is settled which of them
    // gets there first.
    SlisableBoss* thief = Boss({0.3f, 0, 0});
    SlisableBoss* other = Boss({-3, 0, 0});
    Step(kDt);
    ASSERT_EQ(SlisableBoss::all.size(), 2u);
    Steps(10, kDt);
    EXPECT_TRUE(Logged("Take bag"));
    EXPECT_TRUE(StepUntil([&] { return losses > 0; }, 100, kDt));
    EXPECT_TRUE(Logged("Rats_Level_Loose:"));
    EXPECT_TRUE(princess->m_skeletonAnimator->IsPlayChain(princess->onLoose));
    EXPECT_TRUE(other->isDie);
    // The bag was built without a parent, so having one now shows that it is being carried.
    EXPECT_NE(bag->transform().parent(), nullptr);
    EXPECT_FALSE(raycaster->enabled());
    // The other boss's death does not turn the loss into a win, and the thief fades away.
    engine::Ref<SlisableBoss> gone(thief);
    EXPECT_TRUE(StepUntil([&] { return !gone; }, 200, kDt));
    // Five more seconds, longer than the three-second wait before a win, so a win set off by the
    // other boss's death would have shown by now.
    Steps(250, kDt);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(Logged("Sofi saved"));
}

// A round missing one of its parts logs it with the round's name and skips only that step: without
// a boss template or door no boss comes; without a raycaster or princess the win still comes.
struct MissingPart {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; the round and the
    // princess are passed in.
    void (*remove)(SliceGameController&, PrincessMiniGame&);
    // The end of the logged sentence, after "the rats round has no ".
    const char* error;
    bool bossComes;
};

// Uses WithParamInterface and not TestWithParam, because RatsRoundTest already derives from the
// gtest Test class and a second copy of that base would not work.
class RatsRoundMissingPartTest : public RatsRoundTest, public testing::WithParamInterface<MissingPart> {};

TEST_P(RatsRoundMissingPartTest, LogsItAndSkipsThatStepOnly) {
    // Done before the first step, so the round never runs with the part in place. In the princess
    // case the fixture's pointer must not be used after this.
    GetParam().remove(*round, *princess);
    // 2.4 s: enough for the 0.5 s delay and for the boss to come through its door. With no boss
    // expected, it is the time in which none may appear.
    Steps(120, kDt);
    ASSERT_EQ(SlisableBoss::all.size(), GetParam().bossComes ? 1u : 0u);
    if (GetParam().bossComes) {
        SlisableBoss::all.front()->OnSlice(1000);
        EXPECT_TRUE(StepUntil([&] { return wins > 0; }, 400, kDt));
        EXPECT_TRUE(Logged("Sofi saved, event done"));
    }
    // Checked last, so the error may be logged at any point up to the win.
    EXPECT_TRUE(Logged(std::string("RatsRound: the rats round has no ") + GetParam().error));
    EXPECT_EQ(losses, 0);
}

// Losing the template or the door stops the boss, while losing the raycaster or the princess only
// affects what happens at the end, so those rows go on to a win.
INSTANTIATE_TEST_SUITE_P(
    Parts, RatsRoundMissingPartTest,
    testing::Values(
        MissingPart{"BossTemplate", [](SliceGameController& r, PrincessMiniGame&) { r.bossRat = {}; }, "boss template", false},
        MissingPart{"Door", [](SliceGameController& r, PrincessMiniGame&) { r.bossSpawnDoor = nullptr; }, "boss door", false},
        MissingPart{"Raycaster", [](SliceGameController& r, PrincessMiniGame&) { r.sliseRaycaster = nullptr; },
                    "slicing raycaster", true},
        MissingPart{"Princess", [](SliceGameController&, PrincessMiniGame& p) { engine::Object::DestroyImmediate(p.gameObject()); },
                    "princess", true}),
    [](const testing::TestParamInfo<MissingPart>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

TEST_F(RatsRoundTest, DeveloperKeysActOnlyInADeveloperRun) {
    GoldBag* bag = Bag({2, 0, 0});
    // Far from zero, so a delay at or below 0 afterwards can only be the work of a key.
    round->spawnBossDelay = 1000;
    GameObject* slicer = GameObject::Create("Slicer");
    SliceRect* rect = GameObject::Create("SliceRect")->AddComponent<SliceRect>();
    rect->Slicer = slicer;
    Step(kDt);
    struct Case {
        bool dev;
        int coins;
        float timeScale;
    };
    // The ordinary run has to come first: the developer run leaves behind coins, a changed time
    // scale and a decided round, which would hide whether the keys were ignored.
    for (const Case& c : {Case{false, 0, 1}, Case{true, 100, 7}}) {
        engine::Application::SetDevMode(c.dev);
        // W, with no boss about, wins at once.
        for (engine::KeyCode key : {engine::KeyCode::E, engine::KeyCode::T, engine::KeyCode::B, engine::KeyCode::W}) {
            // Each key is held for one step and released for another, so the game sees separate
            // presses.
            engine::Input::InjectKeyDown(key);
            Step(kDt);
            engine::Input::InjectKeyUp(key);
            Step(kDt);
        }
        EXPECT_EQ(bag->coinsCount, c.coins) << c.dev;
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.timeScale) << c.dev;
        EXPECT_EQ(round->spawnBossDelay <= 0, c.dev);
        EXPECT_EQ(wins, c.dev ? 1 : 0);
        // D held makes the finger's slice deal 1000 instead of 10.
        SlisableBoss* boss = Boss({-2, 0, 0});
        Step(kDt);
        slicer->transform().SetPosition({-4, 0.5f, 0});
        // No step runs between pressing D and the drag, so the slice has to read the key at the
        // moment it happens. The drag from x -4 to 0 crosses the boss at -2.
        engine::Input::InjectKeyDown(engine::KeyCode::D);
        rect->RatsOnDrag({}, {0, 0.5f, 0});
        engine::Input::InjectKeyUp(engine::KeyCode::D);
        EXPECT_EQ(boss->isDie, c.dev);
        if (!c.dev) {
            EXPECT_FLOAT_EQ(boss->health, 90);
            // The surviving boss is removed because W wins at once in the next case only with no
            // boss about.
            engine::Object::DestroyImmediate(boss->gameObject());
        }
    }
    // Developer mode and the time scale are global, so they are put back for the tests that
    // follow.
    engine::Application::SetDevMode(false);
    engine::Time::timeScale = 1;
}

}  // namespace
