#pragma once
// The curtain between scenes: it opens (trigger "Hide") once the new scene is switched in. Switching
// never waits for it: its ready notice asks the scene loader's switch step, which does nothing.
#include "core/rig/Singleton.h"
#include "engine/anim/animator.h"

class InterLevelBinder : public Singleton<InterLevelBinder> {
public:
    engine::Ref<engine::Animator> anim;

    void Hide();
    void ReadyToSwitch();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
};
