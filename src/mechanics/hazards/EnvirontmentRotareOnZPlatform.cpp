/*
 * Turns a hub and its child platforms through a fixed angle for each Action, in a coroutine that
 * steps once per frame, and can hold the platforms at their own world rotation meanwhile. Action
 * picks up the bodies found over the platforms, and the forward coroutine lets them go when it
 * ends. While that coroutine runs, FixedUpdate probes for obstacles at intervals and swaps it for
 * one that turns back. m_Routine ties these together: while it runs no new Action starts, so both
 * coroutines clear it before they restart the cycle. Awake has to collect the platforms and their
 * rotations before the first Action.
 */
#include "mechanics/hazards/EnvirontmentRotareOnZPlatform.h"

#include <algorithm>
#include <string>

#include "core/audio/RandomPlaySound.h"
#include "core/flow/GameplayController.h"
#include "engine/fx/particle_system.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(EnvirontmentRotareOnZPlatform)

namespace {
constexpr int kPickableLayer = 23;

// Adds parents before their children and leaves out `t` itself. HoldPlatforms relies on that
// order: setting a parent's world rotation also turns its children, so the children must be set
// after it.
void CollectBelow(engine::Transform* t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* c : t->children()) {
        out.push_back(c);
        CollectBelow(c, out);
    }
}

void ConstructionMotionDone() {
    if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
}
}  // namespace

void EnvirontmentRotareOnZPlatform::Serialize(engine::Archive& ar) {
    EnvMoveRotateKill::Serialize(ar);
    ar("ignoreColliders", ignoreColliders);
    ar("m_RotateOrNotPlatformItself", m_RotateOrNotPlatformItself);
    ar("m_PlatformBehavior", m_PlatformBehavior);
    ar("delayOnPointPath", delayOnPointPath);
    ar("rotationDeegres", rotationDeegres);
    ar("rotationImage", rotationImage);
    ar("clearPlatformTransform", clearPlatformTransform);
    ar("overlapSize", overlapSize);
    ar("overlapMask", overlapMask);
    ar("checkObstacleTime", checkObstacleTime);
    ar("obstaclesMask", obstaclesMask);
    ar("MoweEffectTemplate", MoweEffectTemplate);
    ar("MowePS", MowePS);
    ar("MoweSound", MoweSound);
}

void EnvirontmentRotareOnZPlatform::Awake() {
    EnvMoveRotateKill::Awake();
    // FixedUpdate counts checkObstacleTime down, so the loaded interval is kept here for refilling
    // it.
    _checkObstacleTime = checkObstacleTime;
    // A negative angle turns the other way, so the icon is mirrored in x. Its old x scale is used
    // for all three axes: 0.5 gives (-0.5, 0.5, 0.5).
    if (rotationDeegres < 0 && rotationImage) {
        engine::Transform& icon = rotationImage->transform();
        const float s = icon.localScale().x;
        icon.SetLocalScale({-s, s, s});
    }

    allPlatformInChild.clear();
    CollectBelow(&transform(), allPlatformInChild);
    // Three clear platforms give four names, "Palki01" to "Palki04". For each name the first
    // direct child that bears it is taken off the list, so it turns with the hub, while its
    // descendants stay listed and can be held.
    const int spokes = static_cast<int>(clearPlatformTransform.size()) + 1;
    for (int k = 1; k <= spokes; ++k) {
        const std::string spoke = "Palki0" + std::to_string(k);
        for (engine::Transform* c : transform().children()) {
            if (c->gameObject()->name() != spoke) continue;
            allPlatformInChild.erase(std::remove(allPlatformInChild.begin(), allPlatformInChild.end(), c),
                                     allPlatformInChild.end());
            break;
        }
    }

    spriteRendClearPlatform.clear();
    for (const auto& p : clearPlatformTransform)
        spriteRendClearPlatform.emplace_back(p ? p->GetComponent<engine::SpriteRenderer>() : nullptr);

    newQuaternionsPlatformItself.clear();
    startQuaternionsPlatformItself.clear();
    // Both rotation lists run parallel to allPlatformInChild, index by index, so a change to one
    // list must be made to all three.
    for (engine::Transform* t : allPlatformInChild) {
        newQuaternionsPlatformItself.push_back(t->rotation());
        startQuaternionsPlatformItself.push_back(t->rotation());
    }

    if (m_PlatformBehavior == PlatformBehavior::OnStartRotateAndNotStopped) Action();

    if (!MoweEffectTemplate.path.empty() && !MowePS) {
        if (engine::GameObject* fx = engine::Instantiate(MoweEffectTemplate, &transform())) {
            fx->SetName("ParticleSystemForMowe");
            fx->transform().SetLocalPosition({0, 0, 0});
            MowePS = fx->GetComponent<engine::ParticleSystem>();
            if (MowePS) MowePS->Stop();
        }
    }
}

