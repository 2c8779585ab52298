/*
 * SetFill only stores a target fraction and rearms a countdown; Update spends that countdown and
 * moves the displayed alpha and fill toward the stored values, so a hit during the fade-out simply
 * turns it round.
 */
#include "actors/HealthBar.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"

LF_REGISTER_COMPONENT(HealthBar)

void HealthBar::Serialize(engine::Archive& ar) {
    ar("healthBar", healthBar);
    ar("canvasGroup", canvasGroup);
    ar("immortalColor", immortalColor);
}

void HealthBar::Awake() {
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
    if (engine::Image* img = healthBar.get()) normalColor = img->color;
}

void HealthBar::SetFill(float fill) {
    isActive = true;
    t_disappearTime = 0.75f;
    currentFill = fill;
}

void HealthBar::SetImmortal(bool isImmortal) {
    if (engine::Image* img = healthBar.get()) img->color = isImmortal ? immortalColor : normalColor;
}

void HealthBar::Update() {
    const float dt = engine::Time::deltaTime;
    if (t_disappearTime <= 0) isActive = false;
    else t_disappearTime -= dt;
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = engine::mathf::Lerp(g->alpha, isActive ? 1.0f : 0.0f, dt * 3);
    // The fill moves at a constant 3 per second, so a drop from 1 to 0.4 takes 0.2 s.
    if (engine::Image* img = healthBar.get()) img->fillAmount = engine::mathf::MoveTowards(img->fillAmount, currentFill, dt * 3);
}
