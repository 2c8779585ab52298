#pragma once
// A field of a data file kept as the JSON it holds, for records whose own type is read elsewhere
// (the flask kinds of the settings asset): nothing is lost, and the reader
// of that record takes it from here.
#include <nlohmann/json.hpp>

#include "engine/kernel/archive.h"

struct DataRecord {
    nlohmann::json data;
    void Serialize(engine::Archive& ar) {
        if (ar.reading()) data = ar.data();
        else ar.data() = data;
    }
};
