#pragma once
// The castle panel of the map: the levels of a location as small castles with their difficulty,
// goal and completion, the loot they give, and walk, run or enter.
#include <vector>

#include "meta/map/MapLocationsController.h"
#include "meta/map/UI_CastleMap.h"
#include "meta/map/UI_MapBasePanel.h"

class MinimapPoint;

class UI_CastlePanel : public UI_MapBasePanel {
public:
    static inline engine::Ref<UI_CastlePanel> get;
    static inline bool firstEnter = true;  // not read
    std::vector<engine::Ref<UI_CastleMap>> castles;
    engine::Ref<UI_CastleMap> currentCastle;
    engine::Ref<UI_CastleMap> map;
    bool rewardWatched = false;  // not read
    bool dontHide = false;
    engine::Ref<engine::GameObject> lootParent;
    engine::Ref<engine::GameObject> coinLootTemplate, crownLootTemplate, waterBottleLootTemplate;
    std::vector<engine::Ref<engine::GameObject>> lootIcons;

    void DrawCastles(MinimapPoint* point);
    void DrawCastles(const MapLocationsController::CurrentLocationData& location);
    void StartCurrentCaslteLevel();
    void StartNextLoopLevel();
    bool IsNextLoopLevelAwailable() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    void Draw(const std::vector<engine::AssetRef<LevelData>>& levels, bool grey);
};
