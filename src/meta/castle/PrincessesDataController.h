#pragma once
// The castle princesses' data on the core rig, prepared once in Core's creation step.
//
// This is the start-up step only; the princess reward records and their saved data come with the
// full castle later.
#include "core/rig/CoreSingleton.h"

class PrincessesDataController : public CoreSingleton<PrincessesDataController> {
public:
    // Prepares the princess reward records, loads the princesses' saved data and marks itself
    // initialised.
    void Init();
    // Adds a castle creature from the developer console (not built yet: logs so).
    void DebugPrincessInit();
};
