/*
 * Drives the camera from several sources that meet in shared fields: the level settings write
 * limits and tuning on each update, callers and drags change the target, and the physics step
 * turns these into a size and a position. The step depends on its order, since the limits are
 * computed from the size just set. Once camZoom is set, the level settings stop writing and the
 * zoom size takes over as the base size. A separate binder keeps an object at a screen point by
 * placing it again whenever the main camera's position changes.
 */
#include "actors/CameraController.h"

#include <cmath>
#include <cstdio>

#include "actors/Hero.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/BackgroundMover.h"
#include "mechanics/SliceRect.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(CameraController)
LF_REGISTER_COMPONENT(CameraLevelSettings)
LF_REGISTER_COMPONENT(ObjectToCameraBinder)

using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {
// The events are static and outlive any one camera, so their subscribers are dropped on a run
// reset. The constant exists only to make the registration happen during static initialisation.
[[maybe_unused]] const int kReset = engine::RunState::OnReset([] {
    CameraController::LookAtTemporaryTarget.Clear();
    CameraController::LookAtMainTarget.Clear();
});
constexpr Vec3 kUp{0, 1, 0};
float StepTime() { return engine::Time::fixedDeltaTime; }
float Clamp01(float v) { return CameraController::ClampLowFirst(v, 0, 1); }
std::string NameOf(const engine::Transform* t) { return t ? t->gameObject()->name() : std::string("null"); }
}  // namespace

void CameraController::Serialize(engine::Archive& ar) {
    ar("lockLengthToCamera", lockLengthToCamera);
    ar("allowDragMotion", allowDragMotion);
    ar("worldLength", worldLength);
    ar("worldHeigh", worldHeigh);
    ar("cam", cam);
    ar("offsetTransform", offsetTransform);
    ar("farClipPlane", farClipPlane);
    ar("fieldOfView", fieldOfView);
    ar("orthSize", orthSize);
    ar("orthographicSizeZoom", orthographicSizeZoom);
    ar("zoomSpeed", zoomSpeed);
    ar("touchInputSensitivity", touchInputSensitivity);
    ar("followCartSpeed", followCartSpeed);
    ar("orthographicCamera", orthographicCamera);
    ar("limitCemera", limitCemera);
    ar("ShakingTimer", ShakingTimer);
    ar("ShakingPower", ShakingPower);
    ar("blockZoom", blockZoom);
}

// Falls back to the camera on the same object when none was assigned. The error is logged once per
// controller, though this is called on each physics step; callers must handle null.
engine::Camera* CameraController::Cam() {
    if (!cam) cam = GetComponent<engine::Camera>();
    engine::Camera* c = cam.get();
    if (!c && !camMissingLogged_) {
        camMissingLogged_ = true;
        Log::Error("[" + gameObject()->name() + "] camera controller without a camera: no zoom and no limits");
    }
    return c;
}

// ---------------------------------------------------------------- life
void CameraController::Awake() {
    // Without a camera the default screen size stays in use.
    if (engine::Camera* c = Cam()) screenSize = c->screenSize();
    instance_ = this;
    // Shake values set on the rig act at a third of their strength.
    ShakingTimer /= 3;
    // Applies to the loaded values only: a loaded timer of 3 becomes 1, while values passed later
    // to ShakeCamera act in full.
    ShakingPower /= 3;
    // The home position that the camera eases back to when it has no target.
    startPosotion = transform().position();
    // Bound from Awake to OnDestroy, unlike the handlers in OnEnable, so drags still arrive while
    // the component is disabled.
    SliceRect::onDrag.Add(this, &CameraController::OnDrag);
    CalculateCameraLimitArea(farClipPlane, false);
}

void CameraController::OnDestroy() {
    SliceRect::onDrag.Remove(this, &CameraController::OnDrag);
    // Another controller may have taken over the instance since; only our own entry is cleared.
    if (instance_.get() == this) instance_.reset();
}

void CameraController::OnEnable() {
    // The result is not used; the call matters for the clamp it applies to orthSize.
    SizeByScreen(9.5f);
    EventsController::OnGameOver.Add(this, &CameraController::OnGameOver);
    UI_Panel::Activate.Add(this, &CameraController::OnPanelActivate);
    UI_Panel::Deactivate.Add(this, &CameraController::OnPanelDeactivate);
}

