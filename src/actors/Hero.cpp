/*
 * Runs the knight from three sides: per-frame and physics steps, a walking coroutine, and
 * callbacks from the level flow. The HeroMovement phase, a landing, or idling during PlayerInput
 * asks for a walk through StartMoveToPoint; IEMoveToNextPathPoint then steers with SetMotionVector
 * until no point is left or a target is found. Physics contacts are gathered between stuck checks
 * and used to pick a rock to break. Taking gold, dying and staying in a stuck zone each end in
 * EventsController::OnCondition. OnCreate subscribes to the flow events and OnDestroy has to undo
 * exactly those subscriptions.
 */
#include "actors/Hero.h"

#include "actors/UI_MoveJoystick.h"

#include <cmath>
#include <string>

#include "actors/CameraController.h"
#include "actors/CreatureSkeletonAnimator.h"
#include "actors/KnightPathPoint.h"
#include "actors/TagController.h"
#include "actors/UI_MoveJoystick.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/Core.h"
#include "engine/application.h"
#include "engine/fx/particle_system.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "liquids/PollRockOrVapor.h"
#include "mechanics/Chest.h"
#include "mechanics/TakebleObject.h"

LF_REGISTER_COMPONENT(Hero)

using engine::Log;
using engine::Vec2;
using engine::Vec3;
using Phase = GameplayController::EGameplayState;

namespace {
// Both events are static and outlive any single knight, so their listeners are dropped at a run
// reset; otherwise handlers of the previous run would still be called.
[[maybe_unused]] const int kResetEvents = engine::RunState::OnReset([] {
    Hero::PlayerTakeCoin.Clear();
    Hero::LastPointReached.Clear();
});
constexpr Vec3 kUp{0, 1, 0};
constexpr int kPlayerLayer = 12, kGoldLayer = 11;

GameplayController* Level() { return GameplayController::Get(); }
bool InPhase(Phase p) {
    GameplayController* gc = Level();
    return gc && gc->gameplayState == p;
}
float Distance2D(Vec3 a, Vec3 b) { return Vec2::Distance(a.xy(), b.xy()); }
bool DevKeyDown(engine::KeyCode key) { return engine::Application::DevMode() && engine::Input::GetKeyDown(key); }
}  // namespace

// Without a knight this yields the origin, so centerPosition gives (0, 1, 0). Callers that must
// tell "no knight" from "knight at the origin" have to test instance() themselves.
Vec3 Hero::position() {
    Hero* h = instance();
    return h ? h->transform().position() : Vec3{};
}
Vec3 Hero::centerPosition() { return position() + kUp; }
// Falls back to the knight's own position when he has no knife object, and through position() to
// the origin when there is no knight.
Vec3 Hero::knifePosition() {
    Hero* h = instance();
    engine::GameObject* k = h ? h->knifeObject.get() : nullptr;
    return k ? k->transform().position() : position();
}

void Hero::Serialize(engine::Archive& ar) {
    FightingCreature::Serialize(ar);
    ar("suckDelay", suckDelay);
    ar("dieChainSoul", dieChainSoul);
    ar("runForDoor", runForDoor);
    ar("killStoneByPickaxe", killStoneByPickaxe);
    ar("meetPrincess", meetPrincess);
    ar("randomOnFinishAnimations", randomOnFinishAnimations);
    ar("idleAdditionalAnimations", idleAdditionalAnimations);
    ar("ghostTransform", ghostTransform);
    ar("manualMovement", manualMovement);
    ar("m_health", m_health);
    ar("suckPoint", suckPoint);
    ar("knifeObject", knifeObject);
    ar("KnightFall", KnightFall);
}

