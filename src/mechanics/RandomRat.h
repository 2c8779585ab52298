#pragma once
// One rat kind of a rats round: its template and its spawn chance, a cumulative threshold (the round
// sorts its kinds by chance and takes the first whose chance exceeds a uniform draw).
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"

struct RandomRat {
    engine::TemplateRef rat;  // a SlisableRat template
    float spawnChance = 0.1f;

    void Serialize(engine::Archive& ar) {
        ar("rat", rat);
        ar("spawnChance", spawnChance);
    }
};
