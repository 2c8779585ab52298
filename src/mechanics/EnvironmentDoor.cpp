/*
 * Slides a bar along its local x axis between two end markers in answer to a swipe. A press starts
 * StartMotionChecker, which calls TryToUse once the swipe is long enough; UseDoor then takes the
 * ActionsController lock and starts Motion. A returnable door can be moved again, while a pin that
 * reaches its open end is thrown off by DropOut. An obstacle on the way replaces the running
 * Motion with one going back, and the lock taken by the first is released when the second ends.
 * Glow and arrow run as separate coroutines beside this.
 */
#include "mechanics/EnvironmentDoor.h"

#include <cmath>

#include "actors/Hero.h"
#include "core/audio/RandomPlaySound.h"
#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/DoorCollidersHandler.h"
#include "mechanics/ObjectsLayers.h"
#include "mechanics/Swipe.h"

LF_REGISTER_COMPONENT(EnvironmentDoor)
LF_REGISTER_METHOD(EnvironmentDoor, OnClick)
LF_REGISTER_METHOD(EnvironmentDoor, OnPointerUp)
LF_REGISTER_METHOD(EnvironmentDoor, VoidTryToUse)
LF_REGISTER_METHOD(EnvironmentDoor, UnlockDoor)

using engine::Vec2;
using engine::Vec3;

namespace {
bool DisableColliders() {
    GlobalConfigs* configs = GlobalConfigs::Get();
    return configs && configs->disableColliders;
}
// The enabled colliders of `root` and below on objects switched on up to `root` (while the pin is
// created its children may not count as active in the hierarchy yet).
std::vector<engine::Ref<engine::Collider2D>> ActiveColliders(engine::GameObject* root) {
    std::vector<engine::Ref<engine::Collider2D>> out;
    if (!root) return out;
    for (engine::Collider2D* c : root->GetComponentsInChildren<engine::Collider2D>(true)) {
        bool on = c->enabled();
        // The walk stops after `root` itself, so a switched-off object above it does not exclude
        // its colliders.
        for (engine::Transform* t = &c->transform(); on && t; t = t == &root->transform() ? nullptr : t->parent())
            on = t->gameObject()->activeSelf();
        if (on) out.emplace_back(c);
    }
    return out;
}
void SetAlpha(engine::SpriteRenderer* s, float a) {
    if (s) s->color.a = a;
}
}  // namespace

void EnvironmentDoor::Rail::Serialize(engine::Archive& ar) {
    ar("rail", rail);
    ar("xOffset", xOffset);
}

void EnvironmentDoor::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("motionParent", motionParent);
    ar("doorSpeed", doorSpeed);
    ar("colliderToDisableBar", colliderToDisableBar);
    ar("colliderToDisableHandle", colliderToDisableHandle);
    ar("colliderToDisableButton", colliderToDisableButton);
    ar("handleGlowRenderer", handleGlowRenderer);
    ar("barGlowRenderer", barGlowRenderer);
    ar("tip", tip);
    ar("force", force);
    ar("yForceLimit", yForceLimit);
    ar("ignorPlayerCollision", ignorPlayerCollision);
    ar("startObject", startObject);
    ar("desiredObject", desiredObject);
    ar("sparksObject", sparksObject);
    ar("tolerance", tolerance);
    ar("turnOutSound", turnOutSound);
    ar("blockedSound", blockedSound);
    ar("releaseActionDelay", releaseActionDelay);
    ar("returnable", returnable);
    ar("arrowObject", arrowObject);
    ar("highlightSpeed", highlightSpeed);
    ar("onFinish", onFinish);
    ar("sR_bar", sR_bar);
    ar("sR_handle", sR_handle);
    ar("locked", locked);
    ar("locked_barSprite", locked_barSprite);
    ar("locked_handleSprite", locked_handleSprite);
    ar("unlocked_barSprite", unlocked_barSprite);
    ar("unlocked_handleSprite", unlocked_handleSprite);
    ar("rails", rails);
    ar("circleButtonCollider", circleButtonCollider);
    ar("barCollider", barCollider);
    ar("gripCollider", gripCollider);
    ar("barSprite", barSprite);
    ar("barTriggerColliderObject", barTriggerColliderObject);
    ar("mirrorLastRails", mirrorLastRails);
    ar("barSize", barSize);
    ar("barStartOffset", barStartOffset);
    ar("barTopExtenceCollider", barTopExtenceCollider);
    ar("barButtomExtenceCollider", barButtomExtenceCollider);
    ar("gripSize", gripSize);
    ar("additionalGlowSize", additionalGlowSize);
    ar("runtimeUpdate", runtimeUpdate);
}