// ---------------------------------------------------------------- life
void Hero::OnCreate() {
    FightingCreature::OnCreate();
    instance_ = this;
    EventsController::OnGamePhaseChanged.Add(this, &Hero::OnGameplayStateChanged);
    EventsController::OnGameOver.Add(this, &Hero::OnGameOver);
    if (CreatureSkeletonAnimator* a = GetAnimator()) {
        // The second link of the win chain gets this knight's finish alternatives, which is why
        // the chain needs at least two links; the first link keeps its own setup. OnGameOver later
        // plays this chain for wins other than a saved princess.
        if (a->win.chainAnimations.size() >= 2) a->win.chainAnimations[1].randomAnimations = randomOnFinishAnimations;
        else if (!randomOnFinishAnimations.empty())
            Log::Error("[" + gameObject()->name() + "] win chain has fewer than two links: the finish alternatives are not used");
    }
    EventsController::OnGameStart.Add(this, &Hero::IsGameStart);
    if (engine::ParticleSystem* fx = KnightFall.get()) fx->Stop();
}

void Hero::OnDisable() {
    // Layer collision is a setting of the whole physics world, not of this knight. It is restored
    // only if he switched it off himself, or the next level would start with gold he passes
    // through.
    if (ignoreGold) engine::Physics2D::IgnoreLayerCollision(kPlayerLayer, kGoldLayer, false);
    FightingCreature::OnDisable();
}

void Hero::OnDestroy() {
    FightingCreature::OnDestroy();
    EventsController::OnGamePhaseChanged.Remove(this, &Hero::OnGameplayStateChanged);
    EventsController::OnGameOver.Remove(this, &Hero::OnGameOver);
    EventsController::OnGameStart.Remove(this, &Hero::IsGameStart);
}

// m_health takes precedence over the inherited health. With neither assigned the knight counts as
// alive, so triggers and idle animations keep working.
bool Hero::HealthLeft() const {
    const Health* h = m_health.get() ? m_health.get() : health.get();
    return !h || h->health > 0;
}

// ---------------------------------------------------------------- frame
void Hero::CreateureBehaviour() {
    FightingCreature::CreateureBehaviour();
    CreatureSkeletonAnimator* a = GetAnimator();
    // Developer keys, only with the developer tools on.
    if (a) {
        if (DevKeyDown(engine::KeyCode::Keypad3)) a->PlayAnimation(a->onHit.get(), false, true, 0.1f);
        if (DevKeyDown(engine::KeyCode::Keypad1)) a->PlayAnimation(dieChainSoul, true);
        if (DevKeyDown(engine::KeyCode::Keypad2)) a->PlayAnimation(a->win, true);
    }
    IdleAnimations();
    if (GetState() == ECreatureState::IDLE && InPhase(Phase::PlayerInput)) {
        // The walk request is repeated every 1.5 s while he idles in PlayerInput, because a route
        // that was closed at the last attempt may have opened since. The first attempt waits 2 s,
        // the field's initial value.
        if (t_newPointTime > 0) {
            t_newPointTime -= engine::Time::deltaTime;
        } else {
            t_newPointTime = 1.5f;
            StartMoveToPoint();
        }
    }
    LandingDust();
}

void Hero::IdleAnimations() {
    GameplayController* gc = Level();
    if (!gc || gc->gameplayState == Phase::GameOver || gc->gameplayState == Phase::WaithHeroCombat || !HealthLeft()) return;
    // The timer runs only while he stands on the ground without wanting to move; walking or
    // falling pauses it and does not reset it.
    if (!isGrounded || motionDirrectionRaw != Vec3{}) return;
    if (t_newIdleAnimationTime > 0) {
        t_newIdleAnimationTime -= engine::Time::deltaTime;
        return;
    }
    if (idleAdditionalAnimations.empty()) return;
    const int i = engine::Random::Global().Range(0, static_cast<int>(idleAdditionalAnimations.size()) - 1);
    engine::AnimationReference* anim = idleAdditionalAnimations[static_cast<size_t>(i)].get();
    if (!anim) return;
    const float d = anim->Duration();
    // The wait is counted from the start of the clip, so its length is added: a 2 s clip gives 17
    // to 22 s, which leaves 15 to 20 s of plain idling after it ends.
    t_newIdleAnimationTime = engine::Random::Global().Range(d + 15, d + 20);
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(anim);
    Log::Info("play idle animation: " + anim->AnimationName());
}

