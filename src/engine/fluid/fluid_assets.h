#pragma once
// Data assets of the fluid: a material per liquid kind and an emitter blueprint (capacity and
// starting shape). Materials live under content/resources/Fluid/Materials/, blueprints under
// content/resources/Fluid Blueprints/.
#include <string>

#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/fluid/particle_fluid.h"

namespace engine {

// The numbers of one liquid kind.
class FluidMaterial : public Asset {
public:
    float density = 1.0f;
    float viscosity = 0.02f;
    float gravityScale = 1.0f;
    float diffusion = 1.0f;     // user-data exchange rate between touching particles, per second
    Color color{0.2f, 0.45f, 0.9f, 1};
    Vec4 userData;              // initial user data; the kind code in x

    void Serialize(Archive& ar) override {
        ar("density", density);
        ar("viscosity", viscosity);
        ar("gravityScale", gravityScale);
        ar("diffusion", diffusion);
        ar("color", color);
        ar("userData", userData);
    }
    FluidMaterialParams Params() const { return {density, viscosity, gravityScale, diffusion, color, userData}; }

    // The default material of a kind (by emitter layer: 9 lava, 10 water, 13 acid, 14 oil, 19 gas),
    // loaded from "Fluid/Materials/<Kind>"; other layers get water.
    static FluidMaterial* ForLayer(int layer);
};

// An emitter's particle budget and how its particles start.
class FluidBlueprint : public Asset {
public:
    static constexpr int kMaxCapacity = 1 << 16;  // far above any level's, far below the memory's
    int capacity = 120;         // slots, each with a fixed solver index
    int columns = 0;            // width of the starting block in particles; 0: about square
    bool startFilled = true;    // the slots start live, as a block around the emitter
    float lifetime = 1000.0f;   // life of a new particle
    bool ages = false;          // life counts down by the step time (and the particle ends at 0)
    int emitWidth = 3;          // particles per emitted row, across the emitter's axis

    void Serialize(Archive& ar) override {
        ar("capacity", capacity, 0, kMaxCapacity);
        ar("columns", columns, 0, kMaxCapacity);
        ar("startFilled", startFilled);
        ar("lifetime", lifetime);
        ar("ages", ages);
        ar("emitWidth", emitWidth, 1, kMaxCapacity);
    }
};

}  // namespace engine
