#pragma once
// In the play-test: a path point that lies more than 1 unit above the knight counts as passed by him.
#include "engine/kernel/object.h"

class KnightPathPoint;

namespace tools::editor {

class PathPointHelper : public engine::Component {
public:
    engine::Ref<KnightPathPoint> pathPoint;
    bool isTimeToPassed = false;
    void Update() override;
};

}  // namespace tools::editor
