#pragma once
// One computed map path: its corners and segment lengths, its speed multiplier and progress, and
// the dots drawn along it. Walking takes 3 minutes of play time per unit of length, divided by the
// multiplier (1 walking, 100 running).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/nav/navmesh.h"

class PathCalculationData {
public:
    std::vector<float> edgesLengths;
    engine::NavMeshPath path;
    float pathLength = 0;
    float pathMoveTime = 0;  // not read
    std::vector<engine::Ref<engine::GameObject>> pathKnots;
    int32_t multiply = 1;
    double progress = 0;
    std::vector<engine::Vec3> pathVisualPoints;
    std::vector<float> pathPointProgress;

    PathCalculationData() = default;
    PathCalculationData(const PathCalculationData&) = delete;
    PathCalculationData& operator=(const PathCalculationData&) = delete;
    ~PathCalculationData();

    // The whole walk in minutes (or seconds), progress not counted.
    float GetPathMoveTime(bool secs) const;
    double TimePathed(bool secs) const;
    float GetRemaingSecs() const;  // minutes, despite its name
    int32_t pathEnergyCost() const;
    std::pair<int, int> GetProgressTimeLeft() const;  // minutes, seconds (60 down to 1)
    std::string GetPathMoveTimeFormated() const;
    // The point at progress p along the corners (the first corner at or below 0, the last at or
    // above 1).
    engine::Vec3 GetPathPointByProgress(double p) const;
    // Destroys the dots and empties the list.
    void ClearVisibles();
};
