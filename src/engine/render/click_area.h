#pragma once
// A round clickable area around its object, for worlds seen in any view plane (the top-down map
// has no 2D colliders to pick). The widget system's pointer routing asks ClickArea::Pick after the
// widgets and before the physics pick, so the picked object receives the pointer events
// (IPointerClickHandler and the rest) like a widget or a collider would.
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

struct Camera2D;

class ClickArea : public Component {
public:
    float radius = 0.5f;  // world units, measured in the camera's view plane

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled areas that contain the screen point, seen through `cam` (the main camera when
    // null): nearest centre first, then nearest to the camera, then in the order they were enabled.
    static std::vector<ClickArea*> PickAll(Vec2 screen, const Camera2D* cam = nullptr);
    static ClickArea* Pick(Vec2 screen, const Camera2D* cam = nullptr);
};

}  // namespace engine
