/*
 * Turns a path's length, multiplier and progress into times, an energy cost and a position.
 * Progress is the fraction of the length already covered, from 0 to 1, and the multiplier is a
 * divisor, so it must not be zero. The object also owns its dots, which go when ClearVisibles is
 * called or the path is destroyed.
 */
#include "meta/map/PathCalculationData.h"

#include <cmath>

#include "engine/kernel/log.h"

PathCalculationData::~PathCalculationData() {
    ClearVisibles();
    engine::Log::Info("Path data destroyed");
}

float PathCalculationData::GetPathMoveTime(bool secs) const {
    return secs ? pathLength * 3.0f * 60.0f / static_cast<float>(multiply) : pathLength * 3.0f / static_cast<float>(multiply);
}

double PathCalculationData::TimePathed(bool secs) const {
    const double minutes = progress * pathLength * 3.0 / multiply;
    return secs ? minutes * 60.0 : minutes;
}

float PathCalculationData::GetRemaingSecs() const {
    const float whole = pathLength * 3.0f / static_cast<float>(multiply);
    return whole - static_cast<float>(progress * pathLength * 3.0 / multiply);
}

// Three energy per remaining minute, rounded down: length 4 at multiplier 1, half walked, leaves 6
// minutes and costs 18.
int32_t PathCalculationData::pathEnergyCost() const {
    return static_cast<int32_t>(3.0f * GetRemaingSecs());
}

// Length 2.5 at multiplier 1 and progress 0 gives 7 minutes and 450 seconds; 450 % 60 + 1 is 31,
// shown as 07:31.
std::pair<int, int> PathCalculationData::GetProgressTimeLeft() const {
    const float m = static_cast<float>(multiply);
    const int minutes = static_cast<int>(pathLength * 3.0f / m - static_cast<float>(progress * pathLength * 3.0 / multiply));
    const int secs = static_cast<int>(pathLength * 180.0f / m - static_cast<float>(progress * pathLength * 180.0 / multiply));
    return {minutes, secs % 60 + 1};
}

std::string PathCalculationData::GetPathMoveTimeFormated() const {
    auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    const auto [m, s] = GetProgressTimeLeft();
    return two(m) + ":" + two(s);
}

engine::Vec3 PathCalculationData::GetPathPointByProgress(double p) const {
    const auto& c = path.corners;
    if (c.empty()) return {};
    const double d = static_cast<double>(pathLength) * p;
    double w = 0;
    for (size_t i = 0; i < edgesLengths.size() && i + 1 < c.size(); ++i) {
        const double len = edgesLengths[i];
        if (d == w) return c[i];
        // Strict on both sides, so a zero-length edge never matches and is never divided by. With
        // edges 2 and 3 and p 0.6, d is 3, which lies a third of the way along the second edge.
        if (w < d && d < w + len) {
            const float t = static_cast<float>((d - w) / len);
            return engine::Vec3::Lerp(c[i], c[i + 1], t);
        }
        w += len;
    }
    // The p test catches a sum of edges that differs slightly from pathLength through rounding.
    if (d == w || p >= 1) return c.back();
    return c.front();
}

void PathCalculationData::ClearVisibles() {
    for (auto& k : pathKnots)
        if (engine::GameObject* g = k.get()) engine::Object::Destroy(g);
    pathKnots.clear();
}
