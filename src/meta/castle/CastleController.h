#pragma once
// The castle scene's controller of its creatures, as far as the castle economy and the levels reach
// it: the creatures spawned in this scene in record order, the coin bubbles, the coin flight of the
// castle panels and whether the daily chest takes taps. The rescue of the rats round's princess
// ends her castle event.
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/kernel/object.h"

class Princess;
namespace engine {
class RectTransform;
}

class CastleController : public Singleton<CastleController> {
public:
    // The creatures spawned in this scene, in the order of the creature records.
    std::vector<engine::Ref<Princess>> allActivePrincesses;
    // False while the castle's reward interface is hidden; the daily chest ignores taps then.
    bool dailyChestButtonInteractable = true;

    // Gives every spawned creature without a coin bubble a new one.
    void InitPrincessesUIHolder();
    // The coin flight from a point of the interface to the coin counter; shows coins only, the
    // caller credits them. `deleteParent` (if any) is destroyed at its end.
    void ClonProcess(engine::RectTransform* start, engine::GameObject* deleteParent);

    // Logs "Sofi saved, event done" and stores "sofiaEventActive" as 0.
    static void SofiaEventDone();
    // Starts or ends the Sofia rats event (not built yet: logs so).
    static void SetSofiaRatsEventActive(bool active);

    void Serialize(engine::Archive& ar) override;
};
