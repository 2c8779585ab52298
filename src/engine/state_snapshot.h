#pragma once
// The state of a running game as one JSON document: the clocks, the shared random generator, the
// active scene, and every object (name, active flag, layer, tag, local pose, children) with each
// component's serialised fields (a physics body also with its velocities). Two runs with the same
// seed, clock and input must give the same document; a replay or a determinism check compares them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The document, keys in a fixed order.
nlohmann::ordered_json StateSnapshot();
// 64-bit FNV-1a of a text, as 16 hexadecimal digits.
std::string Fnv1a64Hex(const std::string& text);
// Writes {"hash": <hash of the state>, "state": <the state>} to `path`; false when it cannot.
bool WriteStateFile(const std::string& path);

}  // namespace engine
