/*
 * Drives a princess or frog from frame to frame. The base creature behaviour runs first; once a
 * patrol route is set, a timer chooses between walking and pausing, and steering then acts on that
 * choice, on a tapped spot or on a tap on her. Rewards and moods interrupt this by raising
 * stopMotion, playing a clip and starting a sequence that lowers the flag after the clip's length
 * and returns her to Walk. Static members share the princesses with other code, so creation and
 * destruction must keep them in step.
 */
#include "meta/Princess.h"

#include <algorithm>
#include <cmath>

#include "actors/CreatureSkeletonAnimator.h"
#include "core/flow/EventsController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/widgets/canvas.h"
#include "meta/castle/CastleWalk.h"
#include "meta/castle/UISentences.h"

LF_REGISTER_COMPONENT(Princess)
LF_REGISTER_METHOD(Princess, SaySentence)
LF_REGISTER_METHOD(Princess, Idle)

namespace {
// Static members outlive a run, so the reset hook drops the old princesses and listeners. The
// constant exists only for the registration its initializer performs.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    Princess::all.clear();
    Princess::CompleteRewardEvent.Clear();
});
}  // namespace

const char* Princess::MoveTypeName(MoveType type) {
    switch (type) {
        case MoveType::Patroll: return "Patroll";
        case MoveType::Input: return "Input";
        case MoveType::Tap: return "Tap";
        case MoveType::Null: return "Null";
    }
    return "Null";
}

void Princess::Serialize(engine::Archive& ar) {
    MovableCreature::Serialize(ar);
    ar("_pauseTime", _pauseTime);
    ar("dialogSentences", dialogSentences);
    ar("distThreshold", distThreshold);
    ar("inputDistThreshold", inputDistThreshold);
    ar("princessType", princessType);
    ar("onSaveByHero", onSaveByHero);
    ar("idle_a", idle_a);
    ar("idle_b", idle_b);
    ar("trade", trade);
    ar("angry", angry);
    ar("sing_a", sing_a);
    ar("talk", talk);
    ar("onPrincessSaved", onPrincessSaved);
    ar("princessSkin", princessSkin);
    ar("randomAnimations", randomAnimations);
    ar("ySavePosition", ySavePosition);
    ar("allowFlipToPrince", allowFlipToPrince);
}

void Princess::Awake() {
    MovableCreature::Awake();
    Init();
    EventsController::OnGameOver.Add(this, &Princess::OnGameOver);
}

void Princess::Start() {
    MovableCreature::Start();
    all.emplace_back(this);
    if (UISentences* b = uiSentencesHolder.get()) b->ShowAdPanel(false);
}

void Princess::OnDestroy() {
    MovableCreature::OnDestroy();
    // The sweep also drops references that are already dead. The shared latest princess is cleared
    // only if it is this one, so destroying an older princess leaves a newer one in place.
    std::erase_if(all, [this](const engine::Ref<Princess>& p) { return !p || p.get() == this; });
    if (get_.get() == this) get_.reset();
    EventsController::OnGameOver.Remove(this, &Princess::OnGameOver);
}

void Princess::Init() {
    moveTime = static_cast<float>(engine::Random::Global().Range(5, 19));
    // This sets both the running pause and its refill value, so a _pauseTime loaded before Awake
    // is replaced by 7.
    pauseTime = _pauseTime = 7;
    get_ = this;
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody2D>();
    if (!m_creatureAnimator) m_creatureAnimator = GetComponentInChildren<CreatureSkeletonAnimator>();
}

void Princess::OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent outcome) {
    StopCharacter(1000);
    if (condition != WinLooseCondition::Condition::PRINCESS_SAVED || outcome != Core::EGameEvent::Win) return;
    CreatureSkeletonAnimator* a = GetAnimator();
    if (a) {
        a->PlayAnimation(onSaveByHero.get(), false, false, 0.1f);
        // The completion callback may run after the animator is gone, so it holds a Ref and checks
        // it instead of keeping the raw pointer.
        engine::Ref<CreatureSkeletonAnimator> animator(a);
        a->AddOnAnimationCompleteEvent([animator](engine::TrackEntry*) {
            if (CreatureSkeletonAnimator* x = animator.get()) x->PlayAnimation(x->idle.get(), true, false, 0.1f);
        });
    }
    // Raised even without an animator, so the rescue's listeners do not depend on the animation.
    onPrincessSaved.Invoke();
}

