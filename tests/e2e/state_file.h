#pragma once
// Reading a headless run's --state file: whether an object, named from a scene root down, is there
// and active.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace state_file {

inline nlohmann::json Read(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The object at `path` (names from a scene root down), or nullptr.
inline const nlohmann::json* Find(const nlohmann::json& node, const std::vector<std::string>& path, size_t at = 0) {
    if (node.is_array()) {
        for (const auto& n : node)
            if (n.is_object() && n.value("name", "") == path[at]) {
                if (at + 1 == path.size()) return &n;
                if (n.contains("children"))
                    if (const nlohmann::json* hit = Find(n["children"], path, at + 1)) return hit;
            }
        for (const auto& n : node)
            if (const nlohmann::json* hit = Find(n, path, at)) return hit;
        return nullptr;
    }
    if (node.is_object())
        for (const auto& [k, v] : node.items())
            if (v.is_array() || v.is_object())
                if (const nlohmann::json* hit = Find(v, path, at)) return hit;
    return nullptr;
}

inline bool ActiveAt(const nlohmann::json& node, const std::vector<std::string>& path) {
    const nlohmann::json* hit = Find(node, path);
    return hit && hit->value("active", false);
}

}  // namespace state_file
