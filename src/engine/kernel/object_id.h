#pragma once
// Ids of engine objects. An id is never reused during a run, so it is safe as a map key and a
// stale id never aliases a newer object.
#include <cstdint>

namespace engine {
class Object;
std::uint64_t ObjectIdOf(const Object* o);
bool ObjectIsAlive(std::uint64_t id);
Object* ObjectLookup(std::uint64_t id);
}  // namespace engine
