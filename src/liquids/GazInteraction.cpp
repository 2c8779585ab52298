/*
 * Turns particle collision messages into damage and into a timed chain of puffs. In the plain
 * clouds a message goes through Hit, which may damage the object and may call Explode, whose
 * coroutine places the pooled puffs and then clears the effect. The oil cloud instead records what
 * it touched and lets Update run both the burning and the puffs from one timer. Awake has to come
 * first in either case, because it sizes the particle buffer and fills the pool that the
 * coroutines index.
 */
#include "liquids/GazInteraction.h"

#include <algorithm>

#include "actors/CameraController.h"
#include "actors/Health.h"
#include "actors/LayerController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"
#include "liquids/CreatureHarm.h"

LF_REGISTER_COMPONENT(GazInteraction)
LF_REGISTER_COMPONENT(GreenGaz)
LF_REGISTER_COMPONENT(FrozenGaz)
LF_REGISTER_COMPONENT(EmptyGaz)
LF_REGISTER_COMPONENT(ExplodeOil)

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kFireSourceLayer = 24;

// Falls back to one default-constructed set when no GlobalConfigs is available, so the collision
// handlers can read damage values without a null check.
GlobalConfigs& Configs() {
    static GlobalConfigs defaults;
    GlobalConfigs* g = GlobalConfigs::Get();
    return g ? *g : defaults;
}

void LogGas(GameObject* target, std::uint32_t type) {
    Log::Info("[Gas] damage to " + target->name() + " -> " + Health::TypeName(static_cast<Health::DamageType>(type)));
}

// Pooled copies and the explosion effect are kept inactive, so the object is switched on before
// its particle system is told to play.
void Show(GameObject* g) {
    if (!g) return;
    g->SetActive(true);
    if (auto* ps = g->GetComponent<engine::ParticleSystem>()) ps->Play();
}
}  // namespace

void GazInteraction::Serialize(engine::Archive& ar) {
    ar("subSubParticleSystem", subSubParticleSystem);
    ar("subParticleSystem", subParticleSystem);
    ar("CountBoom", CountBoom);
    ar("TimeBetweenBoom", TimeBetweenBoom);
    ar("ShakePower", ShakePower);
    ar("ShakingTimer", ShakingTimer);
}

void GazInteraction::Awake() {
    fluidInteraction = engine::World::FindObjectOfType<FluidInteraction>(true);
    partSystem = GetComponent<engine::ParticleSystem>();
    collisionEvents.clear();
    engine::ParticleSystem* ps = partSystem.get();
    // Sized to the effect's particle maximum so that GetParticles has room for the live ones; a
    // missing effect or a negative maximum gives an empty buffer.
    points.assign(ps ? static_cast<size_t>(std::max(0, ps->maxParticles)) : 0, engine::Particle{});
    if (engine::ParticleSystem* boom = subSubParticleSystem.get()) boom->gameObject()->SetActive(false);
    else Log::Warning("Gas cloud " + name() + " has no explosion effect");
    // Remembered here because DisableParticles removes sub-emitter 0 and EnableParticles needs
    // these four values to add it back.
    if (ps && ps->subEmittersCount() > 0)
        subemitterClass = {ps->GetSubEmitterSystem(0), ps->GetSubEmitterType(0), ps->GetSubEmitterProperties(0),
                           ps->GetSubEmitterEmitProbability(0)};
    PoolListGaz.clear();
    PoolGaz();
}

// Appends to PoolListGaz without clearing it, so callers empty the list first. A null effect
// leaves the pool empty, and the coroutines then skip the puffs they cannot find.
void GazInteraction::MakePool(engine::ParticleSystem* effect) {
    GameObject* holder = GameObject::Create("Explode");
    for (int i = 0; i < CountBoom; ++i) {
        GameObject* copy = effect ? engine::Instantiate(effect->gameObject(), {100, 100, 100}, engine::Quat::Identity()) : nullptr;
        if (!copy) break;
        copy->SetActive(false);
        copy->transform().SetParent(&holder->transform(), true);
        PoolListGaz.emplace_back(copy);
    }
}

void GazInteraction::PoolGaz() { MakePool(subSubParticleSystem.get()); }

// The throttle records live in this cloud's own killables, so two clouds touching the same object
// are limited separately.
bool GazInteraction::IsDamage(GameObject* target, std::uint32_t type, float value) {
    return FluidInteraction::ThrottledHit(killables, target, type, value);
}