// ---------------------------------------------------------------- creation
void EnvironmentDoor::Awake() {
    InitIntObject();
    // Motion reads these objects without further checks, and a speed of 0 would keep its progress
    // from ever reaching 1. TryToUse therefore refuses an invalid door.
    valid_ = motionParent && startObject && desiredObject && doorSpeed > 0;
    if (!valid_)
        engine::Log::Error("[EnvironmentDoor] " + gameObject()->name() +
                           ": needs its moving part, both end markers and a speed above 0; it refuses every use");
    // Layout comes first: it reads the rails, which a pin gives up at the end of this method, and
    // it places both end markers from the bar's resting position.
    if (runtimeUpdate) ApplyLayout(true);
    if (DisableColliders()) {
        // Gathered only under this setting, the same one EnableCollisionIgnore and DropOut test
        // before using the list.
        allDoorColliders = ActiveColliders(gameObject());
        if (!ObjectsLayers::Get()) engine::GameObject::Create("LayerObjects")->AddComponent<ObjectsLayers>();
    }
    if (ignorPlayerCollision)
        if (Hero* hero = Hero::instance())
            if (engine::Collider2D* capsule = hero->m_capsuleCollider.get())
                for (engine::Collider2D* c : {colliderToDisableBar.get(), colliderToDisableHandle.get(), colliderToDisableButton.get()})
                    if (c) engine::Physics2D::IgnoreCollision(c, capsule, true);
    if (engine::GameObject* m = motionParent.get()) {
        rigidbodyMotionParent = m->GetComponent<engine::Rigidbody2D>();
        motionParentChildColliders = ActiveColliders(m);
    }
    RefreshVisual();
    // A pin leaves its rails in the scene when it falls and is destroyed, so they are detached
    // with their world placement. Clearing the list keeps a later layout from moving them.
    if (!returnable) {
        for (Rail& r : rails)
            if (engine::GameObject* g = r.rail.get()) g->transform().SetParent(nullptr, true);
        rails.clear();
    }
}

void EnvironmentDoor::Start() { StartHighlight(0); }

void EnvironmentDoor::OnEnable() {
    // The flag pairs the subscriptions: enabling twice does not add the handlers twice, and
    // disabling without a subscription removes nothing.
    if (subscribed_) return;
    subscribed_ = true;
    ActionsController::ActionBusy.Add(this, &EnvironmentDoor::OnActionBusy);
    ActionsController::ActionRelease.Add(this, &EnvironmentDoor::OnActionRelease);
}

void EnvironmentDoor::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    ActionsController::ActionBusy.Remove(this, &EnvironmentDoor::OnActionBusy);
    ActionsController::ActionRelease.Remove(this, &EnvironmentDoor::OnActionRelease);
}

void EnvironmentDoor::OnActionBusy() {
    // The glow is kept while this door is the one being pressed or moving; other doors fade when
    // an action begins.
    if (!inMotion && !startMotionCheckerRoutine) StartHighlight(0);
}
void EnvironmentDoor::OnActionRelease() {
    if (!inMotion) StartHighlight(0);
}

void EnvironmentDoor::RefreshVisual() {
    if (engine::GameObject* padlock = locked.get()) {
        padlock->SetActive(blocked);
        // World rotation is reset so the padlock stays upright however the door is turned.
        padlock->transform().SetRotation(engine::Quat::Identity());
    }
    // Sprites are swapped on pins alone, and a missing sprite name leaves the current picture in
    // place.
    if (returnable) return;
    const std::string& bar = blocked ? locked_barSprite : unlocked_barSprite;
    const std::string& handle = blocked ? locked_handleSprite : unlocked_handleSprite;
    if (engine::SpriteRenderer* s = sR_bar.get(); s && !bar.empty()) s->sprite = bar;
    if (engine::SpriteRenderer* s = sR_handle.get(); s && !handle.empty()) s->sprite = handle;
}

