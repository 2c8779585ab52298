#pragma once
// The collider that carries a duel strike onto the opponent, and the weapon that fires a
// projectile instead. The fighter hands each strike to its weapons; the strike animation's events
// switch the main weapon's collider on and off.
#include <string>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class EnvironmentProjectile;

namespace KnightCombat {

class CombatCharacter;
class Health;
struct Strike;

class CombatWeapon : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<CombatCharacter> m_owner;
    Strike* currentStrike = nullptr;  // the strike in progress, none between strikes
    engine::Ref<engine::Collider2D> m_collider;
    engine::Ref<engine::Rigidbody2D> m_body;

    // Each strike handed over starts afresh: it has landed on nobody yet.
    void SetStrike(Strike* strike);
    Strike* GetStrike() const { return currentStrike; }
    // One strike lands on a fighter once, on the first of its hit boxes it enters: the name of that
    // box when the current strike has landed on `health` already, else none (and the box is kept).
    const std::string* LandedOn(Health* health) const;
    void MarkLanded(Health* health, const std::string& box);
    void SetWeaponActive(bool active);
    virtual void ExecuteWeapon() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    struct Landed {
        engine::Ref<Health> health;
        std::string box;
    };
    std::vector<Landed> landed_;  // where the current strike has landed
};

// Fires one shot per weapon event of its strike: a copy of its hidden `arrow`, carrying the strike's
// damage, that never hits the shooter. The arrow hurts the duel health it meets directly, so it
// cannot be blocked or dodged (god mode still turns it away).
class CombatWeaponShoot : public CombatWeapon {
public:
    engine::Ref<EnvironmentProjectile> arrow;
    int shots = 0;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void ExecuteWeapon() override;
};

}  // namespace KnightCombat
