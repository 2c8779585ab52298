#pragma once
// Markers of the colliders the liquids drown: the knight's drowning collider (WaterKillKnight) and
// the gas marker of creature templates (GazKillKnight). Both listen, while enabled, to the contacts of
// the level's fluid solver (the one they name, else the level's own; none in a level without
// liquids). The drowning itself is the liquid hub's. The drowning collider
// announces itself at creation through OnInitColl, so the hub can find it.
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class FluidSolverMarker : public engine::Component {
public:
    engine::Ref<engine::FluidSolver> solver;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t token_ = 0;
    engine::Ref<engine::FluidSolver> joined_;
};

class WaterKillKnight : public FluidSolverMarker {
public:
    static inline engine::Event<> OnInitColl;
    void Awake() override { OnInitColl.Invoke(); }
};

class GazKillKnight : public FluidSolverMarker {};
