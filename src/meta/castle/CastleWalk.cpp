#include "meta/castle/CastleWalk.h"

#include "engine/random.h"

namespace castle_walk {

engine::GameObject* RandomPoint(const std::vector<engine::Ref<engine::GameObject>>& points) {
    if (points.empty()) return nullptr;
    const int i = engine::Random::Global().Range(0, static_cast<int>(points.size()) - 1);
    return points[static_cast<size_t>(i)].get();
}

}  // namespace castle_walk
