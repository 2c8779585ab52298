#pragma once
// The placeholder of one body of liquid in a level: a small preview that names a kind (its layer),
// a capacity and an emitter template. When the level's liquid hub is created it calls Ini on every
// placeholder, which makes the real fluid emitter: the copy of the template, given the particle
// blueprint of its kind and capacity, placed where the placeholder stands, hung under the level's
// solver and given its companion (EmittersInteraction and kin) with the kind's numbers. The
// placeholder removes itself 0.1 s later.
#include <optional>
#include <string>
#include <vector>

#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

namespace engine {
class FluidEmitter;
class MeshRenderer;
class ParticleAdvector;
class TextMesh;
}  // namespace engine
class EmittersInteraction;

class EmitFromTemplate : public engine::Component {
public:
    // Blueprint size: 60 + 20 x value particles.
    enum class Capacity { Em60 = 0, Em80 = 1, Em100 = 2, Em120 = 3, Em140 = 4, Em160 = 5, Em180 = 6, Em200 = 7, Em220 = 8, Em240 = 9 };

    // --- fields, in declaration order ---
    engine::Color SpheresColor{1, 1, 1, 1};  // the preview's colour in the editor; nothing reads it in play
    // Before set-up the emitter template to copy; after Ini, `emitterObject` is the copy.
    engine::TemplateRef EmitterTemplate;
    engine::Ref<engine::GameObject> emitterObject;
    engine::Ref<engine::MeshRenderer> mr;         // the preview; found on the placeholder when empty
    engine::Ref<engine::ParticleAdvector> FPA;    // the advector under the created emitter
    engine::TemplateRef FluidSolv;                // the solver template (the hub copies the first one)
    bool singleUse = true;
    bool isUsed = false;
    Capacity capacity = Capacity::Em120;
    bool isFlask = false;
    engine::PersistentEvent<> onInteract;
    engine::Ref<engine::TextMesh> Tm;             // editor label, emptied when the placeholder is created
    engine::Ref<EmittersInteraction> interactEventTemp;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

    // Creates the emitter (see above); null when the placeholder's data does not allow one (logged).
    virtual engine::FluidEmitter* Ini();
    // Adds and fills the companion component on the created emitter.
    virtual void AddEvents();

    // The fluid emitter on the created emitter object; null before Ini.
    engine::FluidEmitter* Emmiter() const;
    // "Fluid Blueprints/<Kind> <N>", N = 60 + 20 x capacity; none for a capacity outside 0..9.
    std::optional<std::string> PathToBlueprint() const;
    // The path for a particle count, by the placeholder's layer (any other layer: the lava word).
    std::string ReturnPath(int capacity) const;
    engine::Vec2 GetPositions() const;

protected:
    // Adds a companion of type C to the created emitter, with the fields every companion takes from
    // its placeholder (the flask mark only with `withFlask`); null before Ini made the emitter.
    template <class C>
    C* AddCompanion(bool withFlask) {
        engine::GameObject* g = emitterObject.get();
        if (!g) return nullptr;
        C* companion = g->AddComponent<C>();
        FillCommon(*companion, withFlask);
        return companion;
    }
    void FillCommon(EmittersInteraction& companion, bool withFlask) const;
};

class EmitFromTemplateLava : public EmitFromTemplate {};

class EmitFromTemplateWaterOrAcid : public EmitFromTemplate {
public:
    int maxRocksCount = 15;
    int maxVaporCount = 30;
    void Serialize(engine::Archive& ar) override;
    void AddEvents() override;
};

class EmitFromTemplateWater : public EmitFromTemplateWaterOrAcid {};

class EmitFromTemplateAcid : public EmitFromTemplateWaterOrAcid {
public:
    engine::TemplateRef Gaz;  // the gas cloud of acid meeting water
    void Serialize(engine::Archive& ar) override;
    void AddEvents() override;
};

class EmitFromTemplateOil : public EmitFromTemplate {
public:
    int maxFireCount = 30;
    float timeToLifeOff = 5;  // seconds of burning
    engine::TemplateRef fire;
    void Serialize(engine::Archive& ar) override;
    void AddEvents() override;
};

class EmitFromTemplateGas : public EmitFromTemplate {
public:
    enum class GasCapacity { gas80 = 0, gas120 = 1, gas160 = 2, gas240 = 3, gas320 = 4, gas480 = 5, gas640 = 6 };
    GasCapacity capacityGas = GasCapacity::gas120;
    std::vector<engine::TemplateRef> EmittersList;  // one emitter template per gas capacity

    void Serialize(engine::Archive& ar) override;
    engine::FluidEmitter* Ini() override;
    // Takes the emitter template of `capacityGas` from the list (outside 0..6: unchanged).
    void CapacityGas();
};
