#pragma once
// Starts the levels of the point the knight stands at and keeps the story-line counter. The record
// of the location last entered outlives scene changes, so a level's end can go on to the
// location's next level.
#include <cstdint>
#include <vector>

#include "core/flow/LevelData.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

class MinimapPoint;

class MapLocationsController : public engine::Component {
public:
    struct CurrentLocationData {
        std::vector<engine::AssetRef<LevelData>> scriptables;
        std::vector<int32_t> buildIndexes;
        engine::AssetRef<LevelData> currentData;
        int32_t curSceneIndex = 0;
    };

    static inline engine::Ref<MapLocationsController> get;
    std::vector<engine::Ref<MinimapPoint>> allStoryLinePoints;
    static CurrentLocationData& currentLocationData();

    static int32_t currentStoryProgress();
    static void setCurrentStoryProgress(int32_t v);

    void PlayCurrentLocation();
    static LevelData* GetLasstUncompliteLevel(const std::vector<engine::AssetRef<LevelData>>& levels);
    void OnPointComplited(MinimapPoint* point);
    void StoryLinePointComplited(MinimapPoint* point);
    void RefreshMap() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
};