void EnvironmentDoor::UnlockDoor() {
    blocked = false;
    RefreshVisual();
}

// ---------------------------------------------------------------- glow
void EnvironmentDoor::Highlight() {
    StartHighlight(1);
    if (engine::GameObject* t = tip.get()) t->SetActive(true);
}

// Stopping the former fade first keeps two coroutines from writing the same alpha. The new one
// starts from the present alpha, so a change of mind halfway does not jump.
void EnvironmentDoor::StartHighlight(float target) {
    highlightRoutine.Stop();
    highlightRoutine = StartCoroutine(Higlighter(target));
}

engine::Sequence EnvironmentDoor::Higlighter(float target) {
    if (engine::GameObject* t = tip.get()) t->SetActive(target > 0);
    engine::SpriteRenderer* handle = handleGlowRenderer.get();
    // The handle's alpha is the starting point for both glows, so the bar's glow takes on the
    // handle's value from the first step.
    const float start = handle ? handle->color.a : 0;
    float p = 0;
    for (;;) {
        co_await engine::WaitForFixedUpdate();
        if (p >= 1) break;
        // Progress rises by highlightSpeed per second. With speed 5 and a step of 0.02 it gains
        // 0.1, so a fade from 0.4 to 1 shows 0.46 after its first step.
        p = std::min(p + engine::Time::fixedDeltaTime * highlightSpeed, 1.0f);
        const float a = start + (target - start) * p;
        SetAlpha(handleGlowRenderer.get(), a);
        SetAlpha(barGlowRenderer.get(), a);
    }
}

// ---------------------------------------------------------------- touch and swipe
void EnvironmentDoor::OnClick() {
    ActionsController* actions = ActionsController::Get();
    // A live checker handle means a press is already being watched, so a second click does not
    // start another watcher.
    if (!actions || inMotion || actions->IsBusy() || blocked || startMotionCheckerRoutine) return;
    startMotionCheckerRoutine = StartCoroutine(StartMotionChecker());
}

void EnvironmentDoor::OnPointerUp() {
    startMotionCheckerRoutine.Stop();
    // The handle is emptied as well as stopped because OnClick and OnActionBusy read it as a sign
    // that a press is in progress.
    startMotionCheckerRoutine = {};
    StartHighlight(0);
}


