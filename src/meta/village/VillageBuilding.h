#pragma once
// A village building upgraded step by step with resources. Each completed step brings citizens; a
// step may need a minimum village level. Progress and step are stored under the building's name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/event_system.h"
#include "meta/castle/SkinByProgress.h"
#include "meta/village/PlayerData.h"

struct BuildingStateInfo {
    struct ResourceRequired {
        village::EResourceType itemType = village::EResourceType::Wood;
        int32_t count = 0;
        void Serialize(engine::Archive& ar) {
            ar("itemType", itemType);
            ar("count", count);
        }
    };
    int32_t onCompleteCitizens = 0;
    float citizenPerHour = 0;
    std::vector<ResourceRequired> requiredResources;
    int32_t villageLevelRequired = 1;
    float upgradeTimeMinutes = 15;
    void Serialize(engine::Archive& ar);
};

class VillageBuilding : public engine::Component, public engine::IPointerClickHandler {
public:
    int32_t buildingStateIndex = -1;
    int32_t skinThemeIndex = 0;
    std::vector<SkinByProgress> skins;
    engine::Ref<engine::SpriteRenderer> m_renderer;
    float buildingUpgradeProgress = 0;
    bool isInUpgradeProcess = false;
    std::vector<BuildingStateInfo> buildingStates;
    static std::vector<engine::Ref<VillageBuilding>>& all();
    engine::Rect scrRect{0, 0, 400, 20};

    // The record of the current step (none at step 0) and of the next (none at the last step).
    const BuildingStateInfo* CurrentState() const;
    const BuildingStateInfo* NextState() const;

    bool IsUpgradeAllowed();
    void UpgradeBuilding(bool spendResources);
    void OnBuildingUpgraded();
    void RefreshVisual();
    void UpgradeVillageByState();

    void OnPointerClick(engine::PointerEventData& data) override;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Key(const char* suffix) const { return gameObject()->name() + suffix; }
};
