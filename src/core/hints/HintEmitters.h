#pragma once
// The liquids of a level, recorded at the start of every step of play: for each emitter of lava,
// water, acid and oil the positions of its particle slots, and per liquid a dissolution record that
// gains a mark each time an emitter of that liquid starts to dissolve. From the latest records the
// dissolved emitters can be revived and every recorded particle put back at rest with its liquid's
// pure code.
#include <functional>
#include <vector>

#include "core/hints/IStepIndex.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class FluidEmitter;
}
class FluidInteraction;

class HintEmitters : public engine::Component, public IStepIndex {
public:
    using EmitterList = std::vector<engine::Ref<engine::FluidEmitter>>;
    // Per step, per emitter in list order, the position of each of its slots.
    using PositionRecords = std::vector<std::vector<std::vector<engine::Vec3>>>;

    // --- fields, in declaration order ---
    std::vector<std::vector<bool>> acidDissolution, waterDissolution, lavaDissolution;
    engine::Ref<FluidInteraction> fluidInteract;
    PositionRecords lavaPos, waterPos, acidPos, oilPos, gasPos;
    // Invoked with each emitter whose particles were put back.
    static inline std::function<void(engine::FluidEmitter*)> OnRestoreEmitter = [](engine::FluidEmitter*) {};

    void AddStepIndex() override;
    // Revives the emitters of acid, water and lava that started to dissolve in the latest step.
    void ChangeEmittersOn();
    // Switches the scene's fluid solver and the liquid hub's reaction tests on or off.
    void FreezeEmitters(bool isEnabled);
    // Puts the particles of `emitter` (one liquid's emitters) back at the latest record's positions,
    // one particle per frame, and then drops that record.
    engine::Sequence LoadPosEmitters(EmitterList emitter);

    void SavePosEmitters(const EmitterList& emitters, PositionRecords& positions);
    void AddTrueWhenEmitterDissolution(engine::FluidEmitter* emitter);
    void AddIndexOrderToEmittersBoolList();
    void LifeEmittersOn(const EmitterList& emitters, const std::vector<std::vector<engine::ParticleInActor>>& particles,
                        const PositionRecords& positions);
    engine::Vec3 ReturnMidPositions(const EmitterList& emitters, const PositionRecords& positions, int indexEmitter);
    void SwitchUserData(engine::FluidEmitter* emitter, int indiciesIndex);

    void Awake() override;
    void OnDestroy() override;
};
