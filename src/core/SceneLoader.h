#pragma once
// The scene switches, with their transitions and events, on the core rig.
//
// Only its place on the rig for now; its behaviour comes with the full service later.
#include "core/CoreSingleton.h"

class SceneLoader : public CoreSingleton<SceneLoader> {};