// ---------------------------------------------------------------- each frame
void Princess::CreateureBehaviour() {
    // While stopMotion is set, neither the base behaviour nor the walk and pause timers advance;
    // they resume where they stood. The timer runs before steering so that steering sees the state
    // chosen in this frame.
    if (!stopMotion) {
        MovableCreature::CreateureBehaviour();
        if (castleWalk_) {
            WalkPauseTimer();
            Steering();
        }
    }
    // Outside the stopMotion check, so a frog's fall is noticed even while she is held still.
    FallTrigger();
}

// Saves a frog once her height is at or below ySavePosition. The saved flag makes this happen
// once, though the test runs each frame; without persistent calls on the event the frog is never
// marked saved here.
void Princess::FallTrigger() {
    if (saved || princessType != EPrincessType::Frog || onPrincessSaved.persistentCalls().empty()) return;
    if (transform().position().y > ySavePosition) return;
    saved = true;
    onPrincessSaved.Invoke();
}

// Counts down the walk, then the pause, then draws a new walk and target. Each walking frame
// refills the pause, so a drawn walk of 12 s is followed by the full 7 s. Only patrolling uses up
// this time; during a tap or a walk to a tapped spot both counters hold.
void Princess::WalkPauseTimer() {
    if (moveType != MoveType::Patroll) return;
    const float dt = engine::Time::deltaTime;
    if (moveTime > 0) {
        moveTime -= dt;
        ChangeState(EPrincessState::Walk);
        pauseTime = _pauseTime;
    } else if (pauseTime > 0) {
        pauseTime -= dt;
        ChangeState(EPrincessState::Idle);
    } else {
        moveTime = static_cast<float>(engine::Random::Global().Range(5, 19));
        ChangeTargetPointRandom();
    }
}

void Princess::Steering() {
    // A tapped point wins over patrol and over the standing time after a tap, so it is tested
    // before the switch.
    if (castle_walk::HasPoint(movePosition)) ChangeMoveType(MoveType::Input);
    switch (moveType) {
        case MoveType::Tap:
            if (tapIdleTime > 0) tapIdleTime -= engine::Time::deltaTime;
            else ChangeMoveType(MoveType::Patroll);
            break;
        case MoveType::Input: WalkToTappedPoint(); break;
        case MoveType::Patroll:
            if (princessState == EPrincessState::Idle) Halt();
            else if (princessState == EPrincessState::Walk) PatrolWalk();
            break;
        case MoveType::Null: break;
    }
}

void Princess::PatrolWalk() {
    if (stopMotion) return;
    if (castle_walk::PatrolStep(*this, targetPoint.get(), distThreshold)) ChangeTargetPointRandom();
}

void Princess::WalkToTappedPoint() {
    if (stopMotion || !castle_walk::TappedPointStep(*this, inputDistThreshold)) return;
    ChooseStandingAnimation();
    // Stopping the earlier wait before starting another keeps a single countdown, so an old one
    // cannot cut the new 5 s short.
    idleToPatroll.Stop();
    idleToPatroll = StartCoroutine(EIdleStateToPatroll());
}

// Only sets which clip the animator treats as idle. A draw of 0.15 gives idle_a and 0.7 gives
// idle_b; if either clip is absent the present idle stays.
void Princess::ChooseStandingAnimation() {
    CreatureSkeletonAnimator* a = GetAnimator();
    if (!a || !idle_a || !idle_b) return;
    a->idle = engine::Random::Global().Value() > 0.2f ? idle_b : idle_a;
}

