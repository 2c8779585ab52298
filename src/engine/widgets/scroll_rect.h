#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport, clamped or elastic at
// the edges, with inertia after release. Masks clip the drawing (and the pointer) of their
// children to their own rectangle.
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/widgets/event_system.h"

namespace engine {

class RectTransform;

class Mask : public Component {
public:
    bool showMaskGraphic = true;
    void Serialize(Archive& ar) override;
};

// Clips to the rectangle without needing a graphic.
class RectMask2D : public Component {
public:
    void Serialize(Archive& ar) override {}
};

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    PersistentEvent<Vec2> onValueChanged;

    void Serialize(Archive& ar) override;
    void LateUpdate() override;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // 0..1 on each axis: (0, 0) content's bottom-left at the viewport's, (1, 1) top-right at top-right.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

private:
    RectTransform* Viewport() const;
    Vec2 ContentOffset(Vec2 delta) const;  // how far the content is outside the viewport after delta
    void SetContentAnchored(Vec2 pos);
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStart_;
    Vec2 velocity_;
    Vec2 prevPosition_;
};

}  // namespace engine
