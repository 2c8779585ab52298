#include "liquids/WaterKillKnight.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/world.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(WaterKillKnight)
LF_REGISTER_COMPONENT(GazKillKnight)

void FluidSolverMarker::Serialize(engine::Archive& ar) { ar("solver", solver); }

void FluidSolverMarker::OnEnable() {
    // A creature template cannot name a level's solver: a marker without one takes the level's.
    // A level without liquids has none, and there is nothing to listen to.
    if (!solver) solver = engine::World::FindObjectOfType<engine::FluidSolver>(true);
    engine::FluidSolver* s = solver.get();
    if (!s) return;
    token_ = s->onCollision.Add(std::function<void(engine::FluidSolver*, const std::vector<engine::FluidContact>&)>(
        [](engine::FluidSolver*, const std::vector<engine::FluidContact>&) {}));
    joined_ = s;
}

void FluidSolverMarker::OnDisable() {
    if (engine::FluidSolver* s = joined_.get()) s->onCollision.Remove(token_);
    joined_.reset();
    token_ = 0;
}
