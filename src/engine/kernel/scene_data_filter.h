#pragma once
// A change made to a scene's data after it is read and before its objects are made: developer tools
// load a level's scene as a shell around a level file. Unset, scenes load as they are.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/kernel/scene.h"

namespace engine {

inline std::function<void(const SceneInfo&, nlohmann::json&)>& SceneDataFilter() {
    static std::function<void(const SceneInfo&, nlohmann::json&)> filter;
    return filter;
}

}  // namespace engine
