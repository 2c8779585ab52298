#pragma once
// Foam on a moving liquid: while switched on, specks of foam appear on the emitter's particles that
// move faster than `minSpeed` (at most `rate` specks per second, `maxFoam` at a time), ride on their
// particle and fade over `lifetime` seconds. Switched off, it makes no foam and drops what it has.
// It sits on the emitter's object or below it; the fluid system draws it just in front of the
// liquid.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/random.h"
#include "engine/render/renderer.h"

namespace engine {

class FluidEmitter;

class FoamGenerator : public Component {
public:
    float minSpeed = 0.6f;
    float rate = 40.0f;
    int maxFoam = 60;
    float lifetime = 0.6f;
    float size = 0.035f;          // speck radius
    Color color{0.95f, 0.97f, 1.0f, 0.8f};
    std::uint64_t seed = 7;

    struct Speck {
        int particle;             // solver index it rides on
        Vec2 position;
        float age = 0;
    };

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One frame: ageing, riding and new specks (the fluid system calls it each frame).
    void Simulate(float dt);
    void Draw(float z);
    const std::vector<Speck>& specks() const { return specks_; }

private:
    FluidEmitter* Emitter() const;
    std::vector<Speck> specks_;
    std::vector<int> fast_;
    float carry_ = 0;
    Random rng_;
};

}  // namespace engine