// Type 0 stops before IsDamage, so a spared object gets no throttle record either. The fire test
// is separate from the damage test: a fire source need not be killable to set the cloud off.
void GazInteraction::Hit(GameObject* other, std::uint32_t type, float value, bool explodes) {
    engine::ParticleSystem* ps = partSystem.get();
    if (!other || !ps || ps->GetCollisionEvents(other, collisionEvents) == 0) return;
    if (type != 0 && LayerController::IsKillable(other->layer()) && IsDamage(other, type, value)) LogGas(other, type);
    if (explodes && other->layer() == kFireSourceLayer && !isBoom) Explode(other->transform().position());
}

void GazInteraction::Explode(Vec3 at) {
    // Set before the coroutine starts, so further fire contacts during its waits cannot start a
    // second explosion.
    isBoom = true;
    if (engine::ParticleSystem* ps = partSystem.get()) ps->looping = false;
    StartCoroutine(DisableParticles(at));
    Log::Info("Boom");
    if (CameraController* cam = CameraController::instance()) {
        cam->ShakingPower = ShakePower;
        cam->ShakingTimer = ShakingTimer;
    }
}

// Takes the farthest live particle as radius r and divides it into count rings. With r 3 and count
// 3 the ring distances are 3, 2 and 1, and ring 1 accepts particles between 1.8 and 2.2 from p.
// The last match in the buffer wins. A ring without a match keeps p itself, as do all rings when
// there are no live particles.
std::vector<Vec3> GazInteraction::ClosePosition(Vec3 p, int count, int live) const {
    const size_t n = std::min(points.size(), static_cast<size_t>(std::max(0, live)));
    float r = 0;
    for (size_t k = 0; k < n; ++k) r = std::max(r, (points[k].position - p.xy()).Length());
    std::vector<Vec3> out(static_cast<size_t>(std::max(0, count)), p);
    for (int j = 0; j < count; ++j) {
        const float d = r - (r / static_cast<float>(count)) * static_cast<float>(j);
        for (size_t k = 0; k < n; ++k) {
            const float dist = (points[k].position - p.xy()).Length();
            if (dist > 0.9f * d && dist < 1.1f * d) out[static_cast<size_t>(j)] = {points[k].position.x, points[k].position.y, p.z};
        }
    }
    return out;
}

engine::Sequence GazInteraction::DisableParticles(Vec3 p) {
    engine::ParticleSystem* ps = partSystem.get();
    if (ps) ps->RemoveSubEmitter(0);
    if (engine::ParticleSystem* boom = subSubParticleSystem.get()) {
        boom->transform().SetPosition(p);
        Show(boom->gameObject());
    }
    // Only the live particles count: the buffer's tail holds older contents.
    live_ = ps ? ps->GetParticles(points) : 0;
    // Computed before the first wait, so the puffs follow the cloud's shape at that moment and not
    // where its particles drift later.
    const std::vector<Vec3> at = ClosePosition(p, CountBoom, live_);
    // Counts down because index 0 is the outermost ring. With the defaults, puffs 2, 1 and 0
    // appear after about 0.1, 0.2 and 0.3 s.
    for (int i = CountBoom - 1; i >= 0; --i) {
        co_await engine::WaitForSeconds(TimeBetweenBoom);
        if (static_cast<size_t>(i) < PoolListGaz.size())
            if (GameObject* puff = PoolListGaz[static_cast<size_t>(i)].get()) {
                puff->transform().SetPosition(at[static_cast<size_t>(i)]);
                Show(puff);
            }
    }
    // Fetched again because the effect may have gone away during the waits.
    if ((ps = partSystem.get())) ps->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}

// Brings the effect back after a pause: the remembered sub-emitter is attached again and the
// explosion and puffs are hidden before the cloud plays.
engine::Sequence GazInteraction::EnableParticles() {
    co_await engine::WaitForSeconds(1.5f);
    engine::ParticleSystem* ps = partSystem.get();
    if (ps && subemitterClass.particle)
        ps->AddSubEmitter(subemitterClass.particle.get(), subemitterClass.type, subemitterClass.properties,
                          subemitterClass.probabillitty);
    if (engine::ParticleSystem* boom = subSubParticleSystem.get()) boom->gameObject()->SetActive(false);
    for (size_t i = PoolListGaz.size(); i-- > 0;)
        if (GameObject* puff = PoolListGaz[i].get()) puff->SetActive(false);
    if (ps) ps->Play();
}

// ---------------------------------------------------------------- the three clouds

void GreenGaz::OnParticleCollision(GameObject* other) { Hit(other, Health::ACID, Configs().poisonDPS, true); }

void FrozenGaz::Serialize(engine::Archive& ar) {
    GazInteraction::Serialize(ar);
    ar("EnemyToIgnor", EnemyToIgnor);
}

void FrozenGaz::OnParticleCollision(GameObject* other) {
    // Every listed object is spared the cold; the explosion still happens.
    const bool spared = std::any_of(EnemyToIgnor.begin(), EnemyToIgnor.end(),
                                    [other](const Ref<GameObject>& g) { return g.get() == other; });
    Hit(other, spared ? 0u : static_cast<std::uint32_t>(Health::COLD), Configs().poisonDPS, true);
}