void CameraController::OnDisable() {
    EventsController::OnGameOver.Remove(this, &CameraController::OnGameOver);
    UI_Panel::Activate.Remove(this, &CameraController::OnPanelActivate);
    UI_Panel::Deactivate.Remove(this, &CameraController::OnPanelDeactivate);
}

void CameraController::Start() {
    // A target set before Start is kept; the knight is only the default.
    if (!camTarget)
        if (Hero* knight = Hero::instance()) SetTarget(&knight->transform());
    // The limit area is known (worked out at creation): the backdrop pieces are pinned to it.
    if (BackgroundMover* backdrop = BackgroundMover::Get()) backdrop->SetBackgroundPivot();
}

// ---------------------------------------------------------------- targets
void CameraController::SetTarget(engine::Transform* t1) {
    Log::Info("Set target: " + NameOf(t1));
    camTarget = t1 ? t1->gameObject() : nullptr;
    // Otherwise OverrideCameraSettings would put the level's own target back on its next update.
    if (CameraLevelSettings* s = overrideSettings.get()) s->cameraTarget.reset();
}

void CameraController::SetTarget(engine::Transform* target, engine::Transform* sTarget) {
    Log::Info("Cam set target: " + NameOf(target));
    camTarget = target ? target->gameObject() : nullptr;
    secondTarget = sTarget ? sTarget->gameObject() : nullptr;
    // A null target starts a glide home that lasts about a second. Unlike the one-argument
    // overload, this one leaves the level settings' cameraTarget alone.
    if (!target) returnRoutine = StartCoroutine(ReturnSequence());
}

void CameraController::ClearTarget() {
    // No return routine is started here; FollowTarget itself eases the camera home unless dragging
    // is allowed.
    camTarget.reset();
    if (CameraLevelSettings* s = overrideSettings.get()) s->cameraTarget.reset();
}

engine::Transform* CameraController::TemporaryTarget() const {
    engine::GameObject* g = temporaryTarget.get();
    return g ? &g->transform() : nullptr;
}

void CameraController::SetTemporaryTarget(Vec3 position, float lookAtHimTime) {
    // TemporaryLook does not clear isTemporaryTargetShown, so after one look further calls do
    // nothing while the flag stays set.
    if (temporaryTargetRoutine.IsRunning() || isTemporaryTargetShown) return;
    engine::GameObject* g = engine::GameObject::Create("Camera_Temporary_Target");
    g->transform().SetPosition(position);
    temporaryTarget = g;
    isTemporaryTargetShown = true;
    temporaryTargetRoutine = StartCoroutine(TemporaryLook(lookAtHimTime));
}

// The camera starts moving at once, because FollowTarget picks up temporaryTarget on its next
// step. The whole look takes lookAtHimTime plus one second: 2 gives 3 seconds.
engine::Sequence CameraController::TemporaryLook(float lookAtHimTime) {
    if (!LookAtTemporaryTarget.Empty()) LookAtTemporaryTarget.Invoke();
    co_await engine::WaitForSeconds(1.0f);
    Log::Info("Look at temporary target");
    co_await engine::WaitForSeconds(lookAtHimTime);
    if (engine::GameObject* g = temporaryTarget.get()) Destroy(g);
    // Must be cleared before the knight becomes the target, or FollowTarget would overwrite him
    // with the temporary object again.
    temporaryTarget.reset();
    temporaryTargetRoutine = {};
    if (Hero* knight = Hero::instance()) {
        Log::Info("[CAM] Look at hero instance");
        SetTarget(&knight->transform());
    }
    if (!LookAtMainTarget.Empty()) LookAtMainTarget.Invoke();
}