// Measures air time from OnLooseGround, which arms helpPlayParticles, to the next grounded frame.
// A 0.5 s fall raises dust and disarms the check; a 0.2 s hop only zeroes the timer. Before the
// game start event nothing is measured, so the knight's initial drop into place makes no dust.
void Hero::LandingDust() {
    if (!IsGameStartHelper || !helpPlayParticles) return;
    fallTimer += engine::Time::deltaTime;
    if (!isGrounded || isPlayGroundParticles) return;
    if (fallTimer > 0.3f) {
        Log::Info(std::to_string(fallTimer));
        fallTimer = 0;
        isPlayGroundParticles = true;
        helpPlayParticles = false;
        if (engine::ParticleSystem* fx = KnightFall.get(); fx && !fx->isPlaying()) {
            // A copy is spawned at the landing spot, so the dust stays there when he walks on; it
            // is destroyed after 3 s.
            engine::GameObject* copy = engine::Instantiate(fx->gameObject(), transform().position(), transform().rotation());
            if (copy) Destroy(copy, 3.0f);
        }
    } else {
        fallTimer = 0;
    }
}

void Hero::OnLooseGround() {
    isPlayGroundParticles = false;
    helpPlayParticles = true;
}

// ---------------------------------------------------------------- physics step
void Hero::CreateureBehaviourFixed() {
    FightingCreature::CreateureBehaviourFixed();
    if (!Level()) return;
    // Manual control replaces the motion vector on each physics step, taking only the horizontal
    // part of the joystick.
    if (manualMovement) SetMotionVector(Vec3{UI_MoveJoystick::GetDirrection("move").x, 0, 0}, nullptr);
    if (DevKeyDown(engine::KeyCode::W)) transform().SetPosition(transform().position() + kUp * 4.0f);
}

// Contacts pile up here until StuckDetectionLogic has used them. That method empties the list on
// both of its exits, so a rock he no longer touches cannot be chosen later and the list cannot
// grow without end.
void Hero::M_OnCollisionStay(const engine::Collision2D& c) {
    if (InPhase(Phase::GameOver)) return;
    if (engine::GameObject* g = c.gameObject()) onCollisionStayGO.emplace_back(g);
}

void Hero::StuckDetectionLogic() {
    // A knight the duel keeps hidden, or one who has won his level, stands still as he should: he is
    // not stuck and looks for no rock.
    engine::Rigidbody2D* body = m_rigidbody.get();
    WinLooseCondition* rules = WinLooseCondition::Get();
    if ((body && !body->simulated()) || finished_ || (rules && rules->EndState())) {
        ExitFromStuck(0);
        onCollisionStayGO.clear();
        return;
    }
    FightingCreature::StuckDetectionLogic();
    BreakRockAhead();
    onCollisionStayGO.clear();
}

