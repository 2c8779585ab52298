#pragma once
// The player's fighter in a duel, steered by the on-screen stick "move" and the buttons "strike_a"
// and "Bow": sideways tilts walk (backwards blocks), a downward tilt dodges, two quick presses on
// the stick the same way leap, the strike button strikes by the stick's direction (single or double
// press). Input counts only while the knight switch is in Combat. Its death loses the level 2 s
// later, reported directly (not as a level condition). Developer keys (T, E, I, K) act only in a
// --dev run.
#include "actors/combat/CombatCharacter.h"

namespace engine {
class Text;
}

namespace KnightCombat {

class CombatCharacter_Controller : public CombatCharacter {
public:
    // --- fields, in declaration order ---
    // Debug read-out, written only in a --dev run; when unset, the duel controls' "DuelTimers".
    engine::Ref<engine::Text> timers;
    float t_moveLastDoubleTap = 0;
    float t_last_a_strikeTap = 0;
    engine::Vec2 lastDownDirrection;
    bool isMoveDoubleTap = false;

    // The player's fighter, or none.
    static CombatCharacter_Controller* get();
    // The least tilt of a press on the stick that gives a direction for the leap's double press.
    static constexpr float kPushTilt = 0.25f;

    void BowShoot();

    void Die() override;
    void GetDamage(Health::DamageType type) override;
    void CreateureBehaviour() override;
    void CreateureBehaviourFixed() override;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool InCombat();
    void DeveloperKeys(char which, engine::Vec2 input);
    void WriteTimers();
    engine::Sequence LooseLater();
    bool strikeWasDown_ = false, bowWasDown_ = false;  // the buttons' state in the last frame
};

}  // namespace KnightCombat
