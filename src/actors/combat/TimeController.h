#pragma once
// The duel's slow motion. A scene that allows it (`useSlowMo`) carries one controller; a request
// sets the slow factor at once, holds it for `slowMotionToNormalDelay` unscaled seconds and then
// eases it back to 1 by the unscaled frame step. Without a controller, or with `useSlowMo` off,
// requests do nothing.
//
// The factor is the time scale of play, composed with the stop tokens of the offline-time service:
// while a token is out (a menu, an advertisement) the time scale stays 0 and only the factor runs
// on, so a pause in a duel holds and play resumes at the factor the slow motion has reached.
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
    float slowFactor() const { return factor_; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Apply(float factor);
    float factor_ = 1;
};