engine::Sequence Princess::EIdleStateToPatroll() {
    // With the walk time also used up, the return to patrol then begins a new walk at once instead
    // of finishing the old pause.
    pauseTime = 0;
    co_await engine::WaitForSeconds(5);
    ChangeMoveType(MoveType::Patroll);
    ChangeTargetPointToFarthest();
    idleToPatroll = {};
}

// ---------------------------------------------------------------- states
void Princess::ChangeMoveType(MoveType type) {
    if (type == moveType) return;
    moveType = type;
    engine::Log::Info(std::string("Change move type to: ") + MoveTypeName(type));
    if (type == MoveType::Input || type == MoveType::Tap)
        if (UISentences* b = uiSentencesHolder.get()) b->ShowAdPanel(false);
}

void Princess::ChangeState(EPrincessState state) {
    // The walk timer asks for its state every frame; this return limits the bubble changes and the
    // random idle pick to the moment of entry.
    if (state == princessState) return;
    princessState = state;
    UISentences* bubble = uiSentencesHolder.get();
    switch (state) {
        case EPrincessState::Idle:
            if (doubleReward) {
                CreatureSkeletonAnimator* a = GetAnimator();
                if (trade) {
                    // A panel placed at the top stays there. Otherwise it follows the animator's
                    // curDir, and goes left when there is no animator.
                    if (bubble && bubble->adPanelSide != UISentences::RewardPanelSide::Top)
                        bubble->adPanelSide = a && a->curDir ? UISentences::RewardPanelSide::Right : UISentences::RewardPanelSide::Left;
                    if (a) a->idle = trade;
                } else {
                    ChooseStandingAnimation();
                }
                if (bubble) bubble->ShowAdPanel(true);
            } else {
                if (bubble) bubble->ShowAdPanel(false);
                ChooseStandingAnimation();
            }
            break;
        case EPrincessState::Walk:
            if (bubble) bubble->ShowAdPanel(false);
            break;
        default: break;
    }
}

// Turns on the castle walk, which stays off until this call. An empty list is logged and leaves
// the target point as it was.
void Princess::SetPatrolPoints(const std::vector<engine::Ref<engine::GameObject>>& points) {
    patrolPoints = points;
    castleWalk_ = true;
    if (points.empty()) engine::Log::Error(gameObject()->name() + ": no patrol points; she stands in her hall");
    ChangeTargetPointRandom();
    ChangeState(EPrincessState::Walk);
}

void Princess::ChangeTargetPointRandom() {
    if (engine::GameObject* p = castle_walk::RandomPoint(patrolPoints)) targetPoint = p;
}

// The first live point at a non-zero distance sets the reference, and the last listed point
// farther than that becomes the target. If none is farther, or no reference is found, the target
// is kept.
void Princess::ChangeTargetPointToFarthest() {
    const engine::Vec3 me = transform().position();
    float reference = -1;
    size_t i = 0;
    for (; i < patrolPoints.size(); ++i) {
        engine::GameObject* p = patrolPoints[i].get();
        if (!p) continue;
        const float d = castle_walk::PlaneDistance(me, p->transform().position());
        if (d == 0) continue;  // a point where she stands is no reference
        reference = d;
        break;
    }
    if (reference < 0) return;
    for (const auto& ref : patrolPoints)
        if (engine::GameObject* p = ref.get(); p && castle_walk::PlaneDistance(me, p->transform().position()) > reference) targetPoint = p;
}

// ---------------------------------------------------------------- rewards
void Princess::ChangeRewardState(bool state) {
    UISentences* bubble = uiSentencesHolder.get();
    // Without a bubble the reward flag is left unchanged too.
    if (!bubble) return;
    canGiveReward = state;
    if (state && !(bubble->rewardPanel && bubble->rewardPanel->activeSelf())) bubble->EnableRewardPanel();
}

