#pragma once
// A component's serialised fields read and written by name, through the same field registry that
// scene files use (Component::Serialize).
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace debug_tools {

// ("name", "value") for every serialised field, in declaration order; texts without quotes, a
// missing reference as an empty value.
std::vector<std::pair<std::string, std::string>> ListFields(engine::Component& c);

// Adds `add` to the int field `field`. False with `why` set when the field is missing or not an
// int; nothing changes then.
bool AddToIntField(engine::Component& c, const std::string& field, int add, int& now, std::string& why);

}  // namespace debug_tools
