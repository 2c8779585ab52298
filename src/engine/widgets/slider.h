#pragma once
// A horizontal slider: a press or a drag on its rectangle sets the value from the pointer's place
// between the left edge (minValue) and the right edge (maxValue). Code sets it with SetValue; the
// value always stays within the bounds (and whole with wholeNumbers). `fillRect` is stretched from
// the left to the value and `handleRect` is put at it.
#include "engine/kernel/persistent_event.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    PersistentEvent<float> onValueChanged;  // the value changed (by the pointer or SetValue)

    void Serialize(Archive& ar) override;
    void Start() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

private:
    float Clamp(float v) const;
    void FromPointer(Vec2 screen);
    void ShowValue();
    float value_ = 0;
};

}  // namespace engine
