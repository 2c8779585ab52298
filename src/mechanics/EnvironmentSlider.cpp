/*
 * Slides a part between two fixed world positions, changing ends with each finished slide. A press
 * starts StartMotionChecker, which watches the pointer until the swipe passes and TryToUse
 * accepts; a release stops it. TryToUse takes the action lock, Move does not, and both hand over
 * to Slide, which moves the part, reports to the gameplay controller, gives back a held lock and
 * flips openState. Awake must have set valid_ and Start ready_ before either of them will begin a
 * slide.
 */
#include "mechanics/EnvironmentSlider.h"

#include <cmath>

#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Swipe.h"

LF_REGISTER_COMPONENT(EnvironmentSlider)
LF_REGISTER_METHOD(EnvironmentSlider, OnClick)
LF_REGISTER_METHOD(EnvironmentSlider, OnPointerUp)
LF_REGISTER_METHOD(EnvironmentSlider, Move)

using engine::Vec2;
using engine::Vec3;

void EnvironmentSlider::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("distance", distance);
    ar("speed", speed);
    ar("tolerance", tolerance);
    ar("releaseActionDelay", releaseActionDelay);
    ar("motionPart", motionPart);
}

void EnvironmentSlider::Awake() {
    InitIntObject();
    valid_ = motionPart && speed > 0;
    if (!valid_)
        engine::Log::Error("[EnvironmentSlider] " + gameObject()->name() +
                           ": needs its moving part and a speed above 0; it refuses every use");
}

void EnvironmentSlider::Start() {
    if (!motionPart) return;
    const engine::Transform& t = motionPart->transform();
    startPoint = t.position();
    // The distance is measured in the part's local space, so its rotation and scale count: an
    // unrotated, unscaled part at (2, 1) with distance 3 ends at (5, 1). Both points are then
    // world positions and do not follow a parent that moves later.
    endPoint = t.TransformPoint({distance, 0, 0});
    ready_ = true;
}

void EnvironmentSlider::OnClick() {
    ActionsController* actions = ActionsController::Get();
    if (!actions || inMotion || actions->IsBusy() || blocked || startMotionCheckerRoutine) return;
    startMotionCheckerRoutine = StartCoroutine(StartMotionChecker());
}

// The swipe ends with the touch, as the pin's does: a check left running would let a later touch
// anywhere move the slider.
void EnvironmentSlider::OnPointerUp() {
    startMotionCheckerRoutine.Stop();
    startMotionCheckerRoutine = {};
}

void EnvironmentSlider::Move() {
    if (!valid_ || !ready_ || inMotion || returnByBlock) return;
    moveRoutine.Stop();
    holdsLock_ = false;
    moveRoutine = StartCoroutine(Slide(true));
}

bool EnvironmentSlider::TryToUse() {
    ActionsController* actions = ActionsController::Get();
    // Lock comes last so that a refusal for another reason never leaves the lock taken. A running
    // slide from Move holds no lock of its own, so a player's use may replace it midway.
    if (!valid_ || !ready_ || !actions || blocked || !actions->Lock()) return false;
    moveRoutine.Stop();
    holdsLock_ = true;
    moveRoutine = StartCoroutine(Slide(true));
    return true;
}


