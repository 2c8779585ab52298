#pragma once
// The animated coin of the castle's reward bubbles: a canvas skeleton that idles, spins while it
// flies up, and plays its impact when clicked. OnClickComplete and OnMoveUpComplete (with the
// coin's rectangle) are raised when a click's impact has played once and when a move ends.
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/rect_transform.h"

class UIRewardedCoin : public engine::CanvasSkeletonAnimation {
public:
    enum class ECoinState { Idle = 0, Click = 1, Rotate = 2, Impact = 3 };

    // Animations, by name.
    std::string rotate = "rotate";
    std::string idle = "idle";
    std::string impact = "impact";
    std::string rotateWithSize = "rotateWithSize";
    std::string staticSize = "staticSize";
    ECoinState coinState = ECoinState::Idle;

    engine::Event<> OnClickComplete;
    engine::Event<engine::RectTransform*> OnMoveUpComplete;

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Animator> animator;

    void PlayIdle();
    void ChangeState(ECoinState state);
    void PlayClick();
    void PlayRotate();
    void StopRotate();
    void EndMove();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;

private:
    engine::TrackEntry* Loop(const std::string& animation);
    void RaiseComplete();
    engine::Sequence Click();
};
