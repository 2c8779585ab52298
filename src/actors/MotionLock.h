#pragma once
// The motion lock of the level and duel movers: at most one object other than the creature owns
// its motion. The rules and their messages, shared by both movers.
#include "engine/kernel/object.h"

namespace actors {

// Hands the motion to `newOwner` (none: the creature's own logic); refused, with the error, while
// another object owns it.
void SetControllOwner(engine::Ref<engine::GameObject>& owner, const engine::GameObject& self,
                      engine::GameObject* newOwner);
// True when `from`, the owner (or anyone while there is none), gave the motion back; the caller then
// stops the creature. Refused, with the error, for anyone but the owner; nothing for no one.
bool RemoveOwner(engine::Ref<engine::GameObject>& owner, const engine::GameObject& self,
                 engine::GameObject* from);

}  // namespace actors
