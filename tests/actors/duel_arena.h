#pragma once
// The "DuelArena" fixture scene, loaded fresh per test and stepped in frames of 0.02 s. Its layout,
// which the tests rely on: the floor's top at y -2; the walking knight "Knight" and the player's
// fighter "DuelKnight" on one spot (x -4); the knight switch "KnightSwitch"; the enemies "DuelEnemy"
// (x 2) and "DuelEnemy2" (x 3), both beyond their start distance and facing left; the combat zones
// "Zone1" and "Zone2"; a TimeController with slow motion on; the duel controls.
#include <string>

#include "actors/combat/CombatCharacter_AI.h"
#include "actors/combat/CombatCharacter_Controller.h"
#include "actors/combat/Health.h"
#include "actors/combat/KnightDungeonController.h"
#include "duel_fixture.h"
#include "engine/input.h"

namespace duel {

class DuelArenaTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void Frame() { Step(kDt); }
    void Frames(int n) { Steps(n, kDt); }

    static KnightCombat::CombatCharacter_Controller* Player();
    static KnightCombat::CombatCharacter_AI* Enemy(const std::string& name = "DuelEnemy");
    static KnightCombat::Health* HealthOf(KnightCombat::CombatCharacter* c) {
        return c->GetComponent<KnightCombat::Health>();
    }
    static KnightDungeonController* Switch() { return KnightDungeonController::get(); }
    static engine::GameObject* Walker() { return engine::GameObject::Find("Knight"); }
    // Puts a fighter at x on the floor, at rest.
    static void PlaceAt(KnightCombat::CombatCharacter* c, float x);
    // Brings the enemy within its start distance and steps until the fight is on.
    void StartFight(const std::string& enemy = "DuelEnemy");
    // The fight with "DuelEnemy" on and settled, its AI switched off: the player's fighter alone acts.
    void StartQuietFight();
    static float X(engine::GameObject* g) { return g->transform().position().x; }
    // The player's controls: the stick pressed (and held) towards a direction, released; a button
    // pressed, released.
    static void StickDown(engine::Vec2 dir);
    static void StickUp();
    static void ButtonDown(const std::string& name);
    static void ButtonUp(const std::string& name);
    void Tap(const std::string& name) {
        ButtonDown(name);
        Frame();
        ButtonUp(name);
    }
    // A key pressed for one frame and released in the next, as the application's frames see it.
    void Key(engine::KeyCode key);
    // Log lines containing `fragment` since the test began.
    static int Count(const std::string& fragment);
};

}  // namespace duel
