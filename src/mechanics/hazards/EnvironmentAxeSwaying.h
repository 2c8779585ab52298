#pragma once
// A swinging axe: after `delayOnEdge` it swings between two edges `axeAngleSwying` degrees apart,
// blending its rotation towards the far edge each frame. StopAction lets the current swing finish
// and rests the axe at that edge.
#include "mechanics/hazards/EnvMoveRotateKill.h"

class EnvironmentAxeSwaying : public EnvMoveRotateKill {
public:
    enum class StartAxeSwaying { OnAwakeStart = 0, OtherEventStart = 1 };

    // --- fields, in declaration order ---
    StartAxeSwaying m_StartAxeSwaying = StartAxeSwaying::OnAwakeStart;
    float delayOnEdge = 0;
    float axeAngleSwying = 180;
    bool isReverseNow = true;
    float leftAngleEdge = -90;
    float rightAngleEdge = 90;
    engine::Quat leftEdgeQuaternion;
    engine::Quat rightEdgeQuaternion;
    bool isStop = false;

    void Awake() override;
    void Action() override;
    void CheckTrigger() override {}
    void StopAction() override { isStop = true; }

    // The edge windows, with z the Euler z in [0, 360).
    static bool LeftEdgeReached(float z, float leftAngleEdge);
    static bool RightEdgeReached(float z, float rightAngleEdge);

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence AxeSwying();
};
