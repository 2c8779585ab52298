#pragma once
// Moving and turning placed objects with the mouse: the left button drags the picked object, the
// wheel turns it while dragged, the right button turns the picked object towards the pointer.
// Backdrops, castles and path points (on the backdrop layer) are never picked.
#include "engine/kernel/object.h"
#include "engine/math.h"

namespace tools::editor {

class MoveRotateEditor : public engine::Component {
public:
    float multiplierRotate = 30000;
    float speedRotate = 5;
    engine::Ref<engine::GameObject> target, targetRotate;
    engine::Vec3 targetStartPos, mouseStartPos;
    bool isTargetRotate = false;

    void Serialize(engine::Archive& ar) override;
    void Update() override;
};

// The pointer's world point (z 0) through the main camera.
engine::Vec3 PointerWorld();
// The rotation about the view axis that points the x axis from `from` towards `to`.
engine::Quat TowardsPointer(engine::Vec3 from, engine::Vec3 to);

}  // namespace tools::editor
