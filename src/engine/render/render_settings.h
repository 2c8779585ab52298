#pragma once
// The scene's lighting settings and lights, kept as data: our 2D drawing is unlit, so nothing draws
// differently by them, but level set-up code sets and reads them as a 3D engine's scene would have.
#include <string>

#include "engine/kernel/object.h"

namespace engine {

struct RenderSettings {
    static inline std::string skybox = "Default-Skybox";  // the sky material; empty: none
    static inline Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    static void Reset();
};

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    void Serialize(Archive& ar) override;
};

}  // namespace engine
