#pragma once
// One coin flying across the screen to a target (the coin counter) in real time, so it also flies
// while play is paused: each frame it covers a share of the way left (7.5 x the real frame time),
// makes its sparks once it is close, and at the target reports its arrival and removes itself.
#include "core/device/PublicVibration.h"
#include "engine/anim/animator.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/rect_transform.h"

class UI_FlyCoin_Container : public engine::Component {
public:
    static inline engine::Event<> DestroyedEvent;
    engine::Event<> DestroyedEventToParent;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> UI_FlyCoin;
    engine::Ref<engine::RectTransform> StartTarget;
    engine::Ref<engine::RectTransform> FinalTarget;
    engine::Ref<PublicVibration> publicVibration;
    engine::TemplateRef SparksBurstParticleSystem;

    void FlyToTarget();
    void SetStartPos(engine::RectTransform* start) { StartTarget = start; }
    void SetTargetPos(engine::RectTransform* target) { FinalTarget = target; }
    engine::Animator* GetAnimator();

    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::Sequence FlyToTargetRoutine();
};