void EmptyGaz::OnParticleCollision(GameObject* other) { Hit(other, Health::HOT, Configs().rockHitDamage, false); }

// ---------------------------------------------------------------- the burning-oil cloud

void ExplodeOil::Serialize(engine::Archive& ar) {
    GazInteraction::Serialize(ar);
    ar("delayBeforeDeath", delayBeforeDeath);
    ar("deathTime", deathTime);
}

// Replaces the base setup instead of extending it. The puff effect comes from the first child and
// must be found before PoolGaz, which copies it. The object ends up switched off, so the cloud
// waits until something activates it.
void ExplodeOil::Awake() {
    if (!partSystem) partSystem = GetComponent<engine::ParticleSystem>();
    collisionEvents.clear();
    fluidInteraction = engine::World::FindObjectOfType<FluidInteraction>(true);
    objectToDead.clear();
    engine::Transform& t = transform();
    subParticleSystem = t.childCount() > 0 ? t.GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    PoolListGaz.clear();
    PoolGaz();
    engine::ParticleSystem* ps = partSystem.get();
    points.assign(ps ? static_cast<size_t>(std::max(0, ps->maxParticles)) : 0, engine::Particle{});
    gameObject()->SetActive(false);
}

void ExplodeOil::PoolGaz() { MakePool(subParticleSystem.get()); }

// Deals no damage itself. A repeated touch raises isMustDead again but does not list the object
// twice.
void ExplodeOil::OnParticleCollision(GameObject* other) {
    engine::ParticleSystem* ps = partSystem.get();
    if (!other || !ps || ps->GetCollisionEvents(other, collisionEvents) == 0) return;
    if (!LayerController::IsKillable(other->layer())) return;
    isMustDead = true;
    if (std::none_of(objectToDead.begin(), objectToDead.end(), [other](const Ref<GameObject>& g) { return g.get() == other; }))
        objectToDead.emplace_back(other);
}

void ExplodeOil::Update() {
    timer += engine::Time::deltaTime;
    // With the defaults this opens after 0.7 s, later than the puffs at 0.5 s. The flag drops once
    // a hit is accepted, though the rest of the list is still tried; if none is accepted, the next
    // frame tries again.
    if (timer > deathTime + delayBeforeDeath && isMustDead) {
        FluidInteraction* hub = fluidInteraction.get();
        // Walks a copy, so a change to objectToDead during a hit cannot invalidate the loop.
        for (const Ref<GameObject>& ref : std::vector<Ref<GameObject>>(objectToDead)) {
            GameObject* g = ref.get();
            if (!g || !hub || !hub->IsDamage(g, Health::HOT, 500)) continue;
            isMustDead = false;
            Log::Info("[OilFire] damage to " + g->name() + " -> " + Health::TypeName(Health::HOT));
        }
    }
    // IsParticleDeath latches, since the timer stays past deathTime and would otherwise start the
    // coroutine every frame.
    if (timer > deathTime && !IsParticleDeath) {
        StartCoroutine(DisableParticles(transform().position()));
        IsParticleDeath = true;
    }
}

void ExplodeOil::SortList(std::vector<Vec2>& list) { FluidInteraction::SortListTransform(list); }

// Ignores the position argument and spreads the puffs over the sorted live particles instead of
// rings.
engine::Sequence ExplodeOil::DisableParticles(Vec3) {
    engine::ParticleSystem* ps = partSystem.get();
    if (ps) ps->RemoveSubEmitter(0);
    live_ = ps ? ps->GetParticles(points) : 0;
    std::vector<Vec2> list;
    for (int k = 0; k < live_; ++k) list.push_back(points[static_cast<size_t>(k)].position);
    SortList(list);
    const int n = static_cast<int>(list.size());
    for (int j = CountBoom; j >= 1; --j) {
        co_await engine::WaitForSeconds(TimeBetweenBoom);
        const size_t puffIndex = static_cast<size_t>(j - 1);
        // Integer division gives the stride: 10 particles and 3 puffs give entries 0, 3 and 6.
        // With fewer particles than puffs the stride is 0 and they share entry 0; with none, the
        // entry < n test skips them all.
        const int entry = (CountBoom - j) * (n / CountBoom);
        if (puffIndex < PoolListGaz.size() && entry < n)
            if (GameObject* puff = PoolListGaz[puffIndex].get()) {
                puff->transform().SetPosition({list[static_cast<size_t>(entry)].x, list[static_cast<size_t>(entry)].y, 0});
                Show(puff);
            }
    }
    if ((ps = partSystem.get())) ps->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}
