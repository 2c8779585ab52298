/*
 * Turns the point the knight has reached into a scene load and counts story progress in Prefs.
 * PlayCurrentLocation copies the point's levels, build indexes and current level into the shared
 * record, then asks SceneLoader for the scene at the matching position. The record is filled
 * before the level checks, so it changes even when nothing is loaded.
 */
#include "meta/map/MapLocationsController.h"

#include "core/flow/SceneLoader.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/prefs.h"
#include "meta/map/MapWalkController.h"
#include "meta/map/MinimapPoint.h"
#include "meta/map/UI_MapCanvas.h"

LF_REGISTER_COMPONENT(MapLocationsController)
LF_REGISTER_METHOD(MapLocationsController, PlayCurrentLocation)

namespace {
constexpr int32_t kMainCastleBuildIndex = 4;
void LoadFromMap(int32_t buildIndex) {
    if (SceneLoader* loader = CoreSingleton<SceneLoader>::Get()) loader->LoadLevelFromMap(buildIndex);
}
}  // namespace

MapLocationsController::CurrentLocationData& MapLocationsController::currentLocationData() {
    static CurrentLocationData data;
    return data;
}

int32_t MapLocationsController::currentStoryProgress() { return engine::Prefs::GetInt("StoryLineProgress", 0); }
void MapLocationsController::setCurrentStoryProgress(int32_t v) { engine::Prefs::SetInt("StoryLineProgress", v); }

void MapLocationsController::Serialize(engine::Archive& ar) { ar("allStoryLinePoints", allStoryLinePoints); }

void MapLocationsController::Awake() { get = this; }

void MapLocationsController::Start() {
    if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->RefreshBottomButtons();
}

// Returns the first unfinished level in list order, skipping empty references, and null when none
// is left.
LevelData* MapLocationsController::GetLasstUncompliteLevel(const std::vector<engine::AssetRef<LevelData>>& levels) {
    for (const auto& l : levels)
        if (LevelData* d = l.get(); d && !d->isCompleteByMap()) return d;
    return nullptr;
}

void MapLocationsController::PlayCurrentLocation() {
    MapWalkController* walker = MapWalkController::Get();
    MinimapPoint* point = walker ? walker->GetCurrentReachedPoint() : nullptr;
    if (!point) return;
    CurrentLocationData& loc = currentLocationData();
    loc.scriptables = point->pointLevelsPack;
    loc.buildIndexes = point->levelsBuildIndex;
    loc.currentData = engine::AssetRef<LevelData>(point->lastUncomplitedLevelData());
    loc.curSceneIndex = 0;
    LevelData* level = loc.currentData.get();
    using T = MinimapPoint::EPointType;
    if (point->pointType == T::Castle || point->pointType == T::Dungeon) {
        if (!level) return;
        engine::Log::Info("Play current location: " + level->name());
    }
    // Handled before the level test below, because the main castle loads a fixed scene and needs
    // no unfinished level.
    if (point->pointType == T::MainCastle) {
        LoadFromMap(kMainCastleBuildIndex);
        return;
    }
    if (!level) return;
    for (size_t i = 0; i < loc.scriptables.size(); ++i) {
        // Levels and build indexes are paired by position: with levels A, B, C and indexes 7, 8,
        // 9, current level B loads 8. A level not found in the pack loads nothing.
        if (loc.scriptables[i].path() != loc.currentData.path()) continue;
        if (i >= loc.buildIndexes.size()) {
            engine::Log::Error("MapLocationsController: " + point->gameObject()->name() + " has no build index for " + level->name());
            return;
        }
        loc.curSceneIndex = loc.buildIndexes[i];
        LoadFromMap(loc.curSceneIndex);
        return;
    }
}

// Counts only points in allStoryLinePoints, and once even if listed twice; the test of point keeps
// a null argument from matching an empty reference.
void MapLocationsController::OnPointComplited(MinimapPoint* point) {
    for (auto& p : allStoryLinePoints)
        if (p.get() == point && point) {
            setCurrentStoryProgress(currentStoryProgress() + 1);
            return;
        }
}

// Counts on each call, without looking at the point or the list.
void MapLocationsController::StoryLinePointComplited(MinimapPoint*) { setCurrentStoryProgress(currentStoryProgress() + 1); }
