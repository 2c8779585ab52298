/*
 * Damage from the liquids goes through one replaceable table of callbacks. HasHealth, GetDamage
 * and Slice fetch the table from health() on every call, so a replaced callback takes effect at
 * once. A null target or an empty callback means false, or no action for Slice.
 */
#include "liquids/CreatureHarm.h"

#include "actors/Health.h"
#include "mechanics/ISlisable.h"
#include "engine/kernel/run_state.h"

namespace CreatureHarm {

bool IsKillable(int layer) {
    // The second modulo brings negative layers into 0..31 as well: -20 stays -20, becomes 12 after
    // adding 32, and so counts as killable.
    int l = ((layer % 32) + 32) % 32;
    return l == 12 || l == 16 || l == 21 || l == 26;
}

namespace {
// The creatures' own health component answers by default.
HealthAccess CreatureHealth() {
    HealthAccess a;
    a.has = [](engine::GameObject* g) { return g->GetComponent<Health>() != nullptr; };
    a.getDamage = [](engine::GameObject* g, float points, int type) {
        Health* h = g->GetComponent<Health>();
        return h && h->GetDamage(points, static_cast<Health::DamageType>(static_cast<std::uint32_t>(type)));
    };
    a.slice = [](engine::GameObject* g, float damage) {
        // Only the first component found with the slicing interface is hit, even if the object
        // carries several.
        for (engine::Component* c : g->GetComponents<engine::Component>())
            if (auto* s = dynamic_cast<ISlisable*>(c)) {
                s->OnSlice(damage);
                return;
            }
    };
    return a;
}
}  // namespace

HealthAccess& health() {
    static HealthAccess h = CreatureHealth();
    // Registered once, on the first call; each reset then puts the default callbacks back over any
    // replacement.
    static const int reset = engine::RunState::OnReset([] { h = CreatureHealth(); });
    (void)reset;
    return h;
}

bool HasHealth(engine::GameObject* target) {
    const HealthAccess& h = health();
    return target && h.has && h.has(target);
}

bool GetDamage(engine::GameObject* target, float points, int damageType) {
    const HealthAccess& h = health();
    return target && h.getDamage && h.getDamage(target, points, damageType);
}

void Slice(engine::GameObject* target, float damage) {
    const HealthAccess& h = health();
    if (target && h.slice) h.slice(target, damage);
}

}  // namespace CreatureHarm
