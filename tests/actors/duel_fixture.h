#pragma once
// The "DuelYard" fixture scene, loaded fresh per test and stepped one physics step per frame
// (frames of 0.02 s). Its layout, which the tests rely on: the floor's top at y -2; at the left a
// wall (its face at x -3) with a kerb 0.16 high in front of it (x -3.2 to -2.5); the knight
// "DuelKnight" at x -1.5 facing right and the skeleton warrior "DuelEnemy" at x 1.5 facing left;
// the duel controls (stick "move", buttons "strike_a", "Bow"); the buttons "Dash" and "Back strike".
#include <string>

#include "actors/UI_MoveJoystick.h"
#include "actors/combat/CombatCharacter.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/CreatureSkeletonAnimator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine_test.h"

namespace duel {

constexpr float kDt = 0.02f;
constexpr float kFloorTop = -2.0f;
constexpr float kKerbHeight = 0.16f;

class DuelYardTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void Frame() { Step(kDt); }
    void Frames(int n) { Steps(n, kDt); }
    // Steps until the fighter stands on the floor, still.
    void Settle();

    static KnightCombat::CombatCharacter* Fighter(const std::string& name);
    static KnightCombat::CombatCharacter* Knight() { return Fighter("DuelKnight"); }
    static KnightCombat::CombatCharacter* Enemy() { return Fighter("DuelEnemy"); }
    static KnightCombat::CreatureSkeletonAnimator* Anim(KnightCombat::CombatCharacter* c) {
        return c->GetAnimator();
    }
    // The reference of one of a fighter's animations ("Animations/DuelKnight/<name>").
    static engine::AnimationReference* Ref(const std::string& folder, const std::string& name);
    static std::string Current(KnightCombat::CombatCharacter* c);
    static float X(KnightCombat::CombatCharacter* c) { return c->transform().position().x; }
};

}  // namespace duel
