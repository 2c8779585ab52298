#include "liquids/CreatureHarm.h"

#include "engine/kernel/run_state.h"

namespace CreatureHarm {

bool IsKillable(int layer) {
    int l = ((layer % 32) + 32) % 32;
    return l == 12 || l == 16 || l == 21 || l == 26;
}

HealthAccess& health() {
    static HealthAccess h;
    static const int reset = engine::RunState::OnReset([] { h = {}; });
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

}  // namespace CreatureHarm
