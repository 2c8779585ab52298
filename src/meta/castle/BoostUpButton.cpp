/*
 * Writes a timer text and scales a mask's width from its first measured width; a missing target is
 * skipped.
 */
#include "meta/castle/BoostUpButton.h"

#include <algorithm>

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

LF_REGISTER_COMPONENT(BoostUpButton)

void BoostUpButton::Serialize(engine::Archive& ar) {
    ar("scaleMask", scaleMask);
    ar("timerText", timerText);
}

void BoostUpButton::SetTimer(const std::string& text) {
    if (engine::Text* t = timerText.get()) t->text = text;
}

void BoostUpButton::SetScale(float fraction) {
    engine::RectTransform* mask = scaleMask.get();
    if (!mask) return;
    // The field starts at -1, meaning unmeasured; with a 200 wide mask, fraction 0.25 gives 50.
    if (fullWidth_ < 0) fullWidth_ = mask->sizeDelta.x;
    mask->sizeDelta.x = fullWidth_ * std::clamp(fraction, 0.0f, 1.0f);
}
