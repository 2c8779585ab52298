/*
 * Fires copies of a model arrow at a limited rate. OnTrap arms the trap and tries a first shot,
 * and Update keeps trying while the trap is armed and endless. ShootArrow decides whether a shot
 * is due and starts Release, which waits out the delay and launches the copy.
 */
#include "mechanics/EnvironmentArrowTrap.h"

#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "mechanics/EnvironmentProjectile.h"

LF_REGISTER_COMPONENT(EnvironmentArrowTrap)
LF_REGISTER_METHOD(EnvironmentArrowTrap, OnTrap)
LF_REGISTER_METHOD(EnvironmentArrowTrap, ShootArrow)

void EnvironmentArrowTrap::Serialize(engine::Archive& ar) {
    ar("arrowInstance", arrowInstance);
    ar("shootInfinity", shootInfinity);
    ar("multyUse", multyUse);
    ar("randomPlaySound", randomPlaySound);
    ar("onShoot", onShoot);
    ar("projectileDelay", projectileDelay);
    ar("t_shootRate", t_shootRate);
    ar("projectileSpeed", projectileSpeed);
    ar("projectileDamage", projectileDamage);
}

void EnvironmentArrowTrap::Awake() {
    if (!arrowInstance) engine::Log::Warning("EnvironmentArrowTrap " + name() + ": no arrow, it shoots nothing");
}

void EnvironmentArrowTrap::OnTrap() {
    isTrapActivated = true;
    ShootArrow();
}

void EnvironmentArrowTrap::Update() {
    if (isTrapActivated && shootInfinity) ShootArrow();
}

void EnvironmentArrowTrap::ShootArrow() {
    // Endless fire also needs multyUse: without it the first shot sets `used` and later tries end
    // here.
    if (engine::Time::time < t_nextShoot || (used && !multyUse) || !arrowInstance) return;
    used = true;
    // The interval counts from this moment, not from the arrow's release after its delay. At 100
    // shots per minute the next shot is due in 0.6 seconds.
    t_nextShoot = static_cast<float>(engine::Time::time) + 60.0f / t_shootRate;
    onShoot.Invoke();
    if (RandomPlaySound* s = randomPlaySound.get()) s->RandomPlay();
    StartCoroutine(Release());
}

engine::Sequence EnvironmentArrowTrap::Release() {
    if (projectileDelay > 0) co_await engine::WaitForSeconds(projectileDelay);
    // Read after the wait, since the model may have gone in the meantime.
    EnvironmentProjectile* model = arrowInstance.get();
    if (!model) co_return;
    engine::GameObject* src = model->gameObject();
    engine::GameObject* copy = engine::Instantiate(src, src->transform().position(), src->transform().rotation(),
                                                   src->transform().parent());
    // The model serves as a pattern and is hidden once copied. Later copies come from an inactive
    // object, which is why the copy is switched on below.
    src->SetActive(false);
    if (!copy) co_return;
    copy->SetActive(true);
    if (auto* p = copy->GetComponent<EnvironmentProjectile>()) {
        // Speed and damage are set before OnActivate, so they are in place when it runs.
        p->speed = projectileSpeed;
        p->damage = projectileDamage;
        p->OnActivate();
    }
}
