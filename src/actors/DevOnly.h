#pragma once
// Keeps its object only in a developer run (--dev): elsewhere the object is switched off at its
// creation (a developer's strike button, a debug read-out).
#include "engine/kernel/object.h"

class DevOnly : public engine::Component {
public:
    void Awake() override;
};