// Needs three things at once: he is stuck, the pause after the previous rock is over, and he wants
// to move sideways. Without a horizontal direction there would be no "ahead" to judge rocks by.
void Hero::BreakRockAhead() {
    if (!stuckInPlaceToLong || engine::Time::time <= t_nextStoneKillTime || motionDirrectionRaw.x == 0) return;
    const int rockLayer = engine::Layers::NameToLayer("Rock");
    const Vec2 from = (transform().position() + kUp * 0.75f).xy();
    engine::GameObject* best = nullptr;
    float bestScore = 0;
    for (const engine::Ref<engine::GameObject>& ref : onCollisionStayGO) {
        engine::GameObject* g = ref.get();
        if (!g || g->layer() != rockLayer) continue;
        // The score is highest for the rock lying most directly in the walking direction, seen
        // from 0.75 above his feet. Walking right with direction (1, 0), a rock straight ahead
        // scores 1, one at an offset of (0.6, 0.8) scores 0.6, and one behind him is negative and
        // skipped.
        const float score = Vec2::Dot((g->transform().position().xy() - from).Normalized(), motionDirrectionRaw.xy());
        if (score < 0) continue;
        if (!best || score > bestScore) {
            best = g;
            bestScore = score;
        }
    }
    if (!best) {
        // A knight stuck where no rock can be broken is part of a lost level, not a fault.
        Log::Warning("STUCK AND NULL STONE LVL: " + std::to_string(LevelsManager::GetCurLevel()));
        return;
    }
    Log::Info("Meet rock, kill him");
    FlipByDirrection(best->transform().position().x - transform().position().x);
    engine::AnimationReference* pick = killStoneByPickaxe.get();
    const float d = pick ? pick->Duration() : 0;
    // Both timers cover the swing. With a 1.2 s clip the next rock has to wait 2.2 s and
    // t_stuckTime is set to -1.5, so standing still for the swing does not count as being stuck
    // again. Without a clip d is 0 and the rock is still removed.
    t_nextStoneKillTime = static_cast<float>(engine::Time::time) + d + 1;
    t_stuckTime = -0.3f - d;
    if (CreatureSkeletonAnimator* a = GetAnimator(); a && pick) a->PlayAnimation(pick, false, true, 0.05f);
    StopCharacter(d);
    StartCoroutine(RemoveRock(best));
    stuckInPlaceToLong = false;
}

engine::Sequence Hero::RemoveRock(engine::Ref<engine::GameObject> rock) {
    // The delay is fixed and does not follow the clip's length, so a pickaxe animation with a
    // different moment of impact needs this number changed too.
    co_await engine::WaitForSeconds(0.8f);
    engine::GameObject* g = rock.get();
    if (!g) co_return;  // gone in the meantime
    // An object on the rock layer without a Rock component has no breaking routine of its own and
    // is simply destroyed.
    if (Rock* r = g->GetComponent<Rock>()) r->DestrotRock();
    else Destroy(g);
}

// ---------------------------------------------------------------- the walk
void Hero::MoveToTransform(engine::Transform* target, engine::GameObject* owner) {
    if (!target) return;
    // Only the horizontal difference counts, normalized to one unit, so height is ignored and the
    // walking speed does not depend on the distance.
    SetMotionVector(Vec3{target->position().x - transform().position().x, 0, 0}.Normalized(), owner);
}

bool Hero::IsDoneMoveTo(engine::Transform* target, float okDist) const {
    return target && Distance2D(transform().position() + kUp * 0.5f, target->position()) > okDist;
}

bool Hero::IsDoneMoveTo(engine::Transform* target, float okDist, float& distance) const {
    distance = target ? Distance2D(transform().position() + kUp * 0.5f, target->position()) : 0;
    return target && distance < okDist;
}

