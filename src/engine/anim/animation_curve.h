#pragma once
// An animation curve: keys (time, value, in and out tangents) evaluated with cubic Hermite
// segments, and a wrap mode before the first and after the last key:
//   Clamp (0): hold the end value; Loop (1): repeat the key range; PingPong (2): repeat it forth
//   and back.
// Data: {"keys": [[t, v], [t, v, inTangent, outTangent], ...], "preWrapMode": 0, "postWrapMode": 1}
// or {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}]}. Keys of two numbers get
// tangents that make every segment linear; an empty curve reads 0.
#include <vector>

#include "engine/math.h"

namespace engine {

class Archive;

enum class CurveWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys;  // sorted by time
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> k) : keys(std::move(k)) { Sort(); }
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    void AddKey(float time, float value);  // tangents make the neighbouring segments linear
    void AddKey(const CurveKey& k);
    int length() const { return static_cast<int>(keys.size()); }

    void Serialize(Archive& ar);

private:
    void Sort();
    void SmoothLinear(size_t i);
};

}  // namespace engine
