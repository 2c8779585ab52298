#pragma once
// The level's backdrop: the sprites behind the play (darkness levels grey them as the darkness
// comes). Pinning the backdrop to the camera's edges is not done yet; the sprites stay where the
// level put them.
#include "core/rig/Singleton.h"

class BackgroundMover : public Singleton<BackgroundMover> {};