// The outer loop picks points, the inner one walks to the current point. Each pass that does not
// leave its loop waits a frame, which keeps the coroutine from hanging the game. The point is held
// in a weak reference and fetched again after each wait, since it may be destroyed in between.
engine::Sequence Hero::IEMoveToNextPathPoint() {
    bool finishReached = false;
    engine::Ref<KnightPathPoint> current;
    engine::Transform* me = &transform();
    for (;;) {
        KnightPathPoint* p = KnightPathPoint::GetNextAwailablePoint(me, true);
        if (!p) break;
        current = p;
        nextPathPoint = p;
        Log::Info("Next point for knight: " + p->gameObject()->name());
        float stuckTime = 0, bestDistance = 999;
        for (;;) {
            p = current.get();
            if (!p || p->isPointPassedFor(me)) break;
            const float d = Distance2D(transform().position() + kUp * 0.5f, p->transform().position());
            if (d < p->okDistance) {
                // Marking the point passed is what ends the inner loop: the next pass finds
                // isPointPassedFor true and leaves, and the outer loop asks for the following
                // point.
                p->SetPointPassed(me);
                KnightPathPoint::SetKinghtPassedPoint(p, me);
                co_await engine::NextFrame();
                continue;
            }
            // He does not steer toward such a point; the loop just waits until he comes within
            // okDistance by other means or the point is marked passed.
            if (p->pointType == KnightPathPoint::EPointType::PathPointNotWalkable) {
                Log::Info(p->gameObject()->name() + " Wait while reach point");
                co_await engine::NextFrame();
                continue;
            }
            // Time counts against him only while he is clearly farther away than his best. From a
            // best of 5 the stored value is 4.95, so the clock runs beyond 5.15, and coming below
            // 4.95 resets it.
            if (d > bestDistance + 0.2f) stuckTime += engine::Time::deltaTime;
            if (stuckTime > 0.4f) {
                // Giving up also requires that he is on the ground and really trying to walk. In
                // the air the clock is reset, so a fall away from the point is not taken for
                // failure.
                if (isGrounded && motionDirrection.Length() > 0.9f) break;  // no progress: give it up
                if (!isGrounded) stuckTime = 0;
            }
            if (!isGrounded) stuckTime = 0;
            if (d < bestDistance) {
                stuckTime = 0;
                bestDistance = 0.99f * d;
            }
            // While something else carries him, his motion vector is left alone here and after the
            // loop, so the walk does not work against the carrier.
            if (!CarriedByAnother()) MoveToTransform(&p->transform(), nullptr);
            co_await engine::NextFrame();
        }
        if (!CarriedByAnother()) SetMotionVector(Vec3{}, nullptr);
        if (KnightPathPoint* reached = current.get(); reached && reached->pointType == KnightPathPoint::EPointType::FinishPoint) {
            // Remembered so that the end of the walk does not send OnKnightMotionDone after
            // OnKnightFinishDone.
            finishReached = true;
            if (GameplayController* gc = Level()) gc->OnKnightFinishDone();
            if (CreatureSkeletonAnimator* a = GetAnimator(); a && !a->IsPlayChain(a->win)) a->PlayAnimationChain(a->win, false);
        }
        if (FindClosestTarget()) break;  // the fight takes over
        co_await engine::NextFrame();
    }
    if (KnightPathPoint* p = current.get(); p && p->IsDeadEnd(me) && !LastPointReached.Empty()) LastPointReached.Invoke();
    if (!finishReached)
        if (GameplayController* gc = Level()) gc->OnKnightMotionDone();
    if (Chest* chest = Chest::instance()) {
        const Vec3 dir = (chest->transform().position() - transform().position()).Normalized();
        const Vec2 eye = (transform().position() + kUp).xy();
        // The chest must lie within roughly 20 degrees of the horizontal, and the line from one
        // unit above his feet must pass Linecast. A chest 4 to the right and 1 up gives 0.24 and
        // qualifies; 4 right and 2 up gives 0.45 and does not.
        if (std::fabs(Vec3::Dot(kUp, dir)) < 0.35f && KnightPathPoint::Linecast(eye, chest->transform().position().xy())) {
            Log::Info("Chest found");
            if (IsDoneMoveTo(&chest->transform(), 0.5f)) {
                MoveToTransform(&chest->transform(), nullptr);
                co_await engine::NextFrame();
            }
        } else {
            Log::Info("Chest does not visible");
        }
    }
    motionState = EMotionState::WaitForInput;
    // Dropping the handle marks the walk as over, so OnGameplayStateChanged can start a new one.
    moveToNextPoint = {};
}

bool Hero::NextPointAwailable() const { return !KnightPathPoint::allPoints.empty(); }
// Turns him toward x = 0: at x = -3 the value passed is 3, which faces right.
void Hero::FlipKnightAtAwake() { FlipByDirrection(-transform().position().x); }
void Hero::ResetIdleAnimationTimer(float addDelay) {
    t_newIdleAnimationTime = engine::Random::Global().Range(addDelay + 15, addDelay + 20);
}

// Switches only the drawing; physics, timers and the walk go on while he is invisible.
void Hero::SetVisible(bool visible) {
    if (CreatureSkeletonAnimator* a = GetAnimator())
        if (engine::SkeletonAnimation* s = a->skeletonAnimation.get()) s->meshRenderer().enabled = visible;
}

