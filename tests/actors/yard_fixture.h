#pragma once
// The "CreatureYard" fixture scene, loaded fresh per test and stepped one physics step per frame
// (frames of 0.02 s). Its layout, which the tests rely on:
//   upper tier: the walkway (layer Floor) with its top at y 0.5, path points Start (-2.4), A (0) and
//               Finish (2.4) half a unit above it, and the knight walker "Knight" at x -2.4;
//   lower tier: the floor with its top at y -4, a 20 degree ramp from x -1.6 to 0, the plateau beyond
//               it, a step 0.16 high from x 0.9, and at x 2.3 a kerb 0.16 high right under a wall
//               (its face at x 2.4); the skeleton warrior "SkeletonWarrior" starts at x -2.8 walking right.
#include <cmath>
#include <string>

#include "actors/CreatureSkeletonAnimator.h"
#include "actors/MovableCreature.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/scene.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"

namespace yard {

constexpr float kDt = 0.02f;  // one frame, one physics step
constexpr float kWalkwayTop = 0.5f;
constexpr float kFloorTop = -4.0f;
constexpr float kRampStart = -1.6f, kRampEnd = 0.0f;
inline const float kPlateauTop = kFloorTop + (kRampEnd - kRampStart) * std::tan(20.0f * 3.14159265f / 180.0f);
constexpr float kStepHeight = 0.16f;
constexpr float kStepX = 0.9f, kKerbX = 2.3f, kWallX = 2.4f;

// A walker whose hooks can be watched.
class ProbeCreature : public MovableCreature {
public:
    int looseGround = 0, grounded = 0, stateChanges = 0;
    bool climbed = false;  // a contact set the climb's upward motion
    void OnLooseGround() override { ++looseGround; }
    void OnGrounded() override { ++grounded; }
    void OnStateChanged(ECreatureState) override { ++stateChanges; }
    void M_OnCollisionStay(const engine::Collision2D&) override {
        if (gravityMotion == engine::Vec3{0, 25, 0}) climbed = true;
    }
};

class YardTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void Frame() { Step(kDt); }
    void Frames(int n) { Steps(n, kDt); }

    MovableCreature* Creature(const std::string& objectName) const;
    MovableCreature* Warrior() const { return Creature("SkeletonWarrior"); }
    MovableCreature* Knight() const { return Creature("Knight"); }
    // Puts a creature's feet at a point, standing still.
    static void Place(MovableCreature* c, engine::Vec2 feet);
    // A creature built like the yard's: a 0.5 x 1.1 capsule with its origin at the feet, a dynamic
    // body, the skeleton warrior's skeleton and animation set.
    ProbeCreature* MakeProbe(const std::string& name, const std::string& layer, engine::Vec2 feet);
};

}  // namespace yard
