#pragma once
// A small seedable random generator (PCG32, XSH-RR output). Every draw is built from 32-bit outputs
// and plain arithmetic, so a seed gives the same sequence on every platform and standard library.
// Game code draws from Random::Global() unless a caller injects its own instance.
#include <cstdint>

#include "engine/math.h"

namespace engine {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x4c6f726e6669656cULL;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform between the bounds, both included; the bounds may come in either order.
    float Range(float a, float b);
    // Uniform over the integers from one bound to the other, both included, in either order.
    int Range(int a, int b);

    Vec2 InsideUnitCircle();  // uniform over the disc of radius 1
    Vec3 InsideUnitSphere();  // uniform over the ball of radius 1
    Vec3 OnUnitSphere();      // uniform over the sphere's surface, length 1

    // The shared generator; it starts from kDefaultSeed and again after RunState::ResetAll.
    static Random& Global();
    static void InitState(uint64_t seed) { Global().Seed(seed); }

private:
    uint64_t state_ = 0;
};

}  // namespace engine
