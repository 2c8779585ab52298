#pragma once
// The effects system: simulates particle effects and trails once a frame in System::Frame() on
// the scaled frame step, and draws them and the flat meshes in System::Render(). Registered on first
// use.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;
class MeshRenderer;

class FxSystem : public System {
public:
    static FxSystem& Get();
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<TrailRenderer>> trails;
    std::vector<Ref<MeshRenderer>> meshes;
    void Frame() override;
    void Render() override;
    void Reset() override;
};

}  // namespace engine
