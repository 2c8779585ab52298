#pragma once
// The countdown at the start of a level: "3", "2", "1", then the countdown's own term, one second
// apart on scaled time (so it stands still while play is paused), each with a tap of the number's
// animator and a tick (the last a call); then its panel hides. It runs while it is enabled.
#include "core/audio/PlaySound.h"
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/localization/localize.h"
#include "engine/widgets/text.h"

class UI_Panel;

class UI_GoPanel : public engine::Component {
public:
    engine::Ref<engine::Localize> localizeScript;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Animator> textAnimator;
    engine::Ref<UI_Panel> ui_Panel;
    engine::Ref<PlaySound> playSound;
    engine::SequenceHandle GoPanelTicker_Routine;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence Ticker();
    void Tick(int sound);
};
