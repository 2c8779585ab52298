#pragma once
// The look of an animator's states on a screen object: per state a fade and a scale from a start
// to an end value over the state's time (eased out), so the panels' "Show" and "Hide", a coin's "On"
// and "Blow" or a number's "Tap" are seen. The pose is applied after the animation step each frame;
// a disabled animator holds its state, so its pose stands still too.
//
// Like the engine's animators, the animator goes back to its default state whenever the object is
// enabled again, so a panel that closed at the end of its hide clip opens in its normal pose.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/widgets/canvas.h"

class AnimatorPose : public engine::Component {
public:
    struct Pose {
        std::string state;
        float fromAlpha = 1, toAlpha = 1;
        float fromScale = 1, toScale = 1;
        void Serialize(engine::Archive& ar);
    };

    engine::Ref<engine::Animator> animator;  // default: the one on this object
    engine::Ref<engine::CanvasGroup> group;  // the fade; none: no fade
    engine::Ref<engine::GameObject> target;  // the scaled object; default: this one
    std::vector<Pose> poses;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};