// A click counts only in the click-driven mode and only while neither the forward nor the return
// turn is running, its closing delay included.
bool EnvirontmentRotareOnZPlatform::CheckActionBegin() {
    return m_PlatformBehavior == PlatformBehavior::OnPlayerClickRotate && !m_Routine.IsRunning();
}

// On the pickable layer the collider's own object is carried. On other layers the collider is
// taken as a part of its parent, so the parent is carried, or the object itself if it has none.
engine::GameObject* EnvirontmentRotareOnZPlatform::RiderOf(engine::Collider2D* c) {
    engine::GameObject* own = c->gameObject();
    if (own->layer() == kPickableLayer) {
        engine::Log::Info("MOVE PLATFORMEM " + own->name() + "  CAST pickable - ");
        return own;
    }
    engine::Log::Info("MOVE PLATFORMEM " + own->name() + "  CAST - ");
    engine::Transform* parent = own->transform().parent();
    return parent ? parent->gameObject() : own;
}

void EnvirontmentRotareOnZPlatform::Action() {
    // A second turn started midway would take a half-turned hub as its starting point, so the call
    // is dropped.
    if (m_Routine.IsRunning()) return;
    if (MoweSound) MoweSound->RandomPlay();
    if (MowePS) MowePS->Play();

    engine::Transform& tr = transform();
    // The old rotation is kept for ReturnRotatePlatform. The angle is negated: with
    // rotationDeegres 90 and the hub at 0, the target is -90 about z.
    oldQuaternionPlatformCentr = tr.rotation();
    newQuaternionPlatformCentr = engine::Quat::EulerZ(-rotationDeegres) * tr.rotation();
    // The held rotations are those read in Awake, not the present ones, so small errors cannot
    // build up from turn to turn.
    newQuaternionsPlatformItself = startQuaternionsPlatformItself;

    for (const auto& platformRef : clearPlatformTransform) {
        engine::GameObject* platform = platformRef.get();
        if (!platform) continue;
        const auto found = engine::Physics2D::OverlapBoxAll(platform->transform().position().xy(), overlapSize, 0,
                                                            engine::QueryFilter2D(overlapMask));
        if (found.empty()) {
            // Only what this platform carried leaves it (each body keeps its own record).
            ReleaseCarriedBy(&platform->transform());
            objectOnPlatform = false;
            continue;
        }
        for (engine::Collider2D* c : found) {
            engine::GameObject* own = c->gameObject();
            engine::Log::Info("MOVE PLATFORMEM " + own->name() + "  OVERLAPED - ");
            // Objects on layer 0 and the platform's own object are not riders. The first collider
            // that passes this test settles the platform, and the loop stops there.
            if (own->layer() == 0 || own == platform) continue;
            engine::GameObject* rider = RiderOf(c);
            Carry(rider, &platform->transform());
            movableParentTransform = rider;
            objectOnPlatform = true;
            break;
        }
    }

    m_Routine = StartCoroutine(OnceRotatePlatform());
    Highlight(0);
    OnObjectUsed();
    OnTurnOn();
}

// Has to run after every change of the hub's rotation, because that change turns the children too.
// In RotatePlatform mode it does nothing and the platforms turn along.
void EnvirontmentRotareOnZPlatform::HoldPlatforms() {
    if (m_RotateOrNotPlatformItself != RotateOrNotPlatformItself::FreezeRotationForPlatform) return;
    for (size_t i = 0; i < allPlatformInChild.size() && i < newQuaternionsPlatformItself.size(); ++i)
        allPlatformInChild[i]->SetRotation(newQuaternionsPlatformItself[i]);
}

