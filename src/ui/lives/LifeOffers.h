#pragma once
// Small lives widgets: the advertisement offer of one life (UILooseTablo), the free-life board shown
// only while the player cannot play (UI_FreeLifeTable), and an animated heart whose glow fades out
// when it is hit (HeartSkeleton).
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/graphic.h"
#include "services/ads/AdCompanions.h"

class UILooseTablo : public engine::Component {
public:
    engine::Ref<engine::GameObject> lifeTablo;
    // A watched "Extra_Health" advertisement adds one life and hides the board.
    void ShowRewardForLife();
    void Serialize(engine::Archive& ar) override;
};

class UI_FreeLifeTable : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelObject;
    engine::Ref<ADPlacementShown> adPlacementShown;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
};

class HeartSkeleton : public engine::Component {
public:
    engine::Ref<engine::CanvasSkeletonAnimation> skeletonGraphic;
    std::string heartHit = "hit";
    std::string idle = "idle";
    std::string idleSlow = "idle_slow";
    engine::Ref<engine::Image> glowEffect;
    float disappearGlowEffectSpeed = 1;

    void PlayHitAnimation();
    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence HitRoutine();
    engine::Sequence GlowFade();
};
