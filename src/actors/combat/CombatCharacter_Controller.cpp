/*
 * Turns the stick and the on-screen buttons into the moves of the player's fighter. The fixed step
 * feeds sideways tilt into walking, while the frame step reads dodges, double presses, strikes and
 * the bow in that order, and a dodge ends the frame's input. Double presses are found by comparing
 * the current time and direction with those kept from the last press. The living fighter is
 * reachable through get(), set in Awake and cleared in OnDestroy.
 */
#include "actors/combat/CombatCharacter_Controller.h"

#include <cmath>
#include <cstdio>

#include "actors/UI_MoveButton.h"
#include "actors/UI_MoveJoystick.h"
#include "actors/combat/CombatWeapon.h"
#include "actors/combat/Health.h"
#include "actors/combat/KnightDungeonController.h"
#include "actors/combat/TimeController.h"
#include "core/flow/EventsController.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/text.h"

LF_REGISTER_COMPONENT_AS(KnightCombat::CombatCharacter_Controller, "KnightCombat::CombatCharacter_Controller")
LF_REGISTER_METHOD(KnightCombat::CombatCharacter_Controller, BowShoot)

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace KnightCombat {
namespace {
// The reference sits inside a function so that it is constructed on first use, whatever the order
// in which other statics start.
engine::Ref<CombatCharacter_Controller>& Player() {
    static engine::Ref<CombatCharacter_Controller> p;
    return p;
}
// The format must take exactly one floating-point value. Text beyond 63 characters is cut off.
std::string Fmt(const char* format, float v) {
    char b[64];
    std::snprintf(b, sizeof b, format, static_cast<double>(v));
    return b;
}
float Now() { return static_cast<float>(engine::Time::time); }
bool DevKeyDown(engine::KeyCode key) { return engine::Application::DevMode() && engine::Input::GetKeyDown(key); }
}  // namespace

CombatCharacter_Controller* CombatCharacter_Controller::get() { return Player().get(); }

void CombatCharacter_Controller::Serialize(engine::Archive& ar) {
    CombatCharacter::Serialize(ar);
    ar("timers", timers);
}

void CombatCharacter_Controller::Awake() { Player() = this; }

void CombatCharacter_Controller::Start() {
    CombatCharacter::Start();
    if (!timers)
        if (engine::GameObject* g = engine::GameObject::Find("DuelTimers")) timers = g->GetComponent<engine::Text>();
}

void CombatCharacter_Controller::OnDestroy() {
    // Cleared only if it still points here, so that destroying an old fighter does not drop a
    // newer one that has already registered.
    if (Player().get() == this) Player().reset();
    CombatCharacter::OnDestroy();
}

// False as well when the scene has no knight switch, in which case strikes, dodges and leaps do
// nothing.
bool CombatCharacter_Controller::InCombat() {
    KnightDungeonController* k = KnightDungeonController::get();
    return k && k->knightstate == KnightDungeonController::EKnightState::Combat;
}

void CombatCharacter_Controller::CreateureBehaviourFixed() {
    CombatCharacter::CreateureBehaviourFixed();
    // Only the sideways tilt walks; the vertical part is left to the dodge and the choice of
    // strike. Walking backwards raises the block inside SetMotionVector.
    SetMotionVector(Vec3{UI_MoveJoystick::GetDirrection("move").x, 0, 0}, nullptr);
}

void CombatCharacter_Controller::WriteTimers() {
    engine::Text* t = timers.get();
    if (!t || !engine::Application::DevMode()) return;
    t->SetText(Fmt("MotionDel: %.2f ", GetMotionDelay()) + "\n" + Fmt(" RagdollDelay %.2f", GetRagdollDelay()) + "\n" +
               Fmt(" StrikeDel %.2f ", t_strikeDelay) + "\n" + Fmt(" comboTime%.2f", comboExecutionTime) + "\n" +
               " strikeInf " + (currentStrike ? currentStrike->ToString() : std::string()) + " ");
}

void CombatCharacter_Controller::CreateureBehaviour() {
    CombatCharacter::CreateureBehaviour();
    WriteTimers();
    if (isDead() || !InCombat()) return;
    // The combo time runs down each combat frame and stops at 0.
    comboExecutionTime = std::max(0.0f, comboExecutionTime - engine::Time::deltaTime);
    const Vec2 input = UI_MoveJoystick::GetDirrection("move");
    isMoveDoubleTap = false;
    // Downward dodge: below -0.2 and within 35 degrees of straight down.
    if (input.y < -0.2f && input != Vec2{} && t_strikeDelay <= 0) {
        // Angle between the stick and straight down, in degrees. (0.3, -0.6) gives about 27 and
        // dodges, (0.6, -0.6) gives 45 and does not. The clamp keeps rounding from pushing acos
        // outside its range, which would yield NaN.
        const float angle = std::acos(std::clamp(-input.y / input.Length(), -1.0f, 1.0f)) * 57.29578f;
        if (angle <= 35.0f) {
            Log::Info("Dodge down, joyMotion: (" + Fmt("%.2f", input.x) + ", " + Fmt("%.2f", input.y) + ")");
            DodgeDown();
            // Leaving here keeps the same tilt from also choosing a strike or a leap in this
            // frame. While a strike delay runs the dodge is not tried, and the tilt goes on to the
            // code below.
            return;
        }
    }
    if (UI_MoveJoystick::IsDown("move")) {
        // Two pushes the same way: the directions of the two presses, whatever their tilt, within
        // 60 degrees of each other (a press barely off the stick's centre has no direction).
        if (Now() - t_moveLastDoubleTap < 0.2f && lastDownDirrection.Length() >= kPushTilt &&
            input.Length() >= kPushTilt && Vec2::Dot(input.Normalized(), lastDownDirrection.Normalized()) > 0.5f)
            isMoveDoubleTap = true;
        // Stored for every press, also one that completed a pair, so a third quick push the same
        // way counts as another double press.
        t_moveLastDoubleTap = Now();
        lastDownDirrection = input;
    }
    DeveloperKeys('T', input);
    // An on-screen button reports Down for two frames: one press is one press here.
    const bool strikeDown = UI_MoveButton::GetButtonDown("strike_a"), bowDown = UI_MoveButton::GetButtonDown("Bow");
    const bool strikePressed = strikeDown && !strikeWasDown_, bowPressed = bowDown && !bowWasDown_;
    strikeWasDown_ = strikeDown;
    bowWasDown_ = bowDown;
    if (strikePressed) {
        // A null result means that this direction has no double-press strike; the press is then
        // handled as a single one.
        Strike* twice = GetStrikeByDirrection(input, true);
        if (twice && Now() - t_last_a_strikeTap < 0.2f) {
            Log::Info("Strike double tap for : " + twice->strikeName);
            if (!(currentStrike && currentStrike->doubleTap)) {
                // The first press of the pair has already started a single strike. Its delay is
                // dropped so that the double strike can replace it at once.
                t_strikeDelay = 0;
                ExecuteStrike(twice);
            }
        } else {
            // Only single presses set this time. With presses at 1.00, 1.12 and 1.25 s, the second
            // is a double press and the third, 0.25 s after the first, is single again.
            t_last_a_strikeTap = Now();
            ExecuteStrike(GetStrikeByDirrection(input, false));
        }
    }
    if (isMoveDoubleTap) {
        // A double push straight up or down has x = 0 and leaps nowhere.
        if (input.x < 0) LeapTo(false);
        if (input.x > 0) LeapTo(true);
    }
    DeveloperKeys('E', input);
    if (bowPressed) BowShoot();
    DeveloperKeys('I', input);
    DeveloperKeys('K', input);
}

// Handles one key per call, so that the caller decides at which point of the frame each key acts.
void CombatCharacter_Controller::DeveloperKeys(char which, Vec2) {
    if (!engine::Application::DevMode()) return;
    switch (which) {
        case 'T':
            // Any scale other than 1, slow motion included, goes back to 1.
            if (DevKeyDown(engine::KeyCode::T)) engine::Time::timeScale = engine::Time::timeScale == 1 ? 0.1f : 1.0f;
            break;
        case 'E':
            if (DevKeyDown(engine::KeyCode::E)) {
                Log::Info("Plus force");
                AddInertVelocity((CharacterForward() * 4.0f).xy());
            }
            break;
        case 'I':
            if (DevKeyDown(engine::KeyCode::I)) Die();
            break;
        case 'K':
            if (!DevKeyDown(engine::KeyCode::K)) break;
            if (KnightDungeonController* k = KnightDungeonController::get()) {
                // This strike lives on the stack and is gone after the loop.
                Strike kill(999);
                for (engine::GameObject* target : k->Targets()) {
                    if (Health* h = target->GetComponent<Health>())
                        h->GetDamageByStrike(&kill, target->transform().position(), false);
                    else
                        Log::Error("Cant find health on target: " + target->name());
                }
            }
            break;
        default: break;
    }
}

void CombatCharacter_Controller::BowShoot() {
    // Checked here too, because the method is also registered by name and can be called without
    // passing through CreateureBehaviour.
    if (!InCombat()) return;
    if (t_strikeDelay > 0) {
        Log::Error("Cant strike by bow, strike timeout");
        return;
    }
    targetStrike = FindStrike("Bow");
    ExecuteTargetStrike();
}

void CombatCharacter_Controller::GetDamage(Health::DamageType type) {
    CombatCharacter::GetDamage(type);
    TimeController::SetSlowMotion(0.75f, 1.5f);
}

void CombatCharacter_Controller::Die() {
    CreatureBase::Die();
    Log::Info("Die inert velocity");
    // Throws the body up and backwards: facing right, the push is (-3, 4).
    AddInertVelocity((Vec3{0, 4, 0} - CharacterForward().Normalized() * 3.0f).xy());
    // Started last, because a later M_StopAllRoutines on this fighter would cancel the wait and
    // the loss would not be reported.
    StartCoroutine(LooseLater());
}

engine::Sequence CombatCharacter_Controller::LooseLater() {
    co_await engine::WaitForSeconds(2.0f);
    EventsController::OnGameOver.Invoke(WinLooseCondition::Condition::PLAYER_DIE, Core::EGameEvent::Loose);
}

}  // namespace KnightCombat
