// Harm on the running solver, in scenes built from the shipped templates: acid kills an enemy, lava
// melts a coin, a torch lights oil that burns a creature only while it burns, the knight the entrance
// door makes drowns after 5 s in water, a green gas cloud explodes at a torch.
#include <algorithm>

#include "actors/Health.h"
#include "actors/Hero.h"
#include "core/flow/EventsController.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "liquids/GazInteraction.h"
#include "liquids/PollRockOrVapor.h"
#include "liquids_fixture.h"
#include "mechanics/Coin.h"
#include "mechanics/EnvironmentDoor1.h"
#include "engine/kernel/log.h"

using namespace engine;
using namespace liquids_test;

namespace {

class HarmFixtureTest : public LiquidsTest {
protected:
    void SetUp() override {
        LiquidsTest::SetUp();
        EventsController::OnCondition.Add([this](WinLooseCondition::Condition c) { conditions.push_back(c); });
    }
    int Raised(WinLooseCondition::Condition c) const { return static_cast<int>(std::count(conditions.begin(), conditions.end(), c)); }
    GameObject* Creature(const std::string& templ, Vec2 at, float health) {
        GameObject* g = Spawn(templ, at);
        if (auto* h = g->GetComponent<Health>()) h->health = health;
        return g;
    }
    std::vector<WinLooseCondition::Condition> conditions;
};

TEST_F(HarmFixtureTest, AcidKillsAnEnemy) {
    StartDrawing({0, -0.4f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    Creature("Templates/Enemy", {0, -0.9f}, 10);
    Place("Acid", {0, 0.4f});
    Rig();
    StepUntil([&] { return Raised(WinLooseCondition::Condition::ENEMY_DIES) > 0; }, 1500, kStep);
    EXPECT_EQ(Raised(WinLooseCondition::Condition::ENEMY_DIES), 1);
    EXPECT_GE(Count("[Acid] damage to Enemy -> ACID"), 4);
    EXPECT_TRUE(Screenshot("acid_kills_enemy.png"));
}

TEST_F(HarmFixtureTest, LavaMeltsACoin) {
    Spawn("Templates/Stone Basin", {0, -1});
    GameObject* coin = Spawn("Templates/Coin", {0, -0.8f});
    Place("Lava", {0, 0.4f});
    Rig();
    StepUntil([&] { return Raised(WinLooseCondition::Condition::GOLD_MELTED) > 0; }, 1500, kStep);
    EXPECT_EQ(Raised(WinLooseCondition::Condition::GOLD_MELTED), 1);
    Frames(60);
    EXPECT_LT(coin->transform().localScale().x, 0.5f);  // shrinking away
}

TEST_F(HarmFixtureTest, TorchLightsOilThatBurnsACreatureOnlyWhileItBurns) {
    StartDrawing({0, -0.4f}, 1.6f);
    Spawn("Templates/Stone Basin", {0, -1});
    Spawn("Templates/Torch", {0.55f, -0.75f});
    Creature("Templates/Enemy", {-0.3f, -0.9f}, 1000);
    Place("Oil", {0, 0.3f});
    FluidInteraction* hub = Rig();
    StepUntil([&] { return !hub->isFirePit.empty() && hub->isFirePit[0]; }, 1500, kStep);
    ASSERT_TRUE(hub->isFirePit[0]);
    EXPECT_TRUE(Screenshot("oil_burning.png"));
    const float burn = hub->TimeToLifeOff[0];
    StepUntil([&] { return !hub->isOilDamage[0]; }, static_cast<int>(burn / kStep) + 50, kStep);
    const int during = Count("[Oil] damage to Enemy -> HOT");
    EXPECT_GE(during, 1);
    Frames(100);
    EXPECT_EQ(Count("[Oil] damage to Enemy -> HOT"), during);
}

TEST_F(HarmFixtureTest, FiresRideTheBurningOilAndGoOutWithIt) {
    Spawn("Templates/Stone Basin", {0, -1});
    Spawn("Templates/Torch", {0.55f, -0.75f});
    Place("Oil", {0, 0.3f});
    FluidInteraction* hub = Rig();
    StepUntil([&] { return !hub->isFirePit.empty() && hub->isFirePit[0]; }, 1500, kStep);
    ASSERT_TRUE(hub->isFirePit[0]);
    FluidEmitter* oil = hub->Oil[0].get();
    const int fires = hub->MaxFireCount[0];
    ASSERT_GT(fires, 0);
    const int step = std::max(1, oil->slotCount() / fires);
    auto burning = [&] {
        int n = 0;
        for (int j = 0; j < fires; ++j)
            if (::Oil* f = hub->FireOils.At(0, j); f && f->gameObject()->activeSelf()) ++n;
        return n;
    };
    StepUntil([&] { return burning() > 0; }, 100, kStep);
    Frames(20);
    ASSERT_GT(burning(), 0);
    // Each lit fire sits on the particle of its slot, wherever the oil has run to.
    for (int j = 0; j < fires; ++j)
        if (::Oil* f = hub->FireOils.At(0, j); f && f->gameObject()->activeSelf()) {
            const Vec3 p = oil->GetSlotPosition(step * j), at = f->transform().position();
            EXPECT_NEAR(at.x, p.x, 0.15f) << j;  // placed before this step moved the oil
            EXPECT_NEAR(at.y, p.y, 0.15f) << j;
        }
    // Once the burn is over, every fire is out.
    StepUntil([&] { return !hub->isOilDamage[0]; }, static_cast<int>(hub->TimeToLifeOff[0] / kStep) + 50, kStep);
    Frames(2);
    EXPECT_EQ(burning(), 0);
}

TEST_F(HarmFixtureTest, TheEntranceDoorsKnightDrownsAfterFiveSecondsInWater) {
    Spawn("Templates/Stone Tank", {0, -1});
    Place("Water", {0, 0.6f}, 9);
    FluidInteraction* hub = Rig();
    Frames(1);
    // The entrance door, in the tank, makes the knight from the settings' template after the
    // liquids are set up, and hides him behind itself.
    GameObject* door = Spawn("Templates/WallDoor", {0, -0.95f});
    door->GetComponent<EnvironmentDoor1>()->knightSpawnPoint = true;
    StepUntil([] { return Hero::instance() != nullptr; }, 10, kStep);
    Hero* knight = Hero::instance();
    ASSERT_NE(knight, nullptr);
    StepUntil([&] { return hub->isTimer; }, 500, kStep);
    ASSERT_TRUE(hub->isTimer);
    const double start = Time::time;
    StepUntil([&] { return Logged("Hero DIE!"); }, 600, kStep);
    EXPECT_TRUE(Logged("Hero DIE!"));
    EXPECT_GT(Time::time - start, 5.0);
    EXPECT_EQ(Raised(WinLooseCondition::Condition::PLAYER_DIE), 1);
    Frames(400);
    EXPECT_EQ(Count("Hero DIE!"), 1);
}

TEST_F(HarmFixtureTest, GreenCloudExplodesAtATorch) {
    GameObject* torch = Spawn("Templates/Torch", {0.6f, 0});
    torch->transform().GetChild(0)->gameObject()->SetLayer(24);  // as the backdrop capture does
    GameObject* cloud = Spawn("Templates/Acid Gas Cloud", {0, 0.2f});
    GreenGaz* gas = cloud->GetComponent<GreenGaz>();
    ASSERT_NE(gas, nullptr);
    StepUntil([&] { return gas->isBoom; }, 500, kStep);
    EXPECT_TRUE(Logged("Boom"));
    Frames(30);
    EXPECT_EQ(gas->partSystem->particleCount(), 0);
}

}  // namespace