engine::Sequence CameraController::ReturnSequence() {
    float t = 0;
    while (t < 1) {
        ReturnToStartposition();
        t += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    returnRoutine = {};
}

void CameraController::ReturnToStartposition() {
    // Covers a share of the remaining distance: speed 5 and a frame of 0.02 give a tenth of it.
    // The clamp keeps a long frame from overshooting.
    transform().SetPosition(Vec3::Lerp(transform().position(), startPosotion, Clamp01(followCartSpeed * engine::Time::deltaTime)));
}

// ---------------------------------------------------------------- physics step
void CameraController::FixedUpdate() {
    // The size comes first because the limit area is computed from it, and the limits come after
    // the move they correct. The shake is last, so it can push slightly past the limits until the
    // next step.
    CameraOrthograpicControl();
    FollowTarget();
    if (limitCemera) LimitCameraMovement();
    if (ShakingTimer > 0) ShakeLogic();
}

float CameraController::SizeByScreen(float rawSize) {
    // Writes the clamped value back to the field, so calling this changes state as well as
    // returning a size.
    orthSize = ClampLowFirst(orthSize, 0, worldHeigh);
    // Taller screens get a larger view: 1125 x 2436 gives 2436 / 1125 x 0.5 = 1.083, so a raw size
    // of 9 becomes about 9.74. Ratios of 2 or less leave the size unscaled.
    const float factor = ClampLowFirst(screenSize.y / screenSize.x * 0.5f, 1, 3);
    // When the base size exceeds worldHeigh, the base size wins.
    return ClampLowFirst(factor * rawSize, BaseSize(), worldHeigh);
}

void CameraController::CameraOrthograpicControl() {
    engine::Camera* c = Cam();
    if (!c || !c->orthographic) return;
    const float dt = StepTime();
    float size = c->orthographicSize;
    // First a proportional ease, then a constant step below. From 10 towards 9 with dt 0.02 and
    // zoomSpeed 1, this gives 9.98 and the step makes it 9.976.
    size = size + (SizeByScreen(BaseSize()) - size) * (dt * zoomSpeed);
    const float target = SizeByScreen(BaseSize());
    const float step = dt * zoomSpeed * 0.2f;
    // The proportional part alone would only approach the target; the constant step reaches it,
    // and this snap prevents swinging around it.
    if (std::fabs(target - size) <= step) size = target;
    else size += target > size ? step : -step;
    size = ClampLowFirst(size, 1, worldHeigh);
    // NaN fails both comparisons in the clamp and passes through, so it is tested separately. Left
    // alone, it would feed into every later size.
    if (std::isnan(size)) size = 9;
    c->orthographicSize = size;
}

void CameraController::FollowTarget() {
    // Replaces camTarget itself, so the earlier target is not remembered; that is why
    // TemporaryLook sets the knight again afterwards.
    if (engine::GameObject* tmp = temporaryTarget.get()) camTarget = tmp;
    const Vec3 own = transform().position();
    if (engine::GameObject* t = camTarget.get()) {
        Vec3 aim = t->transform().position();
        // With two targets the aim is their midpoint: x of 2 and 6 gives 4.
        if (engine::GameObject* s = secondTarget.get()) aim = (aim + s->transform().position()) * 0.5f;
        desiredPosition = aim + kUp;
        // Following moves the camera in x and y only; its depth is kept.
        desiredPosition.z = own.z;
        transform().SetPosition(Vec3::Lerp(own, desiredPosition, Clamp01(followCartSpeed * StepTime())));
    } else if (!allowDragMotion) {
        // With dragging allowed the camera stays where the player left it instead of drifting
        // home.
        transform().SetPosition(Vec3::Lerp(own, startPosotion, Clamp01(followCartSpeed * StepTime())));
    }
}

void CameraController::LimitCameraMovement() {
    engine::Camera* c = Cam();
    if (!c) return;
    c->fieldOfView = ClampLowFirst(c->fieldOfView, 30, fieldOfView);
    // Refreshes camBoundsSize after this step's size change and widens worldLength if the view
    // needs it; the checks below rely on both.
    CalculateCameraLimitArea(farClipPlane, true);
    Vec3 p = transform().localPosition();
    if (c->orthographic) {
        // Ties the half width to the screen shape: aspect 0.5 and worldHeigh 10 give 5. During the
        // zoom the last width is kept.
        if (lockLengthToCamera && !camZoom) worldLength = c->aspect() * worldHeigh;
        const float hw = camBoundsSize.x, hh = camBoundsSize.y;
        // Here the limits are half extents around the parent's origin, and the view's edge must
        // stay inside: worldLength 5 and a half view of 3 allow x from -2 to 2.
        if (p.x + hw > worldLength) p.x = worldLength - hw;
        else if (p.x - hw < -worldLength) p.x = hw - worldLength;
        if (p.y + hh > worldHeigh) p.y = worldHeigh - hh;
        else if (p.y - hh < -worldHeigh) p.y = hh - worldHeigh;
    } else {
        // In perspective the limits count as full extents and bound the camera's centre, not its
        // view: worldLength 4 allows x from -2 to 2.
        p.x = ClampLowFirst(p.x, -worldLength / 2, worldLength / 2);
        p.y = ClampLowFirst(p.y, -worldHeigh / 2, worldHeigh / 2);
    }
    transform().SetLocalPosition(p);
}

void CameraController::CalculateCameraLimitArea(float distance, bool) {
    engine::Camera* c = Cam();
    if (!c) return;
    constexpr float kDeg = 3.14159265f / 180.0f;
    if (c->orthographic) {
        const float h = c->orthographicSize, w = h * c->aspect();
        // The area is never narrower than the view, so the left and right limits cannot cross.
        // Size 9 at aspect 0.5 raises a worldLength of 2 to 4.5.
        worldLength = ClampLowFirst(worldLength, w, 999);
        camBoundsSize = {w, h};
        cameraWidthSize = worldLength;
        cameraHeighSize = worldHeigh;
        c->fieldOfView = fieldOfView;
        return;
    }
    // The angle between the forward direction and the ray through the middle of the right (top)
    // edge is half the horizontal (vertical) field of view.
    const float halfV = fieldOfView * 0.5f * kDeg;
    const float halfH = std::atan(std::tan(halfV) * c->aspect());
    // The view's full width at the given distance. A 60 degree field at distance 15 is about 17.32
    // high, and at aspect 0.5 about 8.66 wide.
    cameraWidthSize = 2 * distance * std::tan(halfH);
    cameraHeighSize = 2 * distance * std::tan(halfV);
}

Vec3 CameraController::GetTopRightPoint() const {
    // The camera's range plus the view around it, halved: worldLength 4 and a view 8.66 wide give
    // x 6.33. In orthographic mode cameraWidthSize holds worldLength itself, so x is simply
    // worldLength.
    Vec3 p{(worldLength + cameraWidthSize) / 2, (worldHeigh + cameraHeighSize) / 2, farClipPlane + transform().position().z};
    if (engine::GameObject* o = offsetTransform.get()) p = p + o->transform().position();
    return p;
}

Vec3 CameraController::GetBotLeftPoint() const {
    // Mirrors the top right corner in x and y but keeps the same depth, so both corners lie on one
    // plane.
    Vec3 p{-(worldLength + cameraWidthSize) / 2, -(worldHeigh + cameraHeighSize) / 2, farClipPlane + transform().position().z};
    if (engine::GameObject* o = offsetTransform.get()) p = p + o->transform().position();
    return p;
}

void CameraController::ShakeLogic() {
    // Counted in unscaled time, so slow motion does not stretch the shake.
    ShakingTimer -= engine::Time::unscaledDeltaTime;
    const Vec3 own = transform().position();
    const Vec3 to = own + engine::Random::Global().OnUnitSphere() * ShakingPower;
    // Each step shifts the camera by the power times the fixed step: power 1 and 0.02 move it 0.02
    // in a random direction.
    transform().SetPosition(Vec3::Lerp(own, to, Clamp01(engine::Time::fixedUnscaledDeltaTime)));
}

// ---------------------------------------------------------------- drags
void CameraController::OnDrag(const engine::PointerEventData& pointer) {
    if (!allowDragMotion) return;
    const float moved = pointer.delta.Length();
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(moved));
    Log::Info(b);
    // Small movements are ignored, so a slight slip of the finger does not release the target.
    if (moved > 2) {
        // The target must go first, or the next FollowTarget would pull the camera back. The
        // one-argument overload is used because it starts no return glide.
        SetTarget(static_cast<engine::Transform*>(nullptr));
        MoveCamera(pointer);
    }
}

