/*
 * Reads and writes the map walk's state in the preferences store, one key per value. Nothing is
 * cached here: each getter goes back to the store and each setter writes straight to it. Positions
 * travel as small JSON texts through ToJson and FromJson, so their getters can report that no
 * usable position exists, while the numeric getters fall back to a default.
 */
#include "meta/map/MapWalkData.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/kernel/log.h"
#include "engine/prefs.h"
#include "meta/map/UI_MapCanvas.h"

namespace MapWalkData {
using engine::Prefs;

// A NaN or infinite coordinate is dumped as null, which FromJson then rejects because it is not a
// number.
std::string ToJson(engine::Vec3 v) {
    nlohmann::ordered_json j;
    j["x"] = v.x;
    j["y"] = v.y;
    j["z"] = v.z;
    return j.dump();
}

std::optional<engine::Vec3> FromJson(const std::string& key) {
    const std::string text = Prefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    // With exceptions off, broken text gives a discarded value; that is no object, so it takes the
    // same error path as a missing coordinate.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    engine::Vec3 v;
    bool ok = j.is_object();
    for (auto [name, out] : {std::pair<const char*, float*>{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}) {
        if (!ok) break;
        auto it = j.find(name);
        ok = it != j.end() && it->is_number() && std::isfinite(it->get<double>());
        if (ok) *out = it->get<float>();
    }
    if (!ok) {
        engine::Log::Error("MapWalkData: \"" + key + "\" holds no position; ignored");
        return std::nullopt;
    }
    return v;
}

std::optional<engine::Vec3> knightMapPosition() { return FromJson(kKnightMapPosition); }
void setKnightMapPosition(engine::Vec3 v) { Prefs::SetString(kKnightMapPosition, ToJson(v)); }
bool isInPath() { return Prefs::GetInt(kIsInPath, 0) == 1; }
void setIsInPath(bool on) { Prefs::SetInt(kIsInPath, on ? 1 : 0); }
int32_t pathPointID() { return Prefs::GetInt(kPathPointID, 0); }
void setPathPointID(int32_t id) { Prefs::SetInt(kPathPointID, id); }
std::optional<engine::Vec3> pathStartPosition() { return FromJson(kPathStartPosition); }
void setPathStartPosition(engine::Vec3 v) { Prefs::SetString(kPathStartPosition, ToJson(v)); }
float progress() { return Prefs::GetFloat(kProgress, 0); }
void setProgress(float p) { Prefs::SetFloat(kProgress, p); }
int32_t knightPathMultiply() { return Prefs::GetInt(kKnightPathMultiply, 1); }
void setKnightPathMultiply(int32_t m) { Prefs::SetInt(kKnightPathMultiply, m); }
int32_t energyCount() { return Prefs::GetInt(kEnergyCount, 100); }
void setEnergyCount(int32_t count) {
    Prefs::SetInt(kEnergyCount, count);
    // The stored count is written first and does not depend on the map screen being present.
    if (UI_MapCanvas* c = UI_MapCanvas::Get()) c->SetEnergy(count);
}

std::string F2(engine::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}
}  // namespace MapWalkData
