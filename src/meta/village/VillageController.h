#pragma once
// The village: its citizens count ("village_citizens"), the level that count reaches and the
// citizens rate of the buildings' current steps. It survives scene loads; a second one removes
// itself.
#include <cstdint>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/widgets/text.h"

class VillageController : public engine::Component {
public:
    float citizensPerHour = 1;
    int32_t startCitizensCount = 17;
    std::vector<int32_t> villageLevelByCitizens{30, 50, 100, 150, 200};
    static inline engine::Ref<VillageController> get;

    static int32_t citizensCount();
    static void setCitizensCount(int32_t count);
    // The index of the first threshold the count is below; past every threshold, the threshold
    // count (one level above the last threshold's).
    int32_t VillageLevel(int32_t citizens) const;
    static int32_t villageLevel();
    void OnVillageLevelRise(int32_t level);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
};

// The village screen: citizens and level texts, the building panel and the way back to the map.
class VillageBuilding;
class UI_Panel;
class VillageUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> citizensDisplayTexts, villageLevelTexts;
    static inline engine::Ref<VillageUI> get;
    engine::Ref<UI_Panel> buildingPanel;
    engine::Ref<engine::Text> buildingTitle, buildingNeeds, buildingState;
    engine::Ref<VillageBuilding> selected;

    void RefreshUI();
    void ReturnToMap();
    // The building panel: the next step's needs, and Upgrade (pays unless the step was begun).
    void OpenBuilding(VillageBuilding* building);
    void RefreshBuildingPanel();
    void UpgradeSelected();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
};
