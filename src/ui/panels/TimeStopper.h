#pragma once
// Holds play still while its object is enabled: with ENABLE_DISABLE it takes a time-stop token when
// enabled and returns it when disabled (time runs again once no token is out).
#include <cstdint>

#include "engine/kernel/object.h"

class TimeStopper : public engine::Component {
public:
    enum class Behaviour { NONE = 0, ENABLE_DISABLE = 1 };

    Behaviour behaviour = Behaviour::NONE;
    int32_t stopId = -1;  // -1: no token held

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};
