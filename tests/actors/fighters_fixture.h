#pragma once
// Level actors on their own ground: Level_002 opened for its level flow (its own knight and
// skeleton removed), and a long floor (layer Floor, top at y 0) far to the right, from x 180 to 240,
// on which tests place knights and enemies made from the shipped templates. Frames of 0.02 s, one
// physics step each.
#include <string>

#include "actors/Enemy.h"
#include "actors/Hero.h"
#include "flow_fixture.h"

namespace fighters {

constexpr float kDt = 0.02f;
constexpr float kFloorLeft = 180, kFloorRight = 240;

class FightersTest : public flow::FlowTest {
protected:
    void SetUp() override;
    void Frame() { Step(kDt); }
    void Frames(int n) { Steps(n, kDt); }

    Hero* MakeKnight(float x, float y = 0);
    Enemy* MakeEnemy(float x, float y = 0);
    // A box on a layer, centred at (x, y).
    engine::GameObject* Box(const std::string& name, const std::string& layer, float x, float y, float w, float h,
                            bool trigger = false);
    static void Place(MovableCreature* c, float x, float y = 0);
};

}  // namespace fighters
