#pragma once
// A trail: the path its object moved along over the last `time` seconds, drawn as a strip whose
// width and colour run from the start values (at the object) to the end values (oldest point).
// Points are added each frame once the object moved `minVertexDistance`; they expire on game time.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

class TrailRenderer : public Component {
public:
    float time = 0.3f;
    float startWidth = 0.1f, endWidth = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec2 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)).p; }

    void Track(double now);
    void Draw();

private:
    struct Point {
        Vec2 p;
        double t;
    };
    std::vector<Point> points_;
};

}  // namespace engine
