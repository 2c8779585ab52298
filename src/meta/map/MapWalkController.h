#pragma once
// The knight's walker on the world map: it walks a navigation-mesh path to a chosen point at 3
// minutes of play time per unit of length, or runs it 100 times faster for energy. The walk is
// stored (destination, start, progress, speed) and resumed when the map opens again.
#include <memory>

#include "core/rig/Singleton.h"
#include "engine/kernel/event.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "meta/map/PathCalculationData.h"

class MinimapPoint;

class MapWalkController : public Singleton<MapWalkController> {
public:
    engine::Ref<engine::LineRenderer> pathRenderer;
    engine::Ref<engine::GameObject> target;
    float pathTolerance = 0.3f;  // not read
    double currentProgress = 0;
    float curPathLength = 0;  // not read
    std::shared_ptr<PathCalculationData> currentPathData;
    engine::Vec2 particleOffset{0, 0};  // not read
    engine::Ref<MinimapPoint> currentReachedPoint;
    engine::Ref<engine::TextMesh> headsUpMoveTimer;
    engine::Ref<engine::GameObject> pointKnot;
    float pathVisualPointsFreq = 5;
    bool isPointVisible = false;
    float debug_multiply = 1;
    double distProgress = 0;
    float totalCornerPathed = 0;
    std::shared_ptr<PathCalculationData> resultData;

    // The speed multiplier, stored as "KnightPathMultiply".
    int32_t currentPathMultiply() const;
    void setCurrentPathMultiply(int32_t m);

    void SetDestenation(MinimapPoint* point);
    // False when there is no path there: nothing changes then (logged).
    bool SetDestenation(engine::Vec3 destination);
    void WalkToCurSelectedPoint();
    void RunToCurSelectedPoint();
    void RunToCurPath();
    bool IsInPath() const;
    MinimapPoint* GetCurrentReachedPoint() const;
    std::shared_ptr<PathCalculationData> GeneratePath(engine::Vec3 destination);
    void OnPointReached(MinimapPoint* point);
    void ClearCurrentPath();
    void LocateAlongPath(const PathCalculationData* path);
    void CalculateCurrentReachedPoint();

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PathCalculationData> BuildPathData(const engine::NavMeshPath& path);
    void PlaceDots(PathCalculationData& data);
    void OnGameStart();
    engine::Event<>::Token gameStart_ = 0;
    bool subscribed_ = false;
};
