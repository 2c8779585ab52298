/*
 * Fills the stock of parked liquids and gas clouds from the flask records. Init first forgets
 * clouds that are gone, then makes maxFlaskCount copies per record at the kind's parking point.
 * Gas copies are entered in gazDict with their effects, while liquid copies are only marked and
 * given their capacity.
 */
#include "mechanics/InitFlaskEmmitter.h"

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(InitFlaskEmmitter)

namespace {
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] { InitFlaskEmmitter::gazDict.clear(); });
}  // namespace

engine::Vec3 InitFlaskEmmitter::ParkingPoint(Flask::EFlaskType type) {
    switch (type) {
    case Flask::EFlaskType::Lava: return {-100, -100, 0};
    case Flask::EFlaskType::Acid: return {-125, -125, 0};
    case Flask::EFlaskType::Water:
    case Flask::EFlaskType::Gas: break;
    }
    // Water and gas share this point.
    return {-150, -150, 0};
}

void InitFlaskEmmitter::DropGoneClouds() {
    std::erase_if(gazDict, [](const GasEntry& e) { return !e.first; });
}

void InitFlaskEmmitter::Init(const std::vector<Flask>& flasks) {
    DropGoneClouds();
    for (const Flask& f : flasks) {
        const engine::Vec3 at = ParkingPoint(f.flaskType);
        const std::string kind = Flask::TypeName(f.flaskType);
        // A lava record with a count of 3 leaves three placeholders at (-100, -100); a count of 0
        // makes none.
        for (int i = 0; i < f.maxFlaskCount; ++i) {
            if (f.flaskType == Flask::EFlaskType::Gas) {
                engine::GameObject* cloud = f.gazTemplate.empty() ? nullptr : engine::Instantiate(f.gazTemplate, at);
                if (!cloud) {
                    engine::Log::Error("InitFlaskEmmitter: flask \"" + f.nameDescrpt + "\" (" + kind +
                                       ") has no gas cloud template that makes an object");
                    // This leaves only the copies of this flask; the next record is still
                    // prepared.
                    break;
                }
                std::vector<engine::Ref<engine::ParticleSystem>> effects;
                for (engine::ParticleSystem* ps : cloud->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                    // Effects that already play are stopped, and the playing and the idle alike
                    // are listed for the release.
                    if (ps->isPlaying()) ps->Stop(true);
                    effects.emplace_back(ps);
                }
                gazDict.emplace_back(engine::Ref<engine::GameObject>(cloud), std::move(effects));
                continue;
            }
            engine::GameObject* copy = f.liquidTemplate.empty() ? nullptr : engine::Instantiate(f.liquidTemplate, at);
            EmitFromTemplate* placeholder = copy ? copy->GetComponent<EmitFromTemplate>() : nullptr;
            if (!placeholder) {
                engine::Log::Error("InitFlaskEmmitter: flask \"" + f.nameDescrpt + "\" (" + kind +
                                   ") has no liquid placeholder template");
                // A copy without the placeholder component is removed, so it does not stay behind
                // at the parking point.
                if (copy) engine::Object::Destroy(copy);
                break;
            }
            placeholder->isFlask = true;
            placeholder->capacity = f.capacity;
        }
    }
}
