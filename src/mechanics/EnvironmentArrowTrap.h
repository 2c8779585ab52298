#pragma once
// An arrow trap: armed by a trigger, plate or lever, it shoots copies of its arrow, once or, when
// endless, as fast as its rate allows.
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"

class EnvironmentProjectile;
class RandomPlaySound;

class EnvironmentArrowTrap : public engine::Component {
public:
    engine::Ref<EnvironmentProjectile> arrowInstance;
    bool shootInfinity = false;
    bool isTrapActivated = false;
    bool multyUse = false;
    engine::Ref<RandomPlaySound> randomPlaySound;
    bool used = false;
    engine::PersistentEvent<> onShoot;
    float projectileDelay = 0;
    float t_shootRate = 100;  // shots per minute
    float projectileSpeed = 20;
    float projectileDamage = 10;
    float t_nextShoot = 0;

    void OnTrap();
    void ShootArrow();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

private:
    engine::Sequence Release();
};
