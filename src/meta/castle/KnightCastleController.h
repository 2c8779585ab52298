#pragma once
// The knight in the castle: he patrols his hall with long pauses (a walk of 2 s, then 20 to 29 s
// standing), walks to a spot the player taps, stands 2 s after a tap on him and plays his idle and
// tap animations. Seated on the chair (chairLogic) he neither walks nor stands up: his tap
// animation becomes drinking, when the wine is owned, followed by sleeping.
#include <vector>

#include "actors/MovableCreature.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/sequence.h"

class KnightCastleController : public MovableCreature {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;
    using MoveType = EMoveableCreautureCastleMoveType;
    enum class EKnightState { None = 0, Walk = 1, Idle = 2 };

    // What the hall's chair lends the seated knight; the hall items set it when they seat him.
    struct Chair {
        static inline bool knightVineAwailable = false;
        static inline AnimRef dringChairAnimation;
        static inline AnimRef sleepChairAnimation;
    };

    // --- fields, in declaration order ---
    float pauseTime = 0;
    float moveTime = 0;
    float distThreshold = 0.1f;
    float inputDistThreshold = 0.1f;
    engine::Ref<engine::GameObject> targetPoint;
    std::vector<engine::Ref<engine::GameObject>> patrolPoints;
    AnimRef idle_a, idle_b;
    std::vector<AnimRef> randomAnimations;
    EKnightState knightState = EKnightState::None;
    bool stopMotion = false;
    bool chairLogic = false;
    float tapIdleTime = 0;
    engine::SequenceHandle idleToPatroll;
    bool drinking = false;

    void Init();
    void StartTapIdle();
    void PlayRandomAnimation();
    engine::Sequence IEDrinkDelay(float delay);
    void HappyAnimation();
    engine::Sequence IEHappyDelay(float delay);
    void SetPatrolPoints(const std::vector<engine::Ref<engine::GameObject>>& points);
    void Idle();
    void ChangeMoveType(MoveType type);
    void ChangeState(EKnightState state);
    void ChangeTargetPointRandom();
    engine::Sequence EIdleStateToPatroll();

    void CreateureBehaviour() override;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;

private:
    void WalkPauseTimer();
    void Steering();
    void PatrolWalk();
    void WalkToTappedPoint();
    void Halt() { SetMotionVector({}, nullptr); }
    bool warnedFewAnimations_ = false;
};