bool EnvirontmentRotareOnZPlatform::TurnStep(engine::Quat target, const char* logLine) {
    engine::Transform& tr = transform();
    engine::Log::Info(logLine);
    // The rate is speed * 10 degrees per second, so speed 9 completes a 90 degree turn in about
    // one second.
    tr.SetRotation(engine::Quat::RotateTowards(tr.rotation(), target, speed * 10 * engine::Time::deltaTime));
    HoldPlatforms();
    // Setting the exact target matters because the next Action measures from the hub's present
    // rotation. Leftovers of up to 0.1 degree would otherwise add up.
    if (engine::Quat::Angle(tr.rotation(), target) >= 0.1f) return false;
    tr.SetRotation(target);
    HoldPlatforms();
    return true;
}

// isMoving stays true through the wait at the end, so an obstacle that appears during
// delayOnPointPath can still send the wheel back.
engine::Sequence EnvirontmentRotareOnZPlatform::OnceRotatePlatform() {
    isMoving = true;
    while (!TurnStep(newQuaternionPlatformCentr, "MOVE TRIGGER OnceRotatePlatform")) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(delayOnPointPath);
    // Every body carried during the turn goes, not only the last one found.
    ReleaseAllToRoot();
    objectOnPlatform = false;
    ConstructionMotionDone();
    isMoving = false;
    StopMoveEffects();
    // The handle must be cleared before Action is called, since Action returns at once while
    // m_Routine is running.
    m_Routine = {};
    if (m_PlatformBehavior == PlatformBehavior::OnStartRotateAndNotStopped) Action();
}

// Runs with isMoving already false, so FixedUpdate makes no obstacle tests on the way back and the
// return cannot itself be reversed.
engine::Sequence EnvirontmentRotareOnZPlatform::ReturnRotatePlatform() {
    while (!TurnStep(oldQuaternionPlatformCentr, "MOVE TRIGGER ReturnRotatePlatform")) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(delayOnPointPath);
    ConstructionMotionDone();
    m_Routine = {};
    if (m_PlatformBehavior == PlatformBehavior::OnStartRotateAndNotStopped) Action();
}

void EnvirontmentRotareOnZPlatform::StopMoveEffects() {
    if (MoweSound) MoweSound->Stop();
    if (MowePS) MowePS->Stop();
}

void EnvirontmentRotareOnZPlatform::FixedUpdate() {
    if (!isMoving) return;
    // An interval of zero or less turns the obstacle test off. With 0.2 and a physics step of 0.02
    // the platforms are probed about every tenth step.
    if (!(checkObstacleTime > 0)) return;
    checkObstacleTime -= engine::Time::deltaTime;
    if (checkObstacleTime > 0) return;

    bool blocked = false;
    for (const auto& platformRef : clearPlatformTransform) {
        engine::GameObject* platform = platformRef.get();
        if (!platform) continue;
        const auto found = engine::Physics2D::OverlapBoxAll(platform->transform().position().xy(), overlapSize, 0,
                                                            engine::QueryFilter2D(obstaclesMask));
        for (engine::Collider2D* c : found) {
            engine::Log::Info("MOVE TRIGGER " + c->gameObject()->name() + "  OBSTACLED - ");
            // Objects are compared, not colliders, so one entry in ignoreColliders covers all the
            // colliders on its object.
            const bool ignored = std::any_of(ignoreColliders.begin(), ignoreColliders.end(), [c](const auto& ig) {
                return ig && ig->gameObject() == c->gameObject();
            });
            if (!ignored) blocked = true;
        }
    }
    if (blocked) {
        // The forward turn is stopped before its handle is overwritten; otherwise both coroutines
        // would drive the hub towards different targets.
        m_Routine.Stop();
        StopMoveEffects();
        m_Routine = StartCoroutine(ReturnRotatePlatform());
        isMoving = false;
    }
    checkObstacleTime = _checkObstacleTime;
}