void Princess::CompleteReward() {
    // Written directly because ChangeState has no work for GiveReward. While it holds,
    // PlaySadAnimation does nothing; it is set before the event, so listeners already see it.
    princessState = EPrincessState::GiveReward;
    stopMotion = true;
    CreatureSkeletonAnimator* a = GetAnimator();
    const float d = a ? a->PlayAnimation(a->happy.get(), 0, false, false, 0.2f) : -1;
    Halt();
    StartCoroutine(IERewardTimeDelay(d));
    CompleteRewardEvent.Invoke(this);
}

engine::Sequence Princess::IERewardTimeDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    stopMotion = false;
    ChangeRewardState(false);
    // Walk may be brief: if she patrols with pause time left, the next timer step puts her back to
    // Idle, which refreshes the bubble and idle clip.
    ChangeState(EPrincessState::Walk);
}

// ---------------------------------------------------------------- moods
float Princess::PlayMood(AnimRef* animation) {
    CreatureSkeletonAnimator* a = GetAnimator();
    const float d = a ? a->PlayAnimation(animation ? animation->get() : nullptr, 0, false, false, 0.2f) : -1;
    Halt();
    return d;
}

void Princess::PlaySadAnimation() {
    if (princessState == EPrincessState::GiveReward) return;
    stopMotion = true;
    // A mood already playing keeps its clip, and its own delay sequence releases stopMotion.
    if (sadAnimation || happyAnimation) return;
    const float d = PlayMood(&angry);
    StartCoroutine(IESadDelay(d));
    sadAnimation = true;
}

engine::Sequence Princess::IESadDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    sadAnimation = false;
    stopMotion = false;
    ChangeState(EPrincessState::Walk);
}

void Princess::PlayHappyAnimation() {
    stopMotion = true;
    happyAnimation = true;
    // Falls back to talk when sing_a is not set.
    const float d = PlayMood(sing_a ? &sing_a : &talk);
    StartCoroutine(IEHappyDelay(d));
}

void Princess::PlayRandomAnimation() {
    // An empty list must leave before stopMotion is raised, or nothing would lower it again. It
    // would also make the last index below -1. The error is logged once per princess.
    if (randomAnimations.empty()) {
        if (!warnedNoRandom_) engine::Log::Error(gameObject()->name() + ": no random animations; the tap reaction is skipped");
        warnedNoRandom_ = true;
        return;
    }
    stopMotion = true;
    happyAnimation = true;
    // The upper bound is the last valid index: 2 for three clips.
    const int i = engine::Random::Global().Range(0, static_cast<int>(randomAnimations.size()) - 1);
    const float d = PlayMood(&randomAnimations[static_cast<size_t>(i)]);
    // Shares the happy flag and its delay with PlayHappyAnimation, so a sad clip cannot start over
    // either.
    StartCoroutine(IEHappyDelay(d));
}

engine::Sequence Princess::IEHappyDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    stopMotion = false;
    happyAnimation = false;
    ChangeState(EPrincessState::Walk);
}

void Princess::StartTapIdle() {
    // Steering counts these 2 s down and then returns her to patrol; another tap on her starts
    // them afresh.
    tapIdleTime = 2;
    ChangeMoveType(MoveType::Tap);
    Halt();
}

// ---------------------------------------------------------------- bubble
void Princess::EnableUIHolder(bool hide) {
    UISentences* bubble = uiSentencesHolder.get();
    if (!bubble) return;
    // The panel takes the opposite of hide, while the alpha hides or shows the whole canvas group.
    bubble->RefreshAdPanel(!hide);
    if (engine::CanvasGroup* g = bubble->canvasGroup.get()) g->alpha = hide ? 0.0f : 1.0f;
}

void Princess::SaySentence() {
    // Spoken when she has no sentences of her own; only lines from her list are logged.
    std::string line = "Hi";
    if (!dialogSentences.empty()) {
        line = dialogSentences[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(dialogSentences.size()) - 1))];
        engine::Log::Info(" Princess say " + line);
    }
    if (UISentences* b = uiSentencesHolder.get()) b->SetText(line);
}

void Princess::Idle() { Halt(); }
