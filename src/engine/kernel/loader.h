#pragma once
// Builds objects from the object trees of data files (scenes and templates).
//
// An object node:
//   {"name": "Door", "id": 3, "active": true, "layer": "Buttons" | 8, "tag": "Mechanism",
//    "position": [x, y, z], "rotation": zDegrees | [x, y, z] (Euler) , "scale": s | [x, y, z],
//    "template": "Templates/Door",            // optional: start from a template, then apply the rest
//    "components": [{"type": "SpriteRenderer", "id": 4, "enabled": true, <fields>...}],
//    "fields": [{"type": "SpriteRenderer", <fields>...}],  // set on the object's first such component
//    "children": [ <nodes> ]}
// "id"s are local to the file and let fields reference objects and components ({"ref": 4}).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/kernel/archive.h"

namespace engine {

class DataLoader {
public:
    // Creates the nodes (under `parent` when given). Every component's creation step has run when
    // this returns, after all fields and references were set. Broken nodes are logged and skipped.
    struct Options {
        Transform* parent = nullptr;
        bool active = true;                 // false: the roots start inactive
        const Vec3* position = nullptr;     // world pose of each root, set before any creation step
        const Quat* rotation = nullptr;
    };
    static std::vector<GameObject*> Build(const nlohmann::json& nodes, const std::string& source, const Options& opt);
    // Writes an object tree as a node (the inverse of Build); references inside the tree become file ids.
    static nlohmann::json Write(GameObject* root);
};

}  // namespace engine