void CameraController::MoveCamera(const engine::PointerEventData& pointer) {
    const float k = touchInputSensitivity * engine::Time::deltaTime * 0.2f;
    const Vec3 p = transform().position();
    // The camera moves against the drag, so the scene follows the finger. Sensitivity 5 and a
    // frame of 0.02 give a factor of 0.02: a drag of 50 moves it 1 unit.
    transform().SetPosition({p.x - pointer.delta.x * k, p.y - pointer.delta.y * k, p.z});
    // Limited right away rather than at the next physics step, so no frame shows the area beyond
    // the edge.
    if (limitCemera) LimitCameraMovement();
}

// ---------------------------------------------------------------- end-of-level zoom
void CameraController::OnGameOver(WinLooseCondition::Condition, Core::EGameEvent) {
    if (blockZoom) return;
    StartCoroutine(ZoomAfterPanel());
}

engine::Sequence CameraController::ZoomAfterPanel() {
    while (isActiveGetPanel) co_await engine::NextFrame();
    // Checked again because DisableZoom may have been called while the panel was open.
    if (!blockZoom) camZoom = true;
}

void CameraController::OnPanelActivate(std::string message) {
    // Other panels announce themselves through the same event and do not hold up the zoom.
    if (message == "GetPanel") isActiveGetPanel = true;
}
void CameraController::OnPanelDeactivate(std::string message) {
    if (message == "GetPanel") isActiveGetPanel = false;
}

