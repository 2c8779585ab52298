#pragma once
// The time the game was away, and the stop tokens that hold play on the core rig.
//
// Only its place on the rig for now; its behaviour comes with the full service later.
#include "core/CoreSingleton.h"

class OfflineTimeController : public CoreSingleton<OfflineTimeController> {};
