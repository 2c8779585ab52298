#pragma once
// A progress indicator with a timer text: the floors' upgrade timers show their countdown and how
// far the upgrade has come as the width of a mask.
#include <string>

#include "engine/kernel/object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class BoostUpButton : public engine::Component {
public:
    engine::Ref<engine::RectTransform> scaleMask;
    engine::Ref<engine::Text> timerText;

    void SetTimer(const std::string& text);
    // The mask's width as this fraction of its full width (the width at the first call).
    void SetScale(float fraction);

    void Serialize(engine::Archive& ar) override;

private:
    float fullWidth_ = -1;
};
