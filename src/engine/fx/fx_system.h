#pragma once
// The effects system: simulates particle effects and trails once a frame in System::Frame() on
// the scaled frame step, and draws them in System::Render(). Registered on first use.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/world.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

class FxSystem : public System {
public:
    static FxSystem& Get();
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<TrailRenderer>> trails;
    void Frame() override;
    void Render() override;
    void Reset() override;
};

}  // namespace engine