// ---------------------------------------------------------------- level flow
void Hero::OnGameplayStateChanged(Phase state) {
    if (state == Phase::GameOver) {
        StopCharacter(100);
        return;
    }
    // A running walk is not started twice, and a knight in the air is left to OnGrounded, which
    // requests the walk once he lands.
    if (state == Phase::HeroMovement && !moveToNextPoint.IsRunning() && isGrounded) {
        motionState = EMotionState::Motion;
        StartMoveToPoint();
        t_newIdleAnimationTime = engine::Random::Global().Range(15.0f, 20.0f);
    }
}

void Hero::OnGrounded() {
    FightingCreature::OnGrounded();
    // With an enemy in reach the landing leads into the fight, so no walk is requested.
    if (FindClosestTarget() && currentTarget.get()) return;
    StartMoveToPoint();
}

void Hero::OnStateChanged(ECreatureState newState) {
    if (newState == ECreatureState::COMBAT)
        if (GameplayController* gc = Level()) gc->SetGamePhase(Phase::WaithHeroCombat);
}

void Hero::OnDoneCombat() {
    FightingCreature::OnDoneCombat();
    // The phase goes back only if it is still the combat phase set by OnStateChanged; a game over
    // declared during the fight must not be overwritten.
    if (GameplayController* gc = Level(); gc && gc->gameplayState == Phase::WaithHeroCombat) gc->SetGamePhase(Phase::HeroMovement);
}

void Hero::PlayerWin(WinLooseCondition::Condition condition) {
    // Set before the state change and the event, so that StuckDetectionLogic already treats him as
    // finished whatever those two set off.
    finished_ = true;
    if (Core* core = Core::Get()) core->SetCurrentState(Core::State::Win);
    EventsController::OnCondition.Invoke(condition);
}

void Hero::TakeObject(TakebleObject* object) {
    // Other object types are ignored here, yet the trigger that calls this still stops the knight.
    if (!object || object->ObjectType() != TakebleObject::Type::CONTAINER) return;
    curTakebleObject = object;
    OpenGoldChest();
}

void Hero::OpenGoldChest() {
    if (TakebleObject* t = curTakebleObject.get()) t->Take();
    PlayerWin(WinLooseCondition::Condition::PLAYER_GET_GOLD);
}

// ---------------------------------------------------------------- triggers
void Hero::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !HealthLeft()) return;
    const int gold = engine::Layers::NameToLayer("Gold");
    const int pickable = engine::Layers::NameToLayer("Pickable");
    engine::GameObject* own = other->gameObject();
    // Loose gold is judged by the collider's own object. Anything else is judged by its root,
    // because a chest's collider may sit on a child that has neither the layer nor the tag.
    engine::GameObject* obj = own->layer() == gold ? own : own->transform().root()->gameObject();
    if (obj->layer() == gold || obj->layer() == pickable) {
        if (obj->CompareTag(TagController::Name(TagController::Tag::TakebleObject))) {
            TakeObject(obj->GetComponent<TakebleObject>());
            // A hold of 100000 s, more than a day, amounts to the rest of the level.
            StopCharacter(100000);
        } else {
            StopCharacter(100000);
            GameplayController* gc = Level();
            WinLooseCondition* rules = WinLooseCondition::Get();
            // The win is declared for the first piece of gold only: ignoreGold blocks the rest of
            // the heap, and an end already reached or coins already being collected block it as
            // well.
            if (!(gc && gc->suckingCoins) && !ignoreGold && !(rules && rules->EndState())) {
                // From here on he no longer collides with the gold layer, so the remaining coins
                // do not push him; OnDisable undoes it.
                engine::Physics2D::IgnoreLayerCollision(kPlayerLayer, kGoldLayer, true);
                ignoreGold = true;
                CreatureSkeletonAnimator* a = GetAnimator();
                if (engine::GameObject* knife = knifeObject.get(); knife && a && a->curDir) {
                    Vec3 p = knife->transform().localPosition();
                    // The knife's local x is mirrored to match the side given by curDir.
                    knife->transform().SetLocalPosition({-p.x, p.y, p.z});
                }
                PlayerWin(WinLooseCondition::Condition::PLAYER_GET_GOLD);
                // The lambda captures nothing and uses the static event, so it does not depend on
                // the knight's own fields when it runs.
                Invoke([] {
                    if (!PlayerTakeCoin.Empty()) PlayerTakeCoin.Invoke();
                }, suckDelay);
            }
        }
    }
    // The tag is read from the collider's own object, not the root. stuckStarted_ stays set after
    // the countdown has run out, so one stay reports at most once; leaving the zone stops the
    // countdown and allows a new one.
    if (own->CompareTag(TagController::Name(TagController::Tag::StuckCollider)) && !stuckStarted_) {
        stuckStarted_ = true;
        stuckSequence = StartCoroutine(StuckCountdown());
    }
}

