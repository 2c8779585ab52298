#pragma once
// A flask kind of the settings asset: the liquid it holds, how many bottles of it a flask level
// prepares, and the templates they are made from. Flask::all holds the configured records once per
// run; each record keeps a stored count and refill time under two preference keys named after its
// kind ("Lava_flaskCount", "Lava_timeRamainToNewFlask" and so on).
#include <string>
#include <vector>

#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "liquids/EmitFromTemplate.h"

struct Flask {
    enum class EFlaskType { Lava = 0, Water = 1, Acid = 2, Gas = 3 };

    // --- fields, in declaration order ---
    std::string nameDescrpt;  // name of the flying bottle
    EFlaskType flaskType = EFlaskType::Lava;
    int flaskCount = 0;
    int maxFlaskCount = 0;  // emitters or gas clouds prepared per flask level
    float timeRemainToNewFlask = 0;
    engine::TemplateRef liquidTemplate;  // a liquid placeholder (lava, water, acid)
    engine::TemplateRef gazTemplate;     // the gas cloud
    EmitFromTemplate::Capacity capacity = EmitFromTemplate::Capacity::Em140;

    // The configured records, copied once per run.
    static inline std::vector<Flask> all;
    static inline bool isInited = false;

    // Copies GlobalConfigs' flasks into `all`, the first time only.
    static void Init();
    // Writes (save) or reads back the stored count and refill time under this kind's keys; an absent
    // key reads as 0.
    void SaveLoad(bool save);

    // "Lava", "Water", "Acid", "Gas": the prefix of the preference keys.
    static std::string TypeName(EFlaskType type);

    void Serialize(engine::Archive& ar);
};
