#pragma once
// A platform that travels from point to point and carries whatever stands on it. It starts on its
// first frame, on its first frame step (the distance-trigger mode, which also hands the knight back
// to the player), or when the level calls Action.
#include <vector>

#include "mechanics/hazards/EnvMoveRotateKill.h"

class EnvirontmentMoveOnPointPlatform : public EnvMoveRotateKill {
public:
    enum class StartMovePlatform { OnAwakeStart = 0, PlayerClickOnPlatform = 1, DistanceTrigger = 2, OtherEventStart = 3 };
    enum class ActionOnEnd {
        OnEndPathMoveBack = 0,
        OnEndPathMoveOnStartPoint = 1,
        OnEndPathTeleportOnStartPoint = 2,
        OnEndPathStopAndDontMove = 3,
    };

    // --- fields, in declaration order ---
    StartMovePlatform m_StartMovePlatform = StartMovePlatform::OnAwakeStart;
    ActionOnEnd m_ActionOnEnd = ActionOnEnd::OnEndPathMoveBack;
    float delayOnPointPath = 0;
    std::vector<engine::Ref<engine::GameObject>> pointPath;
    int numberPointPathNow = 0;
    bool isReverse = false;
    bool isStart = false;
    bool isStopAndDontMove = false;

    void Start() override;
    void Action() override;
    bool CheckActionBegin() override { return !isStopAndDontMove; }
    void CheckTrigger() override;

    // The next-point rule of the path run.
    void NextPoint(int count);

    void Serialize(engine::Archive& ar) override;
};
