// The liquid hub's contact handler: damage by lava, acid, gas and burning oil, gold melting, oil set
// alight by fire sources and the knight's drowning.
#include <cmath>

#include "actors/CameraController.h"
#include "actors/Health.h"
#include "actors/Hero.h"
#include "actors/LayerController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "liquids/CreatureHarm.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"
#include "liquids/WaterKillKnight.h"
#include "mechanics/Chest.h"
#include "mechanics/Coin.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;

namespace {
// Layer number that marks a fire source; HandleContacts compares it with the touched object's
// layer to light oil.
constexpr int kFireSourceLayer = 24;

// Damage per second of lava and of burning oil; falls back to 10 while no GlobalConfigs exists.
float LavaDps() {
    GlobalConfigs* g = GlobalConfigs::Get();
    return g ? g->lavaDPS : 10.0f;
}
// Damage per second shared by acid and gas, with 5 as the fallback.
float PoisonDps() {
    GlobalConfigs* g = GlobalConfigs::Get();
    return g ? g->poisonDPS : 5.0f;
}

// Aims the camera one unit below the contact point. Does nothing without a camera controller.
void LookAt(Vec3 point) {
    if (CameraController* cam = CameraController::instance()) cam->SetTemporaryTarget(point - Vec3{0, 1, 0}, 2.0f);
}

void LogDamage(const char* kind, GameObject* target, std::uint32_t type) {
    Log::Info(std::string("[") + kind + "] damage to " + target->name() + " -> " +
              Health::TypeName(static_cast<Health::DamageType>(type)));
}
}  // namespace

// Rate gate: lets a target through at most once per half second, with one record per instance ID
// in the given list. A hit accepted at 3.0 s blocks further ones until 3.5 s. Each list keeps its
// own clock for the same target.
bool FluidInteraction::Throttle(std::vector<KillableData>& list, GameObject* target, KillableData** found) {
    const std::uint64_t id = target->GetInstanceID();
    KillableData* record = nullptr;
    for (KillableData& k : list)
        if (k.instanceID == id) {
            record = &k;
            break;
        }
    if (!record) {
        // A new record starts with time 0, so a target's first contact passes at once. Adding it
        // may move the vector's storage, so a pointer handed out through found holds only until
        // the next record is added.
        list.push_back({id, 0});
        record = &list.back();
    }
    // Filled in before the time test, so the caller gets the record even when the gate refuses.
    if (found) *found = record;
    const float now = static_cast<float>(engine::Time::time);
    if (now < record->nextDamageTime) return false;
    record->nextDamageTime = now + 0.5f;
    return true;
}

bool FluidInteraction::ThrottledHit(std::vector<KillableData>& list, GameObject* target, std::uint32_t type, float value) {
    // The gate comes before the health test, so a target without health uses up its half second
    // too.
    if (!target || !Throttle(list, target)) return false;
    if (!CreatureHarm::HasHealth(target)) return false;
    // The gate opens every half second, so half the per-second value is dealt per hit: 10 per
    // second becomes 5.
    return CreatureHarm::GetDamage(target, 0.5f * value, static_cast<int>(type));
}

// Deals one gated hit and returns true only when CreatureHarm::GetDamage reports it, which is what
// the callers log. With the default delay of 0.5, 10 dps gives a hit of 5.
bool FluidInteraction::IsDamage(GameObject* target, std::uint32_t type, float dps) {
    if (!target) return false;
    if (!Throttle(killables, target, &dat)) return false;
    Health* h = target->GetComponent<Health>();
    const float delay = h && h->fluidOverrideDamageDelay != 0 ? h->fluidOverrideDamageDelay : 0.5f;
    if (CreatureHarm::HasHealth(target) && !(h && h->damageBySlisable))
        return CreatureHarm::GetDamage(target, delay * dps, static_cast<int>(type));
    // Targets without health, or flagged damageBySlisable, are sliced instead. The result is
    // false, so no damage line is logged for them.
    CreatureHarm::Slice(target, 2.0f / delay);
    return false;
}

void FluidInteraction::FindKnight() {
    // The entrance door makes the knight after the hub is set up (and again after a restart): look
    // for him until he is there, and for his drowning collider among his own children.
    if (!hero) hero = Hero::instance();
    if (!waterKillKnight)
        if (Hero* h = hero.get())
            if (WaterKillKnight* k = h->GetComponentInChildren<WaterKillKnight>(true)) waterKillKnight = k->gameObject();
}

// Called on each contact of the knight's drowning collider with water or near acid. The first
// contact starts the clock, Update advances it between contacts as well, and a contact that finds
// more than 5 seconds on it kills the knight.
void FluidInteraction::DrowningStep() {
    isTimer = true;
    if (timer <= 5) return;
    FindKnight();
    // A dead knight is not killed again.
    if (Hero* h = hero.get())
        if (h->GetState() != CreatureBase::ECreatureState::DEAD) h->Die();
    // Restarting from 0 also stops the remaining contacts of the same batch from coming this far
    // again.
    timer = 0;
}

void FluidInteraction::Update() {
    if (isTimer) timer += engine::Time::deltaTime;
}

