#pragma once
// A spinning saw that runs along its death path (back and forth, or once) until the level switches
// it to its save path, which it runs once from the first point and then stops, letting the knight
// walk on.
#include <vector>

#include "mechanics/hazards/EnvMoveRotateKill.h"

class EnvironmentSaw : public EnvMoveRotateKill {
public:
    enum class StartMovePlatform { OnAwakeStart = 0, OtherEventStart = 1 };
    enum class ActionOnEnd { OnEndPathMoveBack = 0, OnEndPathStopAndDontMove = 1 };
    enum class SawPath { DeathPath = 0, SavePath = 1 };

    // --- fields, in declaration order ---
    float sawSpeed = 1;
    StartMovePlatform m_StartMovePlatform = StartMovePlatform::OnAwakeStart;
    ActionOnEnd m_ActionOnEnd = ActionOnEnd::OnEndPathMoveBack;
    float delayOnPointPath = 0;
    std::vector<engine::Ref<engine::GameObject>> pointPathDeath;
    std::vector<engine::Ref<engine::GameObject>> pointPathSave;
    SawPath m_SawPath = SawPath::DeathPath;
    int numberPointPathNow = 0;
    bool isReverse = false;
    bool isStopAndDontMove = false;
    engine::SequenceHandle m_Routine;  // the path run (apart from the base's handle)
    bool isSawSpin = false;

    void Awake() override;
    void Start() override;
    // Its own frame step: the base's is not run.
    void Update() override;
    void Action() override;
    bool CheckActionBegin() override { return !isStopAndDontMove; }

    // --- operations for level wiring ---
    void ChangeSawPath(SawPath sawPath) { m_SawPath = sawPath; }
    void SwitchSawPath();

    // The next-point rule of the path run.
    void NextPoint(int count);
    const std::vector<engine::Ref<engine::GameObject>>& CurrentPath() const {
        return m_SawPath == SawPath::DeathPath ? pointPathDeath : pointPathSave;
    }

    void Serialize(engine::Archive& ar) override;

private:
    bool actedOnce_ = false;
};
