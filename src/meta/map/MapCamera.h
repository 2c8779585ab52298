#pragma once
// The map's orthographic camera seen from above: it follows the knight, can be dragged (the
// dragged point stays under the finger) and pinched to zoom; after a drag it waits, then follows
// again.
#include "core/rig/Singleton.h"
#include "engine/render/sprite_renderer.h"

class MapCamera : public Singleton<MapCamera> {
public:
    enum class EMapCameraState { FollowTarget = 0, Panning = 1, Zooming = 2 };

    engine::Ref<engine::GameObject> targetToFollow;
    engine::Vec3 offset{0, 0, 0};
    float followSpeed = 3;
    float worldLength = 0, worldHeight = 0;  // not read
    float zoomSpeed = 0, zoomMultiply = 0;   // not read
    float minZoom = 3, maxZoom = 9;
    float baseZoom = 5;
    float timerSwitchToFollow = 1.5f;
    float _timerSwitchToFollow = 1.5f;
    EMapCameraState currentState = EMapCameraState::FollowTarget;
    float targetZoom = 0;  // not read
    engine::Ref<engine::Camera> mapCamera;
    engine::Vec3 touchStart{};
    bool switchingToFollow = false;
    engine::Vec2 firstPressPos, secondPressPos, currentSwipe;

    void ChangeState(EMapCameraState s);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Vec3 WorldUnderPointer(engine::Vec2 screen) const;
};
