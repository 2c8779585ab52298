// The 32-layer collision matrix and per-pair ignores, both re-filtering contacts that exist.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// These are layer indexes, not masks; a mask needs a shift such as 1u << kGold.
constexpr int kGold = 11;
constexpr int kPlayer = 12;
constexpr int kEnemy = 21;
constexpr int kMinigameRat = 26;

// Coins are triggers without a body, and the hero is a capsule that neither falls nor turns, so a
// hero given a velocity glides along a straight line through them.
class LayersTest : public PhysicsTest {
protected:
    CircleCollider2D* Coin(Vec2 at) {
        auto* c = Make("Coin", at, kGold)->AddComponent<CircleCollider2D>();
        c->SetRadius(0.3f);
        c->SetIsTrigger(true);
        return c;
    }
    Rigidbody2D* Hero(Vec2 at) {
        GameObject* g = Make("Hero", at, kPlayer);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetFixedRotation(true);
        g->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 1});
        return rb;
    }
};

TEST_F(LayersTest, PlayerGoldSwitchStopsAndRestartsCoinTriggerEnters) {
    CircleCollider2D* coin1 = Coin({2, 0});
    CircleCollider2D* coin2 = Coin({4, 0});
    CircleCollider2D* coin3 = Coin({6, 0});
    auto* log1 = coin1->gameObject()->AddComponent<ContactLog>();
    auto* log2 = coin2->gameObject()->AddComponent<ContactLog>();
    auto* log3 = coin3->gameObject()->AddComponent<ContactLog>();
    Rigidbody2D* hero = Hero({0, 0});
    hero->SetVelocity({5, 0});

    // The hero is 0.25 wide to each side and a coin has radius 0.3, so they touch within 0.55:
    // coin 1 from x = 1.45, coin 2 from 3.45, coin 3 from 5.45. Each switch is thrown between two
    // such starts.
    ASSERT_TRUE(StepUntil([&] { return hero->position().x > 2.5f; }, 200, kStep));
    EXPECT_EQ(log1->Count("trigger-enter"), 1);

    Physics2D::IgnoreLayerCollision(kPlayer, kGold, true);
    // Asked with the layers swapped, since a pair must read the same in either order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGold, kPlayer));
    ASSERT_TRUE(StepUntil([&] { return hero->position().x > 4.5f; }, 200, kStep));
    EXPECT_EQ(log2->Count("trigger-enter"), 0);

    Physics2D::IgnoreLayerCollision(kPlayer, kGold, false);
    ASSERT_TRUE(StepUntil([&] { return hero->position().x > 6.5f; }, 200, kStep));
    EXPECT_EQ(log3->Count("trigger-enter"), 1);
}

TEST_F(LayersTest, SwitchingAPairRefiltersContactsThatAlreadyExist) {
    CircleCollider2D* coin = Coin({0, 0});
    auto* log = coin->gameObject()->AddComponent<ContactLog>();
    // Hero and coin share a centre and nothing moves, so any later exit or enter can only come
    // from the filter change.
    Hero({0, 0});  // resting inside the coin
    PhysicsStep(2);
    ASSERT_EQ(log->Count("trigger-enter"), 1);

    // Leaving out the last argument means ignore; passing false lifts it.
    Physics2D::IgnoreLayerCollision(kPlayer, kGold);
    PhysicsStep(1);
    EXPECT_EQ(log->Count("trigger-exit"), 1);
    PhysicsStep(30);  // long enough for the hero's body to fall asleep
    Physics2D::IgnoreLayerCollision(kPlayer, kGold, false);
    PhysicsStep(1);
    // The log is not cleared, so this is the first enter plus the one after the pair is allowed
    // again.
    EXPECT_EQ(log->Count("trigger-enter"), 2);
}

TEST_F(LayersTest, LayersAboveSixteenFilterToo) {
    // Box2D's own filter has 16 bits; the matrix covers all 32 layers.
    StaticBox("Floor", {0, -0.5f}, {10, 1}, kMinigameRat);
    Rigidbody2D* enemy = DynamicBox("Enemy", {0, 1}, {0.5f, 0.5f}, kEnemy);
    Rigidbody2D* rat = DynamicBox("Rat", {2, 1}, {0.5f, 0.5f}, 31);
    // Only the pair 21 and 26 is switched off, so the box on layer 31 serves as the control on the
    // same floor.
    Physics2D::IgnoreLayerCollision(kEnemy, kMinigameRat);
    PhysicsStep(60);
    EXPECT_LT(enemy->position().y, -1.0f);   // fell through
    // The floor's top is at y = 0 and the box is 0.5 high, so it rests with its centre near 0.25.
    EXPECT_GT(rat->position().y, 0.2f);      // layer 31 still stands on it
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(kEnemy) & (1u << kMinigameRat), 0u);
}

TEST_F(LayersTest, IgnoreCollisionOfTwoCollidersAndBackRefilters) {
    BoxCollider2D* ground = StaticBox("Ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* box = DynamicBox("Box", {0, 0.5f}, {1, 1});
    auto* col = box->GetComponent<BoxCollider2D>();
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    PhysicsStep(30);  // resting, asleep
    ASSERT_EQ(log->Count("enter"), 1);

    // Ignoring the pair must reach a contact that already exists and a body that is asleep,
    // otherwise the box would go on resting with no exit.
    Physics2D::IgnoreCollision(ground, col);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(col, ground));
    PhysicsStep(1);
    EXPECT_EQ(log->Count("exit"), 1);
    PhysicsStep(10);
    // The box rested at 0.5, so under 0.4 it has sunk more than 0.1 into the ground.
    EXPECT_LT(box->position().y, 0.4f);  // falling into the ground

    Physics2D::IgnoreCollision(ground, col, false);
    PhysicsStep(1);
    // The box still overlaps the ground when the pair is allowed again, so a second enter is due
    // without any new approach.
    EXPECT_EQ(log->Count("enter"), 2);
}

TEST_F(LayersTest, ResetRestoresTheMatrix) {
    Physics2D::IgnoreLayerCollision(3, 4);
    // The matrix is static, so a pair left ignored would carry over into whatever runs next unless
    // Reset clears it.
    World::Reset();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4));
}

}  // namespace
}  // namespace physics_test
