/*
 * Scrolls by changing the content's anchoredPosition, with SetContentAnchored as the one place
 * that writes it. While a drag lasts, the pointer handlers place the content and LateUpdate only
 * measures its velocity; after release LateUpdate springs it back or lets it coast. ContentOffset
 * supplies the edge limits for both, working in the viewport's local units.
 */
#include "engine/widgets/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/ui_math.h"

namespace engine {

using ui_detail::At;

LF_REGISTER_COMPONENT(Mask)
LF_REGISTER_COMPONENT(RectMask2D)
LF_REGISTER_COMPONENT(ScrollRect)

void Mask::Serialize(Archive& ar) { ar("showMaskGraphic", showMaskGraphic); }

void ScrollRect::Serialize(Archive& ar) {
    ar("content", content);
    ar("viewport", viewport);
    ar("horizontal", horizontal);
    ar("vertical", vertical);
    ar("movementType", movementType);
    ar("elasticity", elasticity);
    ar("inertia", inertia);
    ar("decelerationRate", decelerationRate);
    ar("scrollSensitivity", scrollSensitivity);
    ar("onValueChanged", onValueChanged);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

namespace {
// The content's rectangle in the viewport's local units.
Rect ContentInView(RectTransform* view, RectTransform* content) {
    auto corners = content->GetWorldCorners();
    std::array<Vec2, 4> local;
    // Going through world space takes in the content's own scale and rotation. The resulting units
    // are added straight to anchoredPosition elsewhere, so the content's parent is expected to
    // share the viewport's scale and orientation.
    for (size_t i = 0; i < 4; ++i) local[i] = view->transform().InverseTransformPoint(corners[i]).xy();
    return ui_detail::BoundsOf(local.begin(), local.end());
}

// A drag past the edge moves the content less and less (rubber band).
float RubberDelta(float over, float viewSize) {
    if (!(viewSize > 0)) return 0;
    // The result grows with the overshoot but stays below viewSize: 100 units past the edge of a
    // 100-unit view gives (1 - 1/1.55) * 100, about 35.5.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

// The result is the correction to add to the position, zero on an axis that does not scroll. With
// a view from 0 to 100 and content from -20 to 90, off.x is 10, which brings the right edges
// together.
Vec2 ScrollRect::ContentOffset(Vec2 delta) const {
    RectTransform* view = Viewport();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    Rect cr = ContentInView(view, c);
    cr.x += delta.x;
    cr.y += delta.y;
    Rect vr = view->rect();
    Vec2 off;
    if (horizontal) {
        if (cr.width <= vr.width) off.x = vr.x - cr.x;  // shorter content stays at the left
        else if (cr.x > vr.x) off.x = vr.x - cr.x;
        else if (cr.x + cr.width < vr.x + vr.width) off.x = vr.x + vr.width - (cr.x + cr.width);
    }
    if (vertical) {
        float ctop = cr.y + cr.height, vtop = vr.y + vr.height;
        if (cr.height <= vr.height) off.y = vtop - ctop;  // shorter content stays at the top
        else if (ctop < vtop) off.y = vtop - ctop;
        else if (cr.y > vr.y) off.y = vr.y - cr.y;
    }
    return off;
}

void ScrollRect::SetContentAnchored(Vec2 pos) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    // An unchanged position raises no event, so the call LateUpdate makes each frame stays silent
    // while the content rests.
    if (pos == c->anchoredPosition) return;
    c->anchoredPosition = pos;
    // The rectangle is recomputed at once because normalizedPosition measures it; otherwise
    // listeners would get the place from the last layout pass.
    c->RecalculateFromParent();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = Viewport();
    if (!content || !view) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position, local)) return;
    dragging_ = true;
    velocity_ = {};
    // The viewport's units are used because the viewport stays put while the content moves under
    // the pointer.
    pointerStartLocal_ = local;
    contentStart_ = content->anchoredPosition;
    prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = Viewport();
    RectTransform* c = content.get();
    if (!dragging_ || !c || !view) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position, local)) return;
    // Measured from the start of the drag, not added up per event, so the rubber band does not
    // compound and the content returns to its place when the pointer does.
    Vec2 pos = contentStart_ + (local - pointerStartLocal_);
    // ContentOffset starts from where the content is now, hence the difference and not the full
    // position.
    Vec2 off = ContentOffset(pos - c->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        pos += off;
    } else if (movementType == MovementType::Elastic) {
        Vec2 vs = view->size();
        // Adding off puts the content at the edge; RubberDelta then gives back a reduced part of
        // the overshoot, which is -off.
        if (off.x != 0) pos.x += off.x + RubberDelta(-off.x, vs.x);
        if (off.y != 0) pos.y += off.y + RubberDelta(-off.y, vs.y);
    }
    SetContentAnchored(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps the view moving when game time is slowed or stopped. The check below
    // also protects the division by dt.
    float dt = Time::unscaledDeltaTime;
    if (!(dt > 0)) return;
    Vec2 pos = c->anchoredPosition;
    if (!dragging_) {
        Vec2 off = ContentOffset({});
        for (int a = 0; a < 2; ++a) {
            float o = At(off, a);
            if (movementType == MovementType::Elastic && o != 0) {
                // Spring back over about `elasticity` seconds.
                float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f) * 0.5f);
                At(pos, a) += std::fabs(o) < 0.5f ? o : o * k;
                At(velocity_, a) = 0;
            } else if (movementType == MovementType::Clamped && o != 0) {
                At(pos, a) += o;
                At(velocity_, a) = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.135, 100 units per second become 13.5.
                At(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
                At(pos, a) += At(velocity_, a) * dt;
            } else {
                At(velocity_, a) = 0;
            }
        }
        SetContentAnchored(pos);
    } else if (inertia) {
        Vec2 v = (pos - prevPosition_) / dt;
        // Blending over several frames evens out jerky pointer input, and holding the pointer
        // still before release lets the speed die away.
        velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    prevPosition_ = c->anchoredPosition;
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* view = Viewport();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    Rect cr = ContentInView(view, c);
    Rect vr = view->rect();
    Vec2 n;
    // The divisor is the distance the content can travel. With the view at 0, 100 wide, and
    // content at -50, 300 wide, this is 50 / 200 = 0.25. Overshoot gives values outside 0..1.
    n.x = cr.width > vr.width ? (vr.x - cr.x) / (cr.width - vr.width) : (cr.x > vr.x ? 1.0f : 0.0f);
    n.y = cr.height > vr.height ? (vr.y - cr.y) / (cr.height - vr.height) : (cr.y > vr.y ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* view = Viewport();
    RectTransform* c = content.get();
    if (!view || !c) return;
    Rect cr = ContentInView(view, c);
    Rect vr = view->rect();
    Vec2 pos = c->anchoredPosition;
    // Inverse of normalizedPosition: finds where the content's left edge should be and moves by
    // the difference. An axis on which the content fits is left alone.
    if (cr.width > vr.width) pos.x += (vr.x - p.x * (cr.width - vr.width)) - cr.x;
    if (cr.height > vr.height) pos.y += (vr.y - p.y * (cr.height - vr.height)) - cr.y;
    velocity_ = {};
    SetContentAnchored(pos);
}

}  // namespace engine
