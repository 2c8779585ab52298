#pragma once
// A mirror the laser beam reflects off, or, with `OtherSide` set, one mouth of a portal: a beam that
// meets this mirror leaves from the matching point of `OtherSide`. The mirror's collider sits on
// this component's own object, on one of the layers the beam meets.
#include "engine/kernel/object.h"

namespace engine {
class SpriteRenderer;
}

class LaserMirror : public engine::Component {
public:
    engine::Ref<engine::GameObject> OtherSide;

    // Logs, once, that the portal's other side was set but is gone.
    void ReportOtherSideGone();

    void Serialize(engine::Archive& ar) override;

private:
    bool goneReported_ = false;
};

// One reflected beam segment: its object stands at the segment's start, its up axis along the
// segment; the sprite's carrier sits halfway along it.
class AfterPortalLaser : public engine::Component {
public:
    engine::Ref<engine::GameObject> laserObject;
    engine::Ref<engine::SpriteRenderer> laserSprite;

    // A segment `size` long.
    void SetPosition(float size);

    void Serialize(engine::Archive& ar) override;
};