// ---------------------------------------------------------------- level settings
void CameraLevelSettings::Serialize(engine::Archive& ar) {
    ar("lockCamera", lockCamera);
    ar("m_cameraController", m_cameraController);
    ar("worldLength", worldLength);
    ar("worldHeigh", worldHeigh);
    ar("fieldOfView", fieldOfView);
    ar("orthographicSize", orthographicSize);
    ar("orthographicSizeZoom", orthographicSizeZoom);
    ar("zoomSpeed", zoomSpeed);
    ar("touchInputSensitivity", touchInputSensitivity);
    ar("followCartSpeed", followCartSpeed);
    ar("autoSetTarget", autoSetTarget);
    ar("allowDragMotion", allowDragMotion);
    ar("cameraTarget", cameraTarget);
    ar("size", size);
}

void CameraLevelSettings::Start() {
    if (!m_cameraController) m_cameraController = CameraController::Get();
    // Lets the controller clear this object's cameraTarget when its own target changes.
    if (CameraController* c = m_cameraController.get()) c->overrideSettings = this;
}

void CameraLevelSettings::OverrideCameraSettings() {
    CameraController* c = m_cameraController.get();
    // Once the camera zooms, its values stay as last written, so the level cannot undo the zoom.
    if (!c || c->camZoom) return;
    c->lockLengthToCamera = lockCamera;
    // The rectangle holds full sizes while the controller is given halves: 4 x 8 becomes
    // worldLength 2 and worldHeigh 4. The loaded values of both fields are overwritten.
    worldHeigh = size.y / 2;
    worldLength = size.x / 2;
    c->worldHeigh = worldHeigh;
    c->worldLength = worldLength;
    if (engine::GameObject* o = c->offsetTransform.get()) o->transform().SetPosition(transform().position());
    c->fieldOfView = fieldOfView;
    // Written again on each update, so the clamp SizeByScreen stores in orthSize does not build
    // up.
    c->orthSize = orthographicSize;
    c->orthographicSizeZoom = orthographicSizeZoom;
    c->allowDragMotion = allowDragMotion;
    c->zoomSpeed = zoomSpeed;
    c->touchInputSensitivity = touchInputSensitivity;
    c->followCartSpeed = followCartSpeed;
    // Normally acts once: SetTarget clears cameraTarget through overrideSettings, so later updates
    // leave the target to other callers.
    if (autoSetTarget)
        if (engine::GameObject* t = cameraTarget.get()) c->SetTarget(&t->transform());
}

// ---------------------------------------------------------------- screen pinning
void ObjectToCameraBinder::Serialize(engine::Archive& ar) {
    ar("objectToBind", objectToBind);
    ar("objectOffset", objectOffset);
    ar("bindState", bindState);
}

void ObjectToCameraBinder::Start() {
    if (bindState) Bind();
}

void ObjectToCameraBinder::Bind() {
    // Stops an earlier routine so that a repeated Bind never leaves two of them placing the
    // object.
    routine.Stop();
    // Must be set before the routine starts, because Pin ends as soon as it finds the flag off.
    bindState = true;
    routine = StartCoroutine(Pin());
}

void ObjectToCameraBinder::Unbind() {
    bindState = false;
    routine.Stop();
}

engine::Sequence ObjectToCameraBinder::Pin() {
    for (;;) {
        engine::Ref<engine::Camera> c = engine::Camera::main();
        if (!c) co_return;
        // Noted before placing the object, as the reference for the wait below. Only the camera's
        // position is compared, so a change of its size or of objectOffset takes effect at the
        // next move.
        const Vec3 noted = c->transform().position();
        // If the camera went away during the wait, the loop looks up the main camera again and
        // ends when there is none.
        if (!bindState) co_return;
        if (engine::GameObject* o = objectToBind.get()) o->transform().SetPosition(c->ScreenToWorldPoint(objectOffset));
        while (c && c->transform().position() == noted) co_await engine::NextFrame();
    }
}
