/*
 * Ini turns a placeholder into a working fluid emitter and then schedules the placeholder's
 * removal, whether or not it succeeded. The layer and capacity choose the blueprint, the template
 * supplies the object, and FluidInteraction::instance supplies the solver. Once the copy is
 * active, the virtual AddEvents attaches the companion that suits the kind of liquid. The gas
 * variant differs earlier: it picks its template from a list before the shared Ini runs.
 */
#include "liquids/EmitFromTemplate.h"

#include "engine/fluid/fluid_assets.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/fluid/particle_advector.h"
#include "engine/fx/mesh_renderer.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/EmittersInteraction.h"
#include "liquids/FluidInteraction.h"
#include "liquids/LiquidKinds.h"

LF_REGISTER_COMPONENT(EmitFromTemplate)
LF_REGISTER_COMPONENT(EmitFromTemplateLava)
LF_REGISTER_COMPONENT(EmitFromTemplateWaterOrAcid)
LF_REGISTER_COMPONENT(EmitFromTemplateWater)
LF_REGISTER_COMPONENT(EmitFromTemplateAcid)
LF_REGISTER_COMPONENT(EmitFromTemplateOil)
LF_REGISTER_COMPONENT(EmitFromTemplateGas)

using engine::Log;

void EmitFromTemplate::Serialize(engine::Archive& ar) {
    ar("SpheresColor", SpheresColor);
    ar("EmitterTemplate", EmitterTemplate);
    ar("mr", mr);
    ar("FPA", FPA);
    ar("FluidSolv", FluidSolv);
    ar("singleUse", singleUse);
    ar("isUsed", isUsed);
    ar("capacity", capacity);
    ar("isFlask", isFlask);
    ar("onInteract", onInteract);
    ar("Tm", Tm);
    ar("interactEventTemp", interactEventTemp);
}

void EmitFromTemplateWaterOrAcid::Serialize(engine::Archive& ar) {
    EmitFromTemplate::Serialize(ar);
    ar("maxRocksCount", maxRocksCount);
    ar("maxVaporCount", maxVaporCount);
}

void EmitFromTemplateAcid::Serialize(engine::Archive& ar) {
    EmitFromTemplateWaterOrAcid::Serialize(ar);
    ar("Gaz", Gaz);
}

void EmitFromTemplateOil::Serialize(engine::Archive& ar) {
    EmitFromTemplate::Serialize(ar);
    ar("maxFireCount", maxFireCount);
    ar("timeToLifeOff", timeToLifeOff);
    ar("fire", fire);
}

void EmitFromTemplateGas::Serialize(engine::Archive& ar) {
    EmitFromTemplate::Serialize(ar);
    ar("capacityGas", capacityGas);
    ar("EmittersList", EmittersList);
}

void EmitFromTemplate::Awake() {
    if (engine::TextMesh* label = Tm.get()) label->text.clear();
}

// The component is looked up on each call through emitterObject, so Ini has to set that reference
// before this or AddCompanion can find anything.
engine::FluidEmitter* EmitFromTemplate::Emmiter() const {
    engine::GameObject* g = emitterObject.get();
    return g ? g->GetComponent<engine::FluidEmitter>() : nullptr;
}

std::optional<std::string> EmitFromTemplate::PathToBlueprint() const {
    // The enum is read from stored data and may hold a value it does not name, hence the range
    // check. Em120 is 3, and 3 * 20 + 60 gives 120.
    const int value = static_cast<int>(capacity);
    if (value < 0 || value > 9) return std::nullopt;
    return ReturnPath(value * 20 + 60);
}

// Each word ends in a space, so the number is appended directly: an oil placeholder with a count
// of 120 gives "Fluid Blueprints/Oil 120".
std::string EmitFromTemplate::ReturnPath(int count) const {
    const char* word = "Lava ";
    switch (gameObject()->layer()) {
    case LiquidLayer::Water_01: word = "Water "; break;
    case LiquidLayer::Acid: word = "Acid "; break;
    case LiquidLayer::Oil: word = "Oil "; break;
    default: break;
    }
    return std::string("Fluid Blueprints/") + word + std::to_string(count);
}

engine::Vec2 EmitFromTemplate::GetPositions() const { return transform().position().xy(); }

