#pragma once
// The level camera, as the level HUD sees it: whether it blocks zooming (the HUD then hides its
// speech bubble at game over).
//
// Only that flag for now; following the knight, zooming and shaking come with the level camera.
#include "core/rig/Singleton.h"

class CameraController : public Singleton<CameraController> {
public:
    bool blockZoom = false;
};
