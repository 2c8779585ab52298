/*
 * Copies the configured flask records into a shared list once per run and keeps their count and
 * refill time in preferences.
 */
#include "mechanics/Flask.h"

#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/run_state.h"
#include "engine/prefs.h"

namespace {
// The constant exists to register the reset callback at program start. The list and flag must be
// reset together: clearing the flag alone would append duplicates, clearing the list alone would
// leave it empty.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    Flask::all.clear();
    Flask::isInited = false;
});
}  // namespace

void Flask::Init() {
    if (isInited) return;
    if (GlobalConfigs* configs = GlobalConfigs::Get())
        for (const Flask& f : configs->flasks) all.push_back(f);
    // This is set even when there are no configs, so GlobalConfigs has to exist before the first
    // call.
    isInited = true;
}

std::string Flask::TypeName(EFlaskType type) {
    switch (type) {
    case EFlaskType::Lava: return "Lava";
    case EFlaskType::Water: return "Water";
    case EFlaskType::Acid: return "Acid";
    case EFlaskType::Gas: return "Gas";
    }
    // A number outside the enum becomes its own digits, so 7 would give the key "7_flaskCount".
    return std::to_string(static_cast<int>(type));
}

void Flask::SaveLoad(bool save) {
    const std::string prefix = TypeName(flaskType);
    if (save) {
        // The key's spelling must match the one read below, and changing it would orphan values
        // already stored.
        engine::Prefs::SetFloat(prefix + "_timeRamainToNewFlask", timeRemainToNewFlask);
        engine::Prefs::SetInt(prefix + "_flaskCount", flaskCount);
    } else {
        timeRemainToNewFlask = engine::Prefs::GetFloat(prefix + "_timeRamainToNewFlask", 0.0f);
        flaskCount = engine::Prefs::GetInt(prefix + "_flaskCount", 0);
    }
}

void Flask::Serialize(engine::Archive& ar) {
    ar("nameDescrpt", nameDescrpt);
    ar("flaskType", flaskType);
    ar("flaskCount", flaskCount);
    ar("maxFlaskCount", maxFlaskCount);
    ar("timeRemainToNewFlask", timeRemainToNewFlask);
    ar("liquidTemplate", liquidTemplate);
    ar("gazTemplate", gazTemplate);
    ar("capacity", capacity);
}
