#pragma once
// Builds a rope while the level runs: from `ropeStart` (A) to the point `ropeEnd` on the target body
// (B), out of the link templates, and hands it to the target's hanging-object component.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

namespace engine {
class Rigidbody2D;
}
class Chain;

class RopeCreator : public engine::Component {
public:
    engine::Ref<engine::GameObject> ropeStart;
    engine::Ref<engine::GameObject> ropeEnd;
    engine::Ref<engine::Rigidbody2D> ropeTarget;
    std::vector<engine::TemplateRef> templateChainList;
    engine::Vec2 scaleFactor{0.2f, 0.3f};
    engine::Ref<Chain> chain;
    float piceSpaceDistance = -0.3f;
    engine::PersistentEvent<> onCutEvent;
    bool createRopeAtStart = true;

    void CreateRope();
    void OnCut() { onCutEvent.Invoke(); }

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