engine::FluidEmitter* EmitFromTemplate::Ini() {
    // The preview goes first: whatever follows, the placeholder is not seen in play.
    engine::MeshRenderer* preview = mr.get();
    // A preview assigned in the data wins; the component on this object is only the fallback, and
    // having neither is accepted.
    if (!preview) {
        preview = GetComponent<engine::MeshRenderer>();
        mr = preview;
    }
    if (preview) preview->SetEnabled(false);
    // Shared exit for every failure: it logs the reason, schedules the placeholder's removal and
    // returns null, so callers can write "return skip(...)".
    auto skip = [this](const std::string& why) -> engine::FluidEmitter* {
        Log::Error("EmitFromTemplate " + name() + ": " + why + "; no liquid made here");
        engine::Object::Destroy(gameObject(), 0.1f);
        return nullptr;
    };

    engine::FluidBlueprint* blueprint = nullptr;
    // Gas looks up no blueprint. The pointer then stays null, SetBlueprint is not called below,
    // and the emitter keeps whatever its template came with.
    if (gameObject()->layer() != LiquidLayer::Gas) {
        std::optional<std::string> path = PathToBlueprint();
        if (!path) return skip("capacity " + std::to_string(static_cast<int>(capacity)) + " is outside 0..9");
        blueprint = engine::Resources::Load<engine::FluidBlueprint>(*path);
        if (!blueprint) return skip("no blueprint \"" + *path + "\"");
    }
    if (EmitterTemplate.empty()) return skip("no emitter template");

    // The copy starts inactive, so that it carries the blueprint before anything binds it.
    const engine::Vec3 position = transform().position();
    engine::GameObject* copy = engine::Instantiate(EmitterTemplate, position, transform().rotation(), nullptr, false);
    if (!copy) return skip("emitter template \"" + EmitterTemplate.path + "\" did not load");
    engine::FluidEmitter* emitter = copy->GetComponent<engine::FluidEmitter>();
    if (!emitter) {
        // emitterObject does not refer to the copy yet, so the copy must be destroyed here or it
        // would stay behind, inactive.
        engine::Object::Destroy(copy);
        return skip("emitter template \"" + EmitterTemplate.path + "\" has no fluid emitter");
    }
    if (blueprint) emitter->SetBlueprint(blueprint);
    // Must come before AddEvents and Emmiter, which both reach the new emitter through this
    // reference.
    emitterObject = copy;
    copy->SetActive(true);

    // May be null when no FluidInteraction is registered; the advector then gets a null solver and
    // the copy is left without a parent.
    engine::FluidSolver* solver = FluidInteraction::instance.get();
    FPA = copy->GetComponentInChildren<engine::ParticleAdvector>(true);
    if (engine::ParticleAdvector* advector = FPA.get()) {
        advector->solver = solver;
        // The off and on switch comes after the solver is assigned, so the advector goes through
        // enabling again with the new solver in place.
        advector->SetEnabled(false);
        advector->SetEnabled(true);
    }
    // Only x and y come from the placeholder; its depth is dropped to 0.
    copy->transform().SetPosition({position.x, position.y, 0});
    if (solver) copy->transform().SetParent(&solver->transform(), true);
    AddEvents();
    engine::Object::Destroy(gameObject(), 0.1f);
    return Emmiter();
}

// A placeholder already marked isUsed passes that on, so with singleUse set the companion never
// runs its actions. Without withFlask the companion keeps its default isFlask of false.
void EmitFromTemplate::FillCommon(EmittersInteraction& companion, bool withFlask) const {
    companion.isUsed = isUsed;
    CopyDesignerActions(onInteract, companion.onInteract);
    companion.singleUse = singleUse;
    if (withFlask) companion.isFlask = isFlask;
}

void EmitFromTemplate::AddEvents() {
    if (EmittersInteraction* companion = AddCompanion<EmittersInteraction>(true)) interactEventTemp = companion;
}

void EmitFromTemplateWaterOrAcid::AddEvents() {
    // The counts are written after the component has been added; the companion's Awake does not
    // read them, so this order is fine.
    if (auto* companion = AddCompanion<EmittersInteractionWater>(true)) {
        companion->MaxRocksCount = maxRocksCount;
        companion->MaxVaporCount = maxVaporCount;
        interactEventTemp = companion;
    }
}

void EmitFromTemplateAcid::AddEvents() {
    // The counts are repeated here because calling the parent's AddEvents would also attach a
    // water companion to the same emitter.
    if (auto* companion = AddCompanion<EmittersInteractionAcid>(true)) {
        companion->MaxRocksCount = maxRocksCount;
        companion->MaxVaporCount = maxVaporCount;
        companion->Gaz = Gaz;
    }
}

void EmitFromTemplateOil::AddEvents() {
    // An oil emitter is never a flask's liquid.
    if (auto* companion = AddCompanion<EmittersInteractionOil>(false)) {
        companion->MaxFireCount = maxFireCount;
        companion->OilTimeToLifeOff = timeToLifeOff;
        companion->Fire = fire;
    }
}

// Both early returns leave EmitterTemplate as it was, and Ini carries on with it. Only a list that
// is too short is logged: gas240 has index 3, so it needs at least four entries.
void EmitFromTemplateGas::CapacityGas() {
    const int index = static_cast<int>(capacityGas);
    if (index < 0 || index > 6) return;
    if (index >= static_cast<int>(EmittersList.size())) {
        Log::Error("EmitFromTemplateGas " + name() + ": no emitter template for gas capacity " + std::to_string(index));
        return;
    }
    EmitterTemplate = EmittersList[static_cast<size_t>(index)];
}

engine::FluidEmitter* EmitFromTemplateGas::Ini() {
    // Has to run first, since the shared Ini copies whatever EmitterTemplate holds at that moment.
    CapacityGas();
    return EmitFromTemplate::Ini();
}
