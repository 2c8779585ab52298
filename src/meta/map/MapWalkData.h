#pragma once
// The stored walk of the world map, in the preferences store.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math.h"

namespace MapWalkData {
constexpr const char* kKnightMapPosition = "knightMapPosition";
constexpr const char* kIsInPath = "isInPath";
constexpr const char* kPathPointID = "pathPointID";
constexpr const char* kPathStartPosition = "pathStartPositionJson";
constexpr const char* kProgress = "progress";
constexpr const char* kKnightPathMultiply = "KnightPathMultiply";
constexpr const char* kEnergyCount = "energyCount";

// {"x":..,"y":..,"z":..}; reading gives nothing for a missing, empty or unreadable text (the last
// logged).
std::string ToJson(engine::Vec3 v);
std::optional<engine::Vec3> FromJson(const std::string& key);

std::optional<engine::Vec3> knightMapPosition();
void setKnightMapPosition(engine::Vec3 v);
bool isInPath();
void setIsInPath(bool on);
int32_t pathPointID();
void setPathPointID(int32_t id);
std::optional<engine::Vec3> pathStartPosition();
void setPathStartPosition(engine::Vec3 v);
float progress();
void setProgress(float p);
int32_t knightPathMultiply();
void setKnightPathMultiply(int32_t m);
int32_t energyCount();
void setEnergyCount(int32_t count);  // also redraws the map screen's energy bar

// "(1.00, 0.00, 2.00)": a position as the walk's log lines show it.
std::string F2(engine::Vec3 v);
}  // namespace MapWalkData