engine::Sequence EnvironmentDoor::StartMotionChecker() {
    StartHighlight(1);
    // Pointer positions are taken in the door's own frame, so the x difference follows the bar
    // whatever way the door is turned.
    const Vec3 start = swipe::LocalPointer(transform());
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        const Vec3 now = swipe::LocalPointer(transform());
        const float diff = now.x - start.x;
        const bool passed = swipe::Passed(openState, diff, tolerance);
        // If the swipe is long enough but TryToUse refuses, the loop goes on and tries again next
        // frame until the pointer is lifted.
        if (passed && TryToUse()) {
            // DropOut uses the sideways part of this swipe to throw the pin.
            swipeVector = Vec2{now.x - start.x, now.y - start.y};
            startMotionCheckerRoutine = {};
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

// ---------------------------------------------------------------- use and motion
bool EnvironmentDoor::TryToUse() {
    ActionsController* actions = ActionsController::Get();
    if (!valid_ || !actions || blocked || actions->IsBusy()) return false;
    UseDoor();
    return true;
}

// Relies on TryToUse having found the ActionsController. The isUsed test comes before the lock, so
// a repeated call cannot take it a second time.
void EnvironmentDoor::UseDoor() {
    if (isUsed) return;
    ActionsController::Get()->Lock();
    isUsed = true;
    if (RandomPlaySound* s = turnOutSound.get()) s->RandomPlay();
    startMotionRoutine.Stop();
    engine::Log::Info(" DOOR MOTION TRUE");
    // Switched on before the bar moves, so it passes through the registered colliders on its way;
    // the detector's ray still finds obstacles.
    EnableCollisionIgnore(true);
    startMotionRoutine = StartCoroutine(Motion(true));
    if (!returnable) StartHighlight(0);
}

// Carries the bar to the other marker and settles the outcome. With byPlayer false it is the way
// back from an obstacle: the use hooks are skipped and no new lock is taken.
engine::Sequence EnvironmentDoor::Motion(bool byPlayer) {
    if (byPlayer) OnTurnOn();
    // Flipped at the start, so during the ride openState names the end being approached. The
    // target below and ArrowRotate both depend on this order.
    openState = !openState;
    if (returnable) {
        arrowRotateRoutine.Stop();
        arrowRotateRoutine = StartCoroutine(ArrowRotate());
    }
    if (byPlayer) OnSavePositions();
    engine::Transform& moving = motionParent->transform();
    // ReturnDoor goes back to this place and rotation, which are noted anew for each motion,
    // including a return from an obstacle.
    startDoorPos = moving.localPosition().xy();
    startDoorRot = moving.localRotation();
    inMotion = true;
    // Just the marker's local x counts. The bar is put at y 0 and z 0, so its path has to be its
    // parent's x axis, with the markers measured in the same frame.
    const float target = (openState ? desiredObject : startObject)->transform().localPosition().x;
    const float from = moving.localPosition().x;
    float t = 0;
    do {
        // The ride lasts 1 / doorSpeed seconds for any distance. From x 0 to -4 at speed 2, a
        // frame of 0.1 seconds brings t to 0.2 and the bar to -0.8; the clamp makes the last step
        // land on the target.
        t = engine::mathf::Clamp01(t + engine::Time::deltaTime * doorSpeed);
        if (engine::GameObject* m = motionParent.get()) m->transform().SetLocalPosition({from + (target - from) * t, 0, 0});
        co_await engine::NextFrame();
    } while (t < 1);

    // Cleared before the listeners run, so they find the door at rest.
    inMotion = false;
    onFinish.Invoke();
    if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
    // Stays set for the whole way back, so obstacles touched while returning do not turn the bar
    // round again.
    returnByBlock = false;
    if (ActionsController* actions = ActionsController::Get()) actions->Unlock(releaseActionDelay);
    if (returnable) {
        isUsed = false;
        OnObjectUsed();
        EnableCollisionIgnore(false);
    } else if (openState) {
        DropOut();
        OnObjectUsed();
        EnableCollisionIgnore(false);
    } else {
        isUsed = false;
        EnableCollisionIgnore(false);
    }
}

engine::Sequence EnvironmentDoor::ArrowRotate() {
    engine::GameObject* arrow = arrowObject.get();
    if (!arrow || !motionParent) co_return;
    const engine::Quat from = arrow->transform().rotation();
    Vec3 e = motionParent->transform().eulerAngles();
    // The arrow turns to match the bar, or half a turn from it when open: a bar at 30 degrees
    // gives 30 closed and 210 open. The turn takes a quarter of a second.
    if (openState) e.z += 180;
    const engine::Quat to = engine::Quat::Euler(e);
    float p = 0;
    while (p < 1) {
        co_await engine::WaitForFixedUpdate();
        p = std::min(p + engine::Time::fixedDeltaTime * 4, 1.0f);
        if (engine::GameObject* a = arrowObject.get()) a->transform().SetRotation(engine::Quat::Slerp(from, to, p));
    }
}

void EnvironmentDoor::DropOut() {
    engine::Rigidbody2D* body = rigidbodyMotionParent.get();
    // The body has to be dynamic first, since forces have no effect on a kinematic one.
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    float b = swipeVector.y * force;
    // Limits the sideways throw but keeps its sign. A swipe of -3 with force 5 gives -15, and a
    // yForceLimit of 10 makes it -10; the spin below is then 5.
    if (std::fabs(b) > yForceLimit) b = std::copysign(yForceLimit, b);
    if (body) {
        // The pin leaves along its own negative x axis, with the swipe's sideways part added along
        // the door's up axis.
        const Vec3 push = transform().up() * b - motionParent->transform().right() * force;
        body->AddForce(push.xy(), engine::ForceMode2D::Impulse);
        body->AddAngularImpulse(-0.5f * b);
    }
    for (engine::Collider2D* c : {colliderToDisableBar.get(), colliderToDisableHandle.get(), colliderToDisableButton.get()})
        if (c) c->SetEnabled(false);
    OnTurnOff();
    if (DisableColliders()) {
        for (auto& c : allDoorColliders)
            if (engine::Collider2D* col = c.get()) col->SetEnabled(false);
        // The delay leaves the falling pin visible for five seconds, with its colliders already
        // off.
        Destroy(gameObject(), 5.0f);
    }
}

// Works on pairs: 3 door colliders and 40 registered ones make 120 calls. Destroyed entries are
// removed from the registry first. Each `true` at the start of a use is later matched by `false`,
// after the motion or at an obstacle.
void EnvironmentDoor::EnableCollisionIgnore(bool ignore) {
    if (!DisableColliders()) return;
    ObjectsLayers* registry = ObjectsLayers::Get();
    if (!registry) return;
    registry->RemoveDestroyed();
    for (auto& other : registry->allLayerMaskColliders)
        for (auto& mine : allDoorColliders)
            if (engine::Collider2D* a = other.get(); a && mine) engine::Physics2D::IgnoreCollision(a, mine.get(), ignore);
}

// ---------------------------------------------------------------- obstacles
void EnvironmentDoor::OnDoorColliderEnter(engine::Collider2D*, const engine::RaycastHit2D& hit) {
    // One obstacle can be reported by more than one contact; the first starts the return and the
    // rest end here.
    if (returnByBlock) return;
    OnCantDoRight();
    if (RandomPlaySound* s = turnOutSound.get()) s->Stop();
    if (RandomPlaySound* s = blockedSound.get()) s->RandomPlay();
    returnByBlock = true;
    if (!sparksObject.empty()) {
        // Turns the sparks' up axis onto the surface normal. A normal of (0, 1) gives 0 degrees
        // and (1, 0) gives -90.
        const float angle = std::atan2(-hit.normal.x, hit.normal.y) * engine::kRad2Deg;
        engine::Instantiate(sparksObject, Vec3(hit.point, 0), engine::Quat::EulerZ(angle));
    }
    // The old motion has to stop before the new one starts, or both would write the bar's
    // position. inMotion stays set across the change, and the new Motion flips openState back.
    startMotionRoutine.Stop();
    EnableCollisionIgnore(false);
    startMotionRoutine = StartCoroutine(Motion(false));
}

engine::Sequence EnvironmentDoor::ReturnDoor() {
    inMotion = true;
    engine::Rigidbody2D* body = rigidbodyMotionParent.get();
    // A dropped pin is still driven by physics, so it is made kinematic and halted before being
    // moved by hand. Its colliders are off so that it pushes nothing on the way.
    if (!returnable && body) {
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        for (auto& c : motionParentChildColliders)
            if (engine::Collider2D* col = c.get()) col->SetEnabled(false);
    }
    for (;;) {
        engine::GameObject* m = motionParent.get();
        if (!m) co_return;
        engine::Transform& t = m->transform();
        const Vec3 target(startDoorPos, 0);
        if ((t.localPosition() - target).SqrLength() < 1e-10f && t.localRotation() == startDoorRot) break;
        // Each frame covers a share of the remaining gap equal to the frame time, so the bar slows
        // as it nears. Closing 1 unit to the 0.00001 accepted above takes about 11.5 seconds.
        Vec3 p = Vec3::Lerp(t.localPosition(), target, engine::mathf::Clamp01(engine::Time::deltaTime));
        p.z = 0;
        t.SetLocalPosition(p);
        t.SetLocalRotation(engine::Quat::Lerp(t.localRotation(), startDoorRot, engine::Time::deltaTime));
        co_await engine::NextFrame();
    }
    if (!returnable)
        for (auto& c : motionParentChildColliders)
            if (engine::Collider2D* col = c.get()) col->SetEnabled(true);
    inMotion = false;
    // Going back undoes the motion, so the state is flipped back with it.
    openState = !openState;
}

// ---------------------------------------------------------------- layout
void EnvironmentDoor::ApplyLayout(bool design) {
    float shift = 0;
    engine::BoxCollider2D* bar = barCollider.get();
    engine::SpriteRenderer* sprite = barSprite.get();
    if (bar && sprite) {
        // The old offset is kept because a returnable door resets it to 0 next, and that change
        // alone must not count as a change in length below.
        const float previousOffset = barStartOffset;
        const float previousX = bar->transform().localPosition().x;
        if (returnable) barStartOffset = 0;
        Vec3 p = bar->transform().localPosition();
        p.x = barSize * 0.5f + barStartOffset;
        bar->transform().SetLocalPosition(p);
        if (sprite->drawMode != engine::SpriteDrawMode::Simple) {
            sprite->size.x = barSize;
            // The collider extends the sprite unevenly, so its centre moves by half the
            // difference. A sprite 1 high with 0.2 above and 0.1 below gives height 1.3 and offset
            // 0.05.
            bar->SetOffset({0, barTopExtenceCollider * 0.5f - barButtomExtenceCollider * 0.5f});
            bar->SetSize({barSize, sprite->size.y + barTopExtenceCollider + barButtomExtenceCollider});
            // The obstacle detector gets the plain sprite size, without the extensions above and
            // below.
            if (DoorCollidersHandler* detector = barTriggerColliderObject.get())
                if (engine::BoxCollider2D* box = detector->GetMyCollider()) box->SetSize(sprite->size);
        }
        if (engine::SpriteRenderer* glow = barGlowRenderer.get(); glow && glow->drawMode == engine::SpriteDrawMode::Sliced)
            glow->size.x = sprite->size.x + additionalGlowSize;
        // How far the bar's centre moves through a change of length. Growing from 4 to 6 with
        // offset 0 moves it from 2 to 3, a shift of 1.
        shift = (barSize * 0.5f + previousOffset) - previousX;
    }
    for (Rail& r : rails)
        if (engine::GameObject* g = r.rail.get()) {
            Vec3 p = g->transform().localPosition();
            p.x = r.xOffset;
            g->transform().SetLocalPosition(p);
        }
    // The centre moves by half the growth and the far end by all of it, hence twice the shift for
    // the last rail. The tolerance ignores rounding, and the result is stored in xOffset so the
    // next layout keeps it.
    if (std::fabs(shift) > 1e-5f && !rails.empty()) {
        Rail& last = rails.back();
        if (engine::GameObject* g = last.rail.get()) {
            Vec3 p = g->transform().localPosition();
            p.x += 2 * shift;
            g->transform().SetLocalPosition(p);
            last.xOffset = p.x;
            // The rail before the last is placed at the mirrored point through the origin, for a
            // pair that stays symmetrical.
            if (mirrorLastRails && rails.size() >= 2)
                if (engine::GameObject* before = rails[rails.size() - 2].rail.get()) {
                    before->transform().SetLocalPosition(-p);
                    rails[rails.size() - 2].xOffset = -p.x;
                }
        }
    }
    if (engine::BoxCollider2D* grip = gripCollider.get()) {
        Vec3 p = grip->transform().localPosition();
        if (returnable) {
            grip->transform().SetLocalPosition({0, 0, 0});
            grip->SetSize({gripSize, gripSize});
        } else if (engine::CircleCollider2D* button = circleButtonCollider.get()) {
            const float radius = button->radius();
            // Leaves the button's radius free at the near end. With barSize 4, radius 0.5,
            // gripSize 1 and offset 0 the grip is centred at 2.5 and 4 wide, from 0.5 to 4.5.
            p.x = barSize * 0.5f + radius;
            grip->transform().SetLocalPosition(p);
            grip->SetSize({barStartOffset + barSize + gripSize * 0.5f - radius, gripSize});
        } else {
            p.x = barSize * 0.5f;
            grip->transform().SetLocalPosition(p);
            // Without a button the grip overhangs both ends: barSize 4, gripSize 1 and offset 0
            // give a width of 5 around x 2, from -0.5 to 4.5.
            grip->SetSize({gripSize + barSize + barStartOffset, gripSize});
        }
    }
    // Rewrites the end markers, so the bar has to be at its closed place when this runs.
    if (design && !rails.empty() && rails.front().rail && startObject && desiredObject && motionParent) {
        startObject->transform().SetLocalPosition(motionParent->transform().localPosition());
        // A pin travels until its far end reaches the first rail. With barSize 4, offset 0.5 and
        // that rail at x 1, the far end starts at 4.5 and the marker goes to -3.5.
        const float x = returnable ? -(barSize + barStartOffset)
                                   : rails.front().rail->transform().localPosition().x - (barSize + barStartOffset);
        desiredObject->transform().SetLocalPosition({x, 0, 0});
    }
}
