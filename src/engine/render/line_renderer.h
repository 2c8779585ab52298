#pragma once
// A polyline through world points (x, y, z), drawn in the main camera's view plane: its width and
// colour run from the start values at the first point to the end values at the last. Points are
// set from code (SetPositions / SetPosition, sized by SetPositionCount) or listed in the scene
// file ("positions"). With `loop` the last point joins the first.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

class LineRenderer : public Component {
public:
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor;
    Color endColor;
    bool loop = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows with copies of the last point (the origin when empty) or cuts from the end.
    void SetPositionCount(int n);
    void SetPosition(int i, Vec3 p);  // an index outside the list is logged and ignored
    Vec3 GetPosition(int i) const;    // the origin outside the list
    void SetPositions(const std::vector<Vec3>& points) { points_ = points; }
    const std::vector<Vec3>& positions() const { return points_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    // Submits the line: one quad per segment in the interpolated colour and width.
    void Draw();

private:
    std::vector<Vec3> points_;
};

}  // namespace engine
