#pragma once
// The live list of castle creature records on the core rig, and the ways a creature is gained: a
// won level whose princess is saved (once per level scene), the frog tutorial, and the debug key I
// (only with --dev). Each creature kind has at most one record.
#include <memory>
#include <vector>

#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "core/rig/CoreSingleton.h"
#include "core/rig/ICoreSingleton.h"
#include "engine/kernel/asset.h"
#include "meta/castle/PrincessData.h"
#include "meta/castle/PrincessesData.h"

class PrincessesDataController : public CoreSingleton<PrincessesDataController>, public ICoreSingleton {
public:
    engine::AssetRef<PrincessesData> princessesData;
    std::vector<std::shared_ptr<PrincessData>> princesses;

    // The live list of the service (an empty list of its own when there is no service).
    static std::vector<std::shared_ptr<PrincessData>>& m_princesses();

    // Builds income records for a pre-filled list, loads the stored records (with the offline
    // catch-up) and marks itself initialised.
    void Init() override;
    bool IsInInitialize() override { return isInInitialize; }
    bool IsInitialized() override { return isInitialized; }
    float MaxTimeForInit() override { return 0.5f; }

    static void UnlockPrincess(PrincessData::EPrincessSkin skin);
    static void UnlockSofia(PrincessData::EPrincessSkin skin);
    static void UnlockFrog();
    static void SaveData() { PrincessesData::SaveData(); }
    static void LoadData() { PrincessesData::LoadData(); }
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    // Unlocks the next creature by the number of castle creatures: frog, then Olivia, then Sofia.
    void DebugPrincessInit();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static bool HasType(PrincessData::EPrincessType type);
    static void Unlock(PrincessData::EPrincessType type, PrincessData::EPrincessSkin skin, const char* baseName);
    bool subscribed_ = false;
};