void FluidInteraction::OnParticleCollision(engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts) {
    engine::FluidSolver* s = sender ? sender : solver.get();
    // Contacts index the collider table of the solver that reported them, so both must come from
    // the same solver; the hub's own one stands in when no sender is given.
    if (s) HandleContacts(*s, contacts, s->colliderHandles());
}

void FluidInteraction::HandleContacts(engine::FluidSolver& solverRef, const std::vector<engine::FluidContact>& contacts,
                                      const std::vector<engine::Collider2D*>& handles) {
    engine::FluidSolver* s = &solverRef;
    // Must run before the loop, which compares objects with waterKillKnight.
    FindKnight();
    const int goldLayer = engine::Layers::NameToLayer("Gold");
    const int pickableLayer = engine::Layers::NameToLayer("Pickable");
    for (const engine::FluidContact& c : contacts) {
        // The comparison is made in double: a float distance of 0.01f is slightly below 0.01 and
        // still counts as contact. The negated form also drops a NaN distance.
        if (!(static_cast<double>(c.distance) < 0.01)) continue;
        if (c.particle < 0 || c.particle >= s->particleCount()) continue;
        // A particle that belongs to no emitter has no liquid kind, so its contact is skipped.
        engine::FluidEmitter* emitter = s->particleToActor(c.particle).actor;
        if (!emitter) continue;
        if (c.other < 0 || c.other >= static_cast<int>(handles.size())) continue;
        engine::Collider2D* collider = handles[static_cast<size_t>(c.other)];
        if (!collider) continue;
        GameObject* object = collider->gameObject();
        const int layer = object->layer();
        const Vec3 point{c.point.x, c.point.y, c.point.z};
        // Measured from the object's origin, not its surface, so the 0.5 and 1.0 limits below mean
        // closeness to the object's centre point.
        const float distance = (object->transform().position() - point).Length();
        const bool killable = LayerController::IsKillable(layer);
        switch (emitter->gameObject()->layer()) {
        case LiquidLayer::Lava: {
            GameplayController* gc = GameplayController::Get();
            // InGold and tempGoldTemp make a collider melt once, however many lava particles touch
            // it. Gold is spared while coins are being sucked in.
            if (!(gc && gc->suckingCoins) && layer == goldLayer && !InGold(collider)) {
                tempGoldTemp.emplace_back(collider);
                // Iterates over a copy, so a coin that leaves allCoins while being destroyed
                // cannot invalidate the loop.
                for (const engine::Ref<Coin>& coin : std::vector<engine::Ref<Coin>>(Coin::allCoins))
                    if (Coin* k = coin.get(); k && k->gameObject() == object) k->DestroyCoin();
                // Tested before the increment: counting from 0, the first five pieces see 0 to 4,
                // and the sixth is the first to move the camera.
                if (goldMelted > 4) LookAt(point);
                EventsController::OnCondition.Invoke(WinLooseCondition::Condition::GOLD_MELTED);
                ++goldMelted;
            }
            if (Chest* ch = chest.get(); ch && !ch->opened) {
                // Uses the same collider list as the gold, so a collider already handled there is
                // not handled again here.
                if (layer == pickableLayer && !InGold(collider) && distance < 0.5f) {
                    tempGoldTemp.emplace_back(collider);
                    ch->DestroyChestByLava();
                    LookAt(point);
                    EventsController::OnCondition.Invoke(WinLooseCondition::Condition::GOLD_MELTED);
                }
            }
            // IsDamage stands last because it uses up the target's half second; tested earlier, a
            // contact too far away would block a real hit.
            if (killable && distance < 1.0f && IsDamage(object, Health::HOT, LavaDps())) LogDamage("Lava", object, Health::HOT);
            break;
        }
        case LiquidLayer::Acid:
            if (distance < 1.0f) {
                if (killable && IsDamage(object, Health::ACID, PoisonDps())) LogDamage("Acid", object, Health::ACID);
                // In acid the drowning clock also needs the contact to lie within 1 of the
                // drowning object; the water case has no such limit.
                if (object == waterKillKnight.get()) DrowningStep();
            }
            break;
        case LiquidLayer::Gas:
            // Gas hurts at the poison rate but as HOT damage, and at any distance from the
            // object's origin.
            if (killable && IsDamage(object, Health::HOT, PoisonDps())) LogDamage("Gas", object, Health::HOT);
            break;
        case LiquidLayer::Oil: {
            // The row of the emitter in Oil is the key to the per-oil tables; an emitter outside
            // that list has no fire state and is ignored.
            const int i = IndexOf(Oil, emitter);
            if (i < 0) break;
            const size_t k = static_cast<size_t>(i);
            // isOilDamage is true only during the burn window that IsOilDamage opens, so unlit oil
            // does no harm.
            if (killable && k < isOilDamage.size() && isOilDamage[k] && IsDamage(object, Health::HOT, LavaDps()))
                LogDamage("Oil", object, Health::HOT);
            if (layer == kFireSourceLayer && k < isFirePit.size() && !isFirePit[k]) {
                // Latched before lighting, so later contacts with a fire source do not call
                // IgniteOil for this row again.
                isFirePit[k] = true;
                IgniteOil(emitter, i);
            }
            break;
        }
        case LiquidLayer::Water_01:
            if (object == waterKillKnight.get()) DrowningStep();
            break;
        default: break;
        }
    }
}
