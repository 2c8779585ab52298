#pragma once
// The duel's slow motion. A scene that allows it (`useSlowMo`) carries one controller; a request
// sets the engine's time scale at once, holds it for `slowMotionToNormalDelay` unscaled seconds and
// then eases it back to 1 by the unscaled frame step. Without a controller, or with `useSlowMo`
// off, requests do nothing.
#include "engine/kernel/object.h"

class TimeController : public engine::Component {
public:
    // --- fields, in declaration order ---
    float slowMotionToNormalDelay = 0;
    bool useSlowMo = false;

    // The scene's controller, or none.
    static TimeController* Get();
    static void SetSlowMotion(float timeScale, float delay);
    static bool IsSlowMo();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
