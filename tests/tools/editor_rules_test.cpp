// The editor's rules that need no scene: path points from a drawn line, swipe classes, rating stars
// and the emitter's capacity steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test.h"
#include "liquids/EmitFromTemplate.h"
#include "tools/editor/BaseSettings.h"
#include "tools/editor/DrawLine.h"
#include "tools/editor/EditorMenus.h"

using namespace tools::editor;
using engine::Vec2;

namespace {

// Checks the editor's small rules by running tables of inputs through them and comparing each
// result with the expected row. Path picks, swipe classes, star bands and segment crossings are
// called as plain functions. The capacity steps and the line's self-crossing live on components,
// so those tests first create a game object to carry them. No test depends on another's results.
class EditorRulesTest : public testing_support::EngineTest {};

TEST_F(EditorRulesTest, PathPointsPickedFromTheWayLine) {
    struct Case {
        int n;
        std::vector<int> picks;
    };
    // The expected picks for 100 vertices are every tenth index from 0 to 80 (9 of them), then
    // each index from 90 to 99 (10 more), so 19 picks and 20 with the start point.
    std::vector<int> hundred;
    for (int i = 0; i <= 80; i += 10) hundred.push_back(i);
    for (int i = 90; i < 100; ++i) hundred.push_back(i);
    const Case cases[] = {
        {0, {}},       {1, {0}},       {3, {1}},       {5, {2}},
        {6, {0, 5}},   {9, {0, 8}},  // a short line also ends at its last vertex
        {10, {0, 9}},  {25, {0, 10, 20, 23, 24}},     {100, hundred},
    };
    for (const Case& c : cases) EXPECT_EQ(PathPointPicks(c.n), c.picks) << c.n;
    EXPECT_EQ(PathPointPicks(100).size() + 1, 20u) << "with the start point, 20 points in all";
}

TEST_F(EditorRulesTest, SwipeClasses) {
    using S = SwipeManager::Swipe;
    // The threshold of 5 is inclusive: -4 gives no swipe and -5 gives Left. A long swipe may drift
    // sideways by 30 in 100, but not by 60.
    const std::tuple<Vec2, S> cases[] = {
        {{-4, 0}, S::None},    {{-5, 0}, S::Left},     {{5, 0}, S::Right},    {{0, 5}, S::Up},
        {{0, -9}, S::Down},    {{-100, 30}, S::Left},  {{-100, 60}, S::None},  // fits no class: unchanged
    };
    for (auto& [v, want] : cases) EXPECT_EQ(SwipeManager::Classify(v, 5, S::None), want) << v.x << "," << v.y;
    // The third argument is what comes back when no class fits, so the vector that gave None above
    // gives Up here.
    EXPECT_EQ(SwipeManager::Classify({-100, 60}, 5, S::Up), S::Up);
}

TEST_F(EditorRulesTest, RatingStarsByHalfStarBands) {
    const std::tuple<float, int, bool> cases[] = {{0.4f, 0, false}, {0.7f, 0, true}, {1.0f, 1, false}, {3.2f, 3, false},
                                                  {3.5f, 3, true},  {4.49f, 4, false}, {4.6f, 5, false}, {5, 5, false}};
    for (auto& [r, full, half] : cases) {
        // Both outputs start at values the row does not expect, so a call that leaves one
        // unwritten fails.
        int f = -1;
        bool h = !half;
        RatingAverage::Stars(r, f, h);
        EXPECT_EQ(f, full) << r;
        EXPECT_EQ(h, half) << r;
        EXPECT_LE(f + (h ? 1 : 0), 5);
    }
}

TEST_F(EditorRulesTest, CapacityStepsScaleTheEmitter) {
    auto* go = engine::GameObject::Create("Lava");
    auto* emitter = go->AddComponent<EmitFromTemplateLava>();
    auto* settings = go->AddComponent<EmittersSettings>();
    // The rows run in order on one emitter, so 12 and -1 must end at step 3 and scale 1.0, as the
    // row for 3 did.
    const std::tuple<int, int, float> cases[] = {{9, 9, 1.6f}, {0, 0, 0.7f}, {3, 3, 1.0f}, {12, 3, 1.0f}, {-1, 3, 1.0f}};
    for (auto& [value, step, scale] : cases) {
        settings->ValueToCapacity(value);
        EXPECT_EQ(static_cast<int>(emitter->capacity), step) << value;
        EXPECT_NEAR(go->transform().localScale().x, scale, 1e-6) << value;
    }
}

TEST_F(EditorRulesTest, SelfCrossingOfTheDrawnLine) {
    auto* line = engine::GameObject::Create("Line")->AddComponent<DrawLine>();
    line->pointsList = {{0, 0, 0}, {1, 1, 0}};
    EXPECT_FALSE(line->isLineCollide());
    // The last segment, from (2, 2) to (1, -1), cuts the first one at about x = 1.33 on y = 0.
    line->pointsList = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, -1, 0}};
    EXPECT_TRUE(line->isLineCollide());
    EXPECT_FALSE(DrawLine::isLinesIntersect({{0, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {2, 0, 0}})) << "a shared end is no crossing";
}

}  // namespace
