/*
 * Checks that the generator repeats exactly for a given seed and that its draws stay in bounds.
 * The first two tests compare exact values, so they depend on the order of draws. The rest take
 * thousands of draws from a fixed seed and check both that none leaves its range and that the
 * extremes are reached.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/kernel/run_state.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequenceOnEveryPlatform) {
    // Pinned outputs: a change here changes every seeded run and replay.
    Random r(42);
    EXPECT_EQ(r.NextU32(), 0xc2f57bd6u);
    EXPECT_EQ(r.NextU32(), 0x6b07c4a9u);
    EXPECT_EQ(r.NextU32(), 0x72b7b29bu);

    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float fa = a.Range(-3.0f, 5.0f);
        ASSERT_EQ(fa, b.Range(-3.0f, 5.0f));
        ASSERT_EQ(a.Range(0, 9), b.Range(0, 9));
        differs |= fa != c.Range(-3.0f, 5.0f);
        // Discarded, but it keeps c making the same calls as a and b, so only the seed sets them
        // apart.
        c.Range(0, 9);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, GlobalInstanceIsReseeded) {
    Random::InitState(123);
    float first = Random::Global().Value();
    Random::InitState(123);
    EXPECT_EQ(Random::Global().Value(), first);

    RunState::ResetAll();
    // Passes only if default construction starts from a fixed state and the reset returns the
    // global instance to it.
    Random fresh;
    EXPECT_EQ(Random::Global().NextU32(), fresh.NextU32());
}

TEST(RandomTest, IntegerRangeIncludesBothBoundsAndNothingElse) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 1},
                          {1, 3},
                          {-5, -2},
                          {7, 7},
                          {-3, 3},
                          {5, 2},
                          {0, 9},
                          {INT32_MAX - 1, INT32_MAX},
                          {INT32_MIN, INT32_MIN + 1}};
    Random r(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Range(5, 2) gives lo 2 and hi 5, so 4 distinct values. Keep new cases narrow: a span
        // near the full int range would overflow here.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
    }
}

TEST(RandomTest, FloatDrawsStayWithinBounds) {
    Random r(5);
    // Each starts at the opposite end, so the draws must pull it across.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float x = r.Range(0.0f, 100.0f);
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 100.0f);
        float y = r.Range(2.5f, -1.5f);
        ASSERT_GE(y, -1.5f);
        ASSERT_LE(y, 2.5f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, UnitCircleAndSphereMagnitudes) {
    Random r(11);
    float longestInCircle = 0, longestInSphere = 0;
    for (int i = 0; i < 5000; ++i) {
        float c = r.InsideUnitCircle().Length();
        ASSERT_LE(c, 1.0f);
        longestInCircle = std::max(longestInCircle, c);
        float s = r.InsideUnitSphere().Length();
        ASSERT_LE(s, 1.0f + 1e-6f);
        longestInSphere = std::max(longestInSphere, s);
        ASSERT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-5f);
    }
    // With points spread evenly over the disc, about 2% lie beyond 0.99 (1 - 0.99 squared),
    // roughly 100 of 5000.
    EXPECT_GT(longestInCircle, 0.99f);
    EXPECT_GT(longestInSphere, 0.99f);
}

}  // namespace
}  // namespace engine