void Hero::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(TagController::Name(TagController::Tag::StuckCollider))) return;
    if (!stuckStarted_) return;
    stuckSequence.Stop();
    stuckSequence = {};
    stuckStarted_ = false;
}

engine::Sequence Hero::StuckCountdown() {
    // Real time keeps slow motion or a paused time scale from stretching the wait.
    co_await engine::WaitForSecondsRealtime(2.0f);
    EventsController::OnCondition.Invoke(WinLooseCondition::Condition::PLAYER_STUCK);
}

// ---------------------------------------------------------------- hits, death, game over
void Hero::GetDamage(Health::DamageType type) {
    CreatureSkeletonAnimator* a = GetAnimator();
    engine::AnimationReference* hit = a ? a->onHit.get() : nullptr;
    StopCharacter(hit ? hit->Duration() : 0);
    // Each damage type holds him for the length of the hit clip, but the clip plays only for
    // exactly HOT. The comparison is not a bit test, so OMNI does not trigger it although it
    // contains that bit.
    if (type == Health::HOT && hit) a->PlayAnimation(hit, false, true, 0.1f);
}

void Hero::Die() {
    Log::Info("Hero DIE!");
    if (CreatureSkeletonAnimator* a = GetAnimator()) a->PlayAnimation(dieChainSoul, true);
    EventsController::OnCharacterDie.Invoke();
    EventsController::OnCondition.Invoke(WinLooseCondition::Condition::PLAYER_DIE);
    // Physics is switched off only for a knight on the ground; one who dies in the air stays
    // simulated and goes on falling.
    if (isGrounded)
        if (engine::Rigidbody2D* rb = m_rigidbody.get()) rb->SetSimulated(false);
    if (CameraController* cam = CameraController::Get())
        if (engine::GameObject* ghost = ghostTransform.get()) cam->SetTarget(&ghost->transform());
    FightingCreature::Die();
}

void Hero::OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent) {
    StopCharacter(1000);
    CreatureSkeletonAnimator* a = GetAnimator();
    if (gameEvent == Core::EGameEvent::Win) {
        Log::Info("On game over");
        // A saved princess has her own chain; any other win uses the chain whose second link
        // OnCreate filled.
        if (a) a->PlayAnimation(condition == WinLooseCondition::Condition::PRINCESS_SAVED ? meetPrincess : a->win, true);
    } else if (gameEvent == Core::EGameEvent::Loose) {
        if (a && a->sad.get()) a->PlayAnimation(a->sad.get(), 1000.0f, true, false, 0.2f);
    }
}

void Hero::GameStateChanged() {
    Core* core = Core::Get();
    if (!core) return;
    // Translates the core state into the knight's reaction. His GameWin and GameLoose are empty,
    // so only the three knight deaths have an effect here, and they share one Die.
    switch (core->CurrentState()) {
        case Core::State::Win: GameWin(); break;
        case Core::State::DiePrincess: GameLoose(); break;
        case Core::State::DieKnightWater:
        case Core::State::DieKnightGas:
        case Core::State::DieKnightLava: Die(); break;
        default: break;
    }
}
