#pragma once
// What the liquids need of the creatures they hurt, in one place: which layers hold creatures that
// can be hurt, whether an object has health, and dealing it a hit. The liquids build apart from the
// creatures' health component; `health` is how the creatures' side answers: the creature's Health
// component unless a test puts its own answer in.
#include <functional>

#include "engine/kernel/object.h"

namespace CreatureHarm {

// Damage types the liquids deal (bit flags, as the creatures' health reads them).
constexpr int HOT = 1;
constexpr int MECHANIC = 4;

// The killable layers: Player 12, Princess 16, Enemy 21, MinigameRat 26 (the layer taken modulo 32).
bool IsKillable(int layer);

struct HealthAccess {
    std::function<bool(engine::GameObject*)> has;                     // the object has health
    std::function<bool(engine::GameObject*, float, int)> getDamage;   // points, damage type
    // The slicing interface of creatures hurt by slicing (rats); empty: no such creatures.
    std::function<void(engine::GameObject*, float)> slice;
};
HealthAccess& health();

bool HasHealth(engine::GameObject* target);
// Deals `points` of `damageType`; false when the object has no health or the hit did nothing.
bool GetDamage(engine::GameObject* target, float points, int damageType);
// Hurts a creature through its slicing interface, when it has one.
void Slice(engine::GameObject* target, float damage);

}  // namespace CreatureHarm
