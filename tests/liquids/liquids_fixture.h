#pragma once
// Fixtures for the liquids: levels put together from the shipped templates (placeholders, the
// liquid rig, tanks and basins), a hand-driven 50 Hz clock, and helpers to place particles by hand
// in a switched-off solver.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/object.h"
#include "engine_test.h"
#include "liquids/EmitFromTemplate.h"
#include "liquids/FluidInteraction.h"

namespace liquids_test {

constexpr float kStep = 0.02f;  // one physics step per frame

class LiquidsTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A placeholder from "Templates/Placeholder <kind>" at `at`, with a capacity (0..9 as stored).
    EmitFromTemplate* Place(const std::string& kind, engine::Vec2 at, int capacity = 3);
    // Objects from a template at a position.
    engine::GameObject* Spawn(const std::string& templ, engine::Vec2 at);
    // The liquid rig; `prepare` may change the hub's fields before it is created.
    FluidInteraction* Rig(const std::function<void(FluidInteraction&)>& prepare = nullptr);

    // Frames of one physics step each.
    void Frames(int n) { Steps(n, kStep); }

    // Hand-placed particles: switches the solver off, sets the hub's step counter back to 0 and parks
    // every particle of every emitter far apart (pure codes), so a test places only the ones it needs.
    void HandPlaced(FluidInteraction& hub);
    // Puts slot `slot` of an emitter at `at` with kind code `code` (all four user data components).
    static void Put(engine::FluidEmitter* e, int slot, engine::Vec2 at, float code);
    static float Code(engine::FluidEmitter* e, int slot);
    static float Life(engine::FluidEmitter* e, int slot) { return e->life[static_cast<size_t>(slot)]; }

    // Screenshots of a fixture: the renderer runs headless and draws every frame from now on.
    void StartDrawing(engine::Vec2 cameraAt, float orthographicSize);
    bool Screenshot(const std::string& file);

    // Number of captured log lines containing `fragment`.
    static int Count(const std::string& fragment);

    // Hits recorded instead of dealt: objects named "Creature..." have health, every hit lands.
    struct Hit {
        std::string target;
        float points;
        int type;
        double at;  // scaled time
    };
    std::vector<Hit> hits;
    void RecordHits();

private:
    bool drawing_ = false;
};

}  // namespace liquids_test
