#pragma once
// A bare world for the moving hazards and the laser: no scene, frames of 0.02 s with one physics step
// each, gravity off, and small bodies made by hand.
#include <string>
#include <vector>

#include "actors/CreatureBase.h"
#include "actors/Health.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"

namespace hazards {

constexpr float kDt = 0.02f;

// A creature that only takes hits.
class Dummy : public CreatureBase {
public:
    int hits = 0;
    void GetDamage(Health::DamageType) override { ++hits; }
    void GameWin() override {}
    void GameLoose() override {}
    void GameStateChanged() override {}
};

class HazardTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void Frame() { Step(kDt); }
    void Frames(int n) { Steps(n, kDt); }

    // A box of `size` centred at `at` on a layer; with `body`, a dynamic body without gravity.
    static engine::GameObject* Box(const std::string& name, const std::string& layer, engine::Vec2 at,
                                   engine::Vec2 size = {1, 1}, bool trigger = false, bool body = false);
    // A dummy creature with a Health of `points` (resisting `resist`, when given) on a dynamic box.
    static Health* Creature(const std::string& name, const std::string& layer, engine::Vec2 at, float points = 100,
                            std::vector<Health::DamageType> resist = {});
    static int Count(const std::string& fragment);
    // A level flow controller, so that motion reports change its phase (logged).
    static void Flow();
    static int HeroMovementReports() { return Count("Phase state changet to HeroMovement"); }
};

}  // namespace hazards
