#pragma once
// The cutting finger of a level with ropes: a swipe cuts the first collider its segment between two
// frames meets, and a finger held on a link cuts it at once.
#include "engine/kernel/object.h"

namespace engine {
class Camera;
}

class CutMouse : public engine::Component {
public:
    bool cutOn = false;
    engine::Vec3 oldMouse, currentMouse;
    bool isGameStart = false;
    engine::Ref<engine::Component> line;  // kept for level data; nothing draws it
    engine::Ref<engine::Camera> cam;
    bool cutMechanic = false;
    bool debugCut = false;

    void IsGameStart() { isGameStart = true; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Vec3 PointerWorld() const;
    std::uint64_t startToken_ = 0;
};
