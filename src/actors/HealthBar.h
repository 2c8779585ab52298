#pragma once
// The small bar over a creature that a damaging hit shows for a moment: it fades in, its fill eases
// to the new fraction, and it fades out 0.75 s after the last hit. It lives on a world-space canvas.
#include "engine/kernel/object.h"
#include "engine/math.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class HealthBar : public engine::Component {
public:
    // --- fields, in declaration order ---
    bool isActive = false;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float currentFill = 1;
    float t_disappearTime = 0;
    engine::Color normalColor;
    engine::Color immortalColor;

    void SetFill(float fill);
    void SetImmortal(bool isImmortal);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
};
