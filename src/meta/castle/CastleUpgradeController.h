#pragma once
// The castle's floor upgrades: the floor list prepared once at start-up and the per-frame step of the
// upgrade timers that Core runs after start-up.
//
// This holds the floor list and the per-frame entry point only; the upgrade timers, their costs and
// the castle's floor screens come with the full castle later.
#include <vector>

#include "core/rig/Singleton.h"

class CastleUpgradeController : public Singleton<CastleUpgradeController> {
public:
    struct FloorRecord {
        int floorIndex = 0;
    };

    // Appends the four floor records, floor indices 0 to 3, to the floor list.
    static void Init();
    // The per-frame step of the upgrade timers.
    static void UpdateLogic(float deltaTime);

    static const std::vector<FloorRecord>& Floors();
};
