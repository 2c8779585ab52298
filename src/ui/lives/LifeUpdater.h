#pragma once
// The lives counter of a screen's top bar: the count, the heart (iron in god mode), the countdown to
// the next life, and the recharge itself: while the count is below the limit the countdown runs on
// real time (also while play is paused) and each time it runs out one life is added and it re-arms.
//
// The countdown is the lives service's static state, so a new screen continues it. However many
// counters are enabled, it ticks once per frame (the first enabled counter of the frame ticks it).
// The countdown panel shows whenever the count is below the limit and a life is coming, so a
// screen that opened at the limit shows it after its first loss.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"
#include "engine/widgets/text.h"

namespace engine {
class TrackEntry;
}

class LifeUpdater : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Animator> currentLifeAnimator;
    engine::Ref<engine::Text> currentLifeCountText;
    std::vector<engine::Ref<engine::Text>> currentLifeCountOnPanels;
    engine::Ref<engine::GameObject> currentLifeCountPanel;
    engine::Ref<engine::Text> nextLifeTimerText;
    engine::Ref<engine::Text> nextLifeTimerTextAdText;
    float nextLifeTimer = 0;
    engine::Ref<engine::CanvasSkeletonAnimation> skeletonGraphic;
    // Animations of the heart, by name.
    std::string heartHit = "hit";
    std::string idle = "idle";
    std::string idleSlow = "idle_slow";
    engine::Ref<engine::GameObject> ironHeart;
    engine::Ref<engine::GameObject> commonHeart;
    engine::Ref<engine::GameObject> lifePanel;

    // The timer text of `seconds`: minutes and rounded seconds, each at least two digits ("02:05").
    static std::string TimerText(float seconds);

    // --- bound in the screens ---
    void ShowHealthBuyPanel();
    void ClosePanel();
    void SpendLifeAnimation();
    void OnSkeletonAnimationComplete(engine::TrackEntry* entry);

    void UpdateLifeCount();
    void OnStartGodMode();
    void OnEndGodMode();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTimer(float seconds);
    bool GodMode() const;
    bool heartHooked_ = false;
};
