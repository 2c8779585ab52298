// The HUD beetle's button: one flight per level to the nearest hidden reward the camera sees, each
// costing one saved beetle; nothing to find is logged and costs nothing.
#include <gtest/gtest.h>

#include "core/rig/SaveLoad.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine_test.h"
#include "mechanics/HiddenReward.h"
#include "ui/hud/BeetleController.h"

namespace {

class Beetle : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SaveLoad::Init();
        save = SaveLoad::instance();
        ASSERT_NE(save, nullptr);
        beetle = engine::GameObject::Create("HUD")->AddComponent<BeetleController>();
    }
    // AddBugs takes a change, not a total, so the difference is passed: with 2 saved, Own(0) adds
    // -2.
    void Own(int bugs) { save->AddBugs(bugs - save->GetBugs()); }
    HiddenReward* Reward(const char* name, float x) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetPosition({x, 0, 0});
        auto* r = g->AddComponent<HiddenReward>();
        // Set by hand, so a reward counts as seen without a camera having to find it.
        r->isVisibleByCamera = true;
        return r;
    }
    SaveLoad* save = nullptr;
    BeetleController* beetle = nullptr;
};

TEST_F(Beetle, FliesOncePerLevelToTheClosestReward) {
    Own(3);
    // Far is made first and stands 4 from the origin against Near's 1, so taking the first reward
    // made would name the wrong one.
    Reward("Far", 4);
    Reward("Near", -1);
    beetle->FlyToHiddenReward();
    EXPECT_TRUE(engine::Log::Contains("Fly to closest reward: Near"));
    EXPECT_EQ(beetle->beetleState, BeetleController::EBeetleState::FlyToReward);
    EXPECT_TRUE(beetle->isUsed);
    EXPECT_EQ(save->GetBugs(), 2);
    beetle->beetleState = BeetleController::EBeetleState::Idle;  // even back at rest, once is all
    // Only the state was put back and isUsed is still true; both rewards' setup is otherwise
    // untouched, so a second flight would show as a count of 1.
    beetle->FlyToHiddenReward();
    EXPECT_EQ(save->GetBugs(), 2);
}

TEST_F(Beetle, NothingToFindOrNoBeetleCostsNothing) {
    Own(2);
    beetle->FlyToHiddenReward();
    EXPECT_TRUE(engine::Log::Contains("[REWARD] No closest reward awailable"));
    EXPECT_EQ(save->GetBugs(), 2);
    EXPECT_FALSE(beetle->isUsed);

    // The first press left isUsed false, so this refusal comes from the empty count and not from
    // the once per level rule.
    Own(0);
    Reward("Gem", 1);
    beetle->FlyToHiddenReward();
    EXPECT_FALSE(engine::Log::Contains("Fly to closest reward"));
    EXPECT_EQ(save->GetBugs(), 0);
    EXPECT_EQ(beetle->beetleState, BeetleController::EBeetleState::Idle);
}

}  // namespace
