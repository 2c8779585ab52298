/*
 * Moves and zooms the map camera by a small state machine. LateUpdate does the work of the current
 * state: following eases toward the target and turns to Panning on a swipe, and a finished drag
 * sets switchingToFollow. Update then counts the wait down and returns to following. Neither of
 * them enters or leaves Zooming; that is left to callers, as through ChangeState.
 */
#include "meta/map/MapCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "meta/map/MapWalkController.h"

LF_REGISTER_COMPONENT(MapCamera)

using engine::Input;
using engine::Vec2;
using engine::Vec3;

void MapCamera::Serialize(engine::Archive& ar) {
    ar("targetToFollow", targetToFollow);
    ar("offset", offset);
    ar("followSpeed", followSpeed);
    ar("minZoom", minZoom);
    ar("maxZoom", maxZoom);
    ar("timerSwitchToFollow", timerSwitchToFollow);
    ar("mapCamera", mapCamera);
}

void MapCamera::Awake() {
    if (!mapCamera) mapCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    if (engine::Camera* c = mapCamera.get()) baseZoom = c->orthographicSize;
    _timerSwitchToFollow = timerSwitchToFollow;
    currentState = EMapCameraState::FollowTarget;
}

void MapCamera::ChangeState(EMapCameraState s) {
    if (currentState != s) currentState = s;
}

Vec3 MapCamera::WorldUnderPointer(Vec2 screen) const {
    engine::Camera* c = mapCamera.get();
    return c ? c->ScreenToWorldPoint(Vec3(screen, 0)) : Vec3{};
}

void MapCamera::Update() {
    // The wait runs only in Panning after the finger has lifted; a new touch clears the flag and
    // refills the timer.
    if (currentState != EMapCameraState::Panning || !switchingToFollow) return;
    if (_timerSwitchToFollow > 0) {
        _timerSwitchToFollow -= engine::Time::deltaTime;
        if (_timerSwitchToFollow <= 0) {
            switchingToFollow = false;
            currentState = EMapCameraState::FollowTarget;
            _timerSwitchToFollow = timerSwitchToFollow;
        }
    } else {
        switchingToFollow = false;
        currentState = EMapCameraState::FollowTarget;
    }
}

void MapCamera::LateUpdate() {
    if (!targetToFollow)
        if (MapWalkController* w = MapWalkController::Get()) targetToFollow = engine::Ref<engine::GameObject>(w->gameObject());
    const float dt = engine::Time::deltaTime;
    switch (currentState) {
        case EMapCameraState::FollowTarget: {
            if (engine::GameObject* t = targetToFollow.get()) {
                const Vec3 f = t->transform().position();
                const Vec3 me = transform().position();
                const Vec3 goal{f.x + offset.x, me.y + offset.y, f.z + offset.z};
                // Covers a share of the remaining way: at speed 3 and a 0.02 s frame, 6 percent.
                // The clamp keeps a frame longer than a third of a second from overshooting.
                transform().SetPosition(Vec3::Lerp(me, goal, std::clamp(followSpeed * dt, 0.0f, 1.0f)));
            }
            if (Input::GetMouseButtonDown(0)) firstPressPos = Input::MousePosition();
            if (Input::GetMouseButton(0)) {
                secondPressPos = Input::MousePosition();
                currentSwipe = secondPressPos - firstPressPos;
                if (currentSwipe.Length() > 0.1f) {
                    touchStart = {};
                    currentState = EMapCameraState::Panning;
                }
            }
            currentSwipe = {};
            break;
        }
        case EMapCameraState::Panning: {
            const int n = Input::TouchCount();
            if (n != 1) break;
            const engine::Touch t = Input::GetTouch(0);
            if (t.phase == engine::TouchPhase::Began) {
                touchStart = WorldUnderPointer(t.position);
                switchingToFollow = false;
                _timerSwitchToFollow = timerSwitchToFollow;
            } else if (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) {
                // A drag that began while following may bring no Began here, so the held point is
                // taken now; zero means none is held.
                if (touchStart == Vec3{}) touchStart = WorldUnderPointer(t.position);
                const Vec3 now = WorldUnderPointer(t.position);
                const Vec3 p = transform().position();
                // Shifts the camera by held point minus current point. If x 4 was held and the
                // finger is now over x 6, the camera moves by -2 and x 4 is under the finger
                // again.
                transform().SetPosition({p.x + touchStart.x - now.x, p.y, p.z + touchStart.z - now.z});
            } else if (t.phase == engine::TouchPhase::Ended) {
                switchingToFollow = true;
                touchStart = {};
            }
            break;
        }
        case EMapCameraState::Zooming: {
            if (Input::TouchCount() != 2) break;
            const engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
            const float now = (a.position - b.position).Length();
            // The last frame's distance is rebuilt from the touch deltas. Fingers going from 200
            // to 250 apart change the size by 50 * -0.01 = -0.5, so spreading them zooms in, down
            // to minZoom.
            const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
            if (engine::Camera* c = mapCamera.get())
                c->orthographicSize = std::clamp(c->orthographicSize + (now - before) * -0.01f, minZoom, maxZoom);
            break;
        }
    }
}
