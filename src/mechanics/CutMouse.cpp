/*
 * Turns the pointer into cuts, all of which go through Chain::CutMe. Awake decides once whether
 * the level has anything to cut, and Update then works only after the game has started and in the
 * states that allow cutting. Each frame PointerWorld gives the finger's position, a ray covers the
 * path since the previous frame, and a point test covers a finger that rests.
 */
#include "mechanics/CutMouse.h"

#include "core/flow/ActionsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/GameplayController.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/Chain.h"
#include "mechanics/Link.h"
#include "mechanics/RopeCreator.h"

LF_REGISTER_COMPONENT(CutMouse)
LF_REGISTER_METHOD(CutMouse, IsGameStart)

using State = GameplayController::EGameplayState;

void CutMouse::Serialize(engine::Archive& ar) {
    ar("cam", cam);
    ar("debugCut", debugCut);
}

void CutMouse::Awake() {
    startToken_ = EventsController::OnGameStart.Add([this] { IsGameStart(); });
    // One chain, rope creator or link is enough. The answer is stored because Update relies on it
    // every frame and does not search again.
    cutMechanic = engine::World::FindObjectOfType<Chain>(true) || engine::World::FindObjectOfType<RopeCreator>(true) ||
                  engine::World::FindObjectOfType<Link>(true);
    if (cutMechanic && !cam) {
        auto cams = engine::World::FindObjectsOfType<engine::Camera>();
        if (!cams.empty()) cam = cams.front();
    }
}

void CutMouse::OnDestroy() { EventsController::OnGameStart.Remove(startToken_); }

// Tries the assigned camera, then the main one, then the renderer's own. The z is flattened to 0
// so that differences between two positions lie in the level's plane.
engine::Vec3 CutMouse::PointerWorld() const {
    engine::Camera* c = cam ? cam.get() : engine::Camera::main();
    const engine::Vec2 p = engine::Input::MousePosition();
    engine::Vec3 w = c ? c->ScreenToWorldPoint({p.x, p.y, 0})
                       : engine::Vec3(engine::Renderer::Get().MainCamera().ScreenToWorld(p), 0);
    w.z = 0;
    return w;
}

void CutMouse::Update() {
    GameplayController* gc = GameplayController::Get();
    // Also opens the gate when the start event was missed, for example by a component created
    // after it was raised.
    if (gc && gc->gameplayState == State::PlayerInput) isGameStart = true;
    if (!gc) return;
    const State s = gc->gameplayState;
    // debugCut lifts only the limit on states; a started game and something to cut are still
    // required.
    const bool stateOk = s == State::PlayerInput || s == State::Development || s == State::HeroMovement || debugCut;
    if (!stateOk || !isGameStart || !cutMechanic) return;
    if (cutMechanic && !cam) {
        auto cams = engine::World::FindObjectsOfType<engine::Camera>();
        if (!cams.empty()) cam = cams.front();
    }
    ActionsController* actions = ActionsController::Get();
    // Asked anew before each cut, since the swipe's cut may change the answer for the point test
    // below.
    auto busy = [actions] { return actions && actions->IsBusy(); };
    if (engine::Input::GetMouseButtonDown(0)) {
        cutOn = true;
        // Restarts the path at the press; otherwise the first segment would run from where the
        // last swipe ended.
        oldMouse = PointerWorld();
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        cutOn = false;
    } else if (cutOn) {
        currentMouse = PointerWorld();
        const engine::Vec2 d = (currentMouse - oldMouse).xy();
        // A resting finger gives no direction to cast along. A move from (1, 2) to (4, 6) gives
        // (3, 4), so the ray is 5 long and ends exactly at the finger.
        if (d.Length() > 0) {
            const engine::RaycastHit2D hit =
                engine::Physics2D::Raycast(oldMouse.xy(), d.Normalized(), d.Length(),
                                           engine::QueryFilter2D(engine::Physics2D::kDefaultRaycastLayers).Triggers(true));
            if (hit && !busy()) Chain::CutMe(hit.gameObject(), false, Chain::CutType::FINGER);
        }
    }
    if (engine::Input::GetMouseButton(0)) {
        const engine::Vec3 p = PointerWorld();
        engine::Collider2D* under = engine::Physics2D::OverlapPoint(
            p.xy(), engine::QueryFilter2D(engine::Physics2D::kDefaultRaycastLayers).Triggers(true));
        if (under && !busy()) {
            Chain::CutMe(under->gameObject(), false, Chain::CutType::FINGER);
            engine::Log::Info("Cut on " + under->gameObject()->name());
        }
    }
    oldMouse = currentMouse;
}
