/*
 * Builds, evaluates and stores keyed curves. Evaluate relies on the keys being in time order, so
 * the constructor, AddKey and Serialize all sort; code that edits the public key list directly has
 * to keep that order itself. Tangents are slopes in value per unit of time, either given with the
 * key or derived from the neighbouring keys by SmoothLinear.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"

namespace engine {

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// Flat tangents at both ends give a slow start and finish: from 0 to 10 over one second, a quarter
// of the way in reads 1.5625, not 2.5.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::Sort() {
    // Stable, so keys of equal time keep their order of insertion; such a pair makes a jump, and
    // at that exact time the later one is read.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

// Sets each tangent to the slope of the straight line to that neighbour. The outer side of the
// first and last key has no neighbour and stays as it was.
void AnimationCurve::SmoothLinear(size_t i) {
    CurveKey& k = keys[i];
    if (i > 0) {
        const CurveKey& p = keys[i - 1];
        k.inTangent = k.time != p.time ? (k.value - p.value) / (k.time - p.time) : 0;
    }
    if (i + 1 < keys.size()) {
        const CurveKey& n = keys[i + 1];
        k.outTangent = n.time != k.time ? (n.value - k.value) / (n.time - k.time) : 0;
    }
}

void AnimationCurve::AddKey(float time, float value) {
    AddKey(CurveKey{time, value, 0, 0});
    // Recomputes the tangents of the whole curve, so given ones are replaced too; the CurveKey
    // overload leaves them alone.
    for (size_t i = 0; i < keys.size(); ++i) SmoothLinear(i);
}

void AnimationCurve::AddKey(const CurveKey& k) {
    keys.push_back(k);
    Sort();
}

static float Wrap(float t, float start, float end, CurveWrapMode mode) {
    float len = end - start;
    // All keys at one time leave no range to repeat.
    if (len <= 0) return start;
    switch (mode) {
        case CurveWrapMode::Loop: return start + mathf::Repeat(t - start, len);
        case CurveWrapMode::PingPong: return start + mathf::PingPong(t - start, len);
        default: return std::clamp(t, start, end);
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].value;
    float start = keys.front().time, end = keys.back().time;
    // With keys from 0 to 2, t = 2.5 becomes 0.5 under Loop, 1.5 under PingPong and 2 under Clamp.
    if (t < start) t = Wrap(t, start, end, preWrapMode);
    else if (t > end) t = Wrap(t, start, end, postWrapMode);
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    if (it == keys.end()) return keys.back().value;
    if (it == keys.begin()) return keys.front().value;
    const CurveKey& a = *(it - 1);
    const CurveKey& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
    // The tangents are scaled by dt because u runs from 0 to 1 over the segment. Keys (0, 0) and
    // (2, 4) with slope 2 at t = 0.5 give u = 0.25 and the value 1, on the straight line.
    float u = (t - a.time) / dt, u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::Serialize(Archive& ar) {
    ar("preWrapMode", preWrapMode);
    ar("postWrapMode", postWrapMode);
    if (ar.writing()) {
        auto& j = ar.data()["keys"];
        j = nlohmann::json::array();
        for (const CurveKey& k : keys) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return;
    }
    auto& d = ar.data();
    // Without a key list the curve keeps the keys it already has.
    if (!d.is_object() || !d.contains("keys")) return;
    const auto& arr = d["keys"];
    if (!arr.is_array()) {
        ar.WrongType("keys", arr);
        return;
    }
    // A key is [time, value] (tangents made linear), [time, value, in, out] or an object of those.
    bool needLinear = false;
    auto readKey = [&needLinear](const nlohmann::json& k, CurveKey& key) {
        if (k.is_array()) {
            if (k.size() < 2 || !detail::NumberFrom(k[0], key.time) || !detail::NumberFrom(k[1], key.value)) return false;
            // One key without both tangents is enough to have all tangents recomputed after
            // loading. The object form does not ask for this: its absent tangents stay 0.
            if (k.size() < 4 || !detail::NumberFrom(k[2], key.inTangent) || !detail::NumberFrom(k[3], key.outTangent))
                needLinear = true;
            return true;
        }
        if (!k.is_object() || !k.contains("time") || !k.contains("value")) return false;
        for (auto [name, field] : {std::pair<const char*, float*>{"time", &key.time}, {"value", &key.value},
                                   {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}})
            if (auto it = k.find(name); it != k.end() && !detail::NumberFrom(*it, *field)) return false;
        return true;
    };
    keys.clear();
    for (const auto& k : arr) {
        CurveKey key;
        if (!readKey(k, key)) {
            ar.WrongType("keys", k);  // the bad key is skipped, the others are kept
            continue;
        }
        keys.push_back(key);
    }
    // Must come before the smoothing, which takes neighbours by index.
    Sort();
    if (needLinear)
        for (size_t i = 0; i < keys.size(); ++i) SmoothLinear(i);
}

}  // namespace engine
