/*
 * Turns a pointer position into a value and the value into anchors. Presses and drags go through
 * FromPointer to SetValue, which clamps, updates the rectangles and raises the event only when the
 * value really changes. Start fits a loaded value into the bounds without raising it.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

namespace engine {

LF_REGISTER_COMPONENT(Slider)

void Slider::Serialize(Archive& ar) {
    Selectable::Serialize(ar);
    ar("minValue", minValue);
    ar("maxValue", maxValue);
    ar("wholeNumbers", wholeNumbers);
    ar("value", value_);
    ar("fillRect", fillRect);
    ar("handleRect", handleRect);
    ar("onValueChanged", onValueChanged);
}

void Slider::Start() {
    value_ = Clamp(value_);
    ShowValue();
}

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and minValue may be the larger. NaN and both infinities
    // become the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    ShowValue();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    ShowValue();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed bounds work because both differences change sign: from 10 to 0, value 4 gives -6 /
    // -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FromPointer(data.position);
}
void Slider::OnBeginDrag(PointerEventData& data) {
    if (IsInteractable()) FromPointer(data.position);
}
void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FromPointer(data.position);
}

void Slider::FromPointer(Vec2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (r.width <= 0) return;
    const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    // A pointer at 300 on a rectangle starting at 200 and 400 wide gives t = 0.25, or 2.5 on a
    // range of 0 to 10.
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        // Only anchors are written, so the rectangles follow at the next layout pass.
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

}  // namespace engine