engine::Sequence EnvironmentSlider::StartMotionChecker() {
    // The swipe is measured from where the pointer was at the press, along the slider's own x
    // axis.
    const Vec3 start = swipe::LocalPointer(transform());
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        const float diff = swipe::LocalPointer(transform()).x - start.x;
        const bool passed = swipe::Passed(openState, diff, tolerance);
        // A swipe that passes while TryToUse refuses is not dropped: the loop tries again on the
        // next frame until the touch ends.
        if (passed && TryToUse()) {
            // OnClick refuses to start while this handle is set, so it has to be cleared when the
            // check ends by itself.
            startMotionCheckerRoutine = {};
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

// ---------------------------------------------------------------- hint
void EnvironmentSlider::Highlight() {
    if (!ready_) return;
    const Vec3 from = openState ? endPoint : startPoint;
    const Vec3 to = openState ? startPoint : endPoint;
    const Vec2 way{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // With distance 0 the two ends coincide, so there is no direction to show and nothing to
    // divide by.
    if (!(length > 0)) return;
    // Beside the track on its upper side, in the middle of the slide.
    Vec2 side{-way.y / length, way.x / length};
    // Flipping the perpendicular upwards keeps the arrow on one side for both directions: a slide
    // along (3, 0) gives (0, 1), and the way back gives (0, -1), which is turned round.
    if (side.y < 0) side = {-side.x, -side.y};
    const Vec3 at{(from.x + to.x) * 0.5f + side.x * 0.45f, (from.y + to.y) * 0.5f + side.y * 0.45f, from.z};
    engine::GameObject* tip = tip_.get();
    if (!tip) {
        tip = engine::GameObject::Create("HintArrow");
        tip->transform().SetParent(&transform(), true);
        auto* sprite = tip->AddComponent<engine::SpriteRenderer>();
        sprite->shape = engine::SpriteShape::Image;
        sprite->sprite = "art/mechanics/pin_arrow.svg";  // the arrow points along its -x
        sprite->size = {0.5f, 0.34f};
        sprite->sortingOrder = 12;
        tip_ = engine::Ref<engine::GameObject>(tip);
    }
    // The half turn makes up for the picture pointing along -x: for a slide to the right atan2
    // gives 0, and 180 degrees turns the arrow to the right.
    const float degrees = std::atan2(way.y, way.x) * 57.29578f + 180.0f;
    tip->transform().SetPositionAndRotation(at, engine::Quat::Euler({0, 0, degrees}));
    tip->SetActive(true);
}

engine::Sequence EnvironmentSlider::Slide(bool byPlayer) {
    if (engine::GameObject* tip = tip_.get()) tip->SetActive(false);
    if (byPlayer) {
        OnTurnOn();
        OnSavePositions();
    }
    // Starting from the current position, not from a stored end, lets a slide that replaces an
    // interrupted one go on without a jump.
    const Vec3 from = motionPart->transform().position();
    const Vec3 to = openState ? startPoint : endPoint;
    inMotion = true;
    float t = 0;
    do {
        // Speed is a share of the way per second, not units per second: 2 means half a second for
        // any distance, and for whatever is left after an interruption.
        t = engine::mathf::Clamp01(t + engine::Time::deltaTime * speed);
        if (engine::GameObject* m = motionPart.get()) m->transform().SetPosition(from + (to - from) * t);
        co_await engine::WaitForEndOfFrame();
    } while (t < 1);
    inMotion = false;
    if (GameplayController* gc = GameplayController::Get()) gc->OnConstructionMotionDone();
    // Only the slide that took the lock gives it back: a slide started by Move must not release
    // a lock another mechanism holds.
    if (holdsLock_)
        if (ActionsController* actions = ActionsController::Get()) actions->Unlock(releaseActionDelay);
    holdsLock_ = false;
    returnByBlock = false;
    // The flip waits for the end of the slide, so one restarted midway still heads for the same
    // end.
    openState = !openState;
    OnObjectUsed();
}

void EnvironmentSlider::OnDoorColliderEnter(engine::Collider2D* myCollider, const engine::RaycastHit2D&) {
    // The flag lets one slide react to a single block; Slide clears it at the end, and Move
    // refuses to start until then.
    if (returnByBlock) return;
    OnCantDoRight();
    returnByBlock = true;
    moveRoutine.Stop();
    // Passing false skips OnTurnOn and OnSavePositions. holdsLock_ is left as it was, so this
    // slide releases a lock taken by the one it replaces.
    moveRoutine = StartCoroutine(Slide(false));
    engine::Log::Info(myCollider ? myCollider->gameObject()->name() : std::string());
}
