#pragma once
// A princess or the frog. In a level she is the princess to be saved: the level flow finds her
// through Princess::get, princess-run levels through Princess::all; on every game over she stands
// still, and on a princess-saved win she plays her rescue animation and then idles.
//
// In the castle she paces her hall (walks of 5 to 19 s, pauses of 7 s), walks to a spot the
// player taps, stands 2 s after a tap on her, carries her coin bubble and, when her coins are
// collected, thanks the player. Her walking runs once the castle has given her a patrol route, so a
// level's own walks of her are left alone.
#include <string>
#include <vector>

#include "actors/MovableCreature.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/anim/animation_reference.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "meta/castle/PrincessData.h"

class UISentences;

class Princess : public MovableCreature {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;
    using MoveType = EMoveableCreautureCastleMoveType;
    enum class EPrincessType { Princess = 0, Frog = 1 };
    enum class EPrincessState { None = 0, Walk = 1, Idle = 2, GiveReward = 3 };
    // Her skin family: which creature a princess-saved win brings to the castle, and whose hall a
    // castle creature lives in.
    using EPrincessSkin = PrincessData::EPrincessSkin;

    // The princess created last, or none.
    static Princess* get() { return get_.get(); }
    // Every princess that has run her first frame and is not destroyed, in that order.
    static inline std::vector<engine::Ref<Princess>> all;
    // Raised when a princess starts thanking the player for collected coins.
    static inline engine::Event<Princess*> CompleteRewardEvent;

    // --- fields, in declaration order ---
    std::string princessName;
    float pauseTime = 0;
    float _pauseTime = 7;
    float moveTime = 0;
    bool canGiveReward = false;
    bool doubleReward = false;
    std::vector<std::string> dialogSentences;
    engine::Ref<UISentences> uiSentencesHolder;
    float distThreshold = 0.1f;
    float inputDistThreshold = 0.1f;
    engine::Ref<engine::GameObject> targetPoint;
    std::vector<engine::Ref<engine::GameObject>> patrolPoints;
    EPrincessState princessState = EPrincessState::None;
    EPrincessType princessType = EPrincessType::Princess;
    AnimRef onSaveByHero, idle_a, idle_b, trade, angry, sing_a, talk;
    engine::PersistentEvent<> onPrincessSaved;
    EPrincessSkin princessSkin = EPrincessSkin::Olivia;
    bool stopMotion = false;
    std::vector<AnimRef> randomAnimations;
    bool saved = false;
    float ySavePosition = -100;
    float tapIdleTime = 0;
    engine::SequenceHandle idleToPatroll;
    bool sadAnimation = false;
    bool happyAnimation = false;
    bool allowFlipToPrince = true;

    void Init();
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent outcome);
    void ChangeState(EPrincessState state);
    void ChangeMoveType(MoveType type);
    void SetPatrolPoints(const std::vector<engine::Ref<engine::GameObject>>& points);
    void ChangeRewardState(bool state);
    void CompleteReward();
    void PlaySadAnimation();
    void PlayHappyAnimation();
    void PlayRandomAnimation();
    void StartTapIdle();
    void EnableUIHolder(bool hide);
    void SaySentence();
    void Idle();
    void ChangeTargetPointRandom();
    void ChangeTargetPointToFarthest();
    engine::Sequence IERewardTimeDelay(float delay);
    engine::Sequence IESadDelay(float delay);
    engine::Sequence IEHappyDelay(float delay);
    engine::Sequence EIdleStateToPatroll();

    void CreateureBehaviour() override;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static const char* MoveTypeName(MoveType type);

private:
    void WalkPauseTimer();
    void Steering();
    void PatrolWalk();
    void WalkToTappedPoint();
    void FallTrigger();
    // The standing animation after a walk: idle_b four times in five, else idle_a.
    void ChooseStandingAnimation();
    // Plays a mood animation (no lock, no loop, not forced, 0.2 s mix); its length, or -1 or 0.
    float PlayMood(AnimRef* animation);
    void Halt() { SetMotionVector({}, nullptr); }
    static inline engine::Ref<Princess> get_;
    bool castleWalk_ = false;  // the castle gave her a patrol route
    bool warnedNoRandom_ = false;
};
