#pragma once
// Energy for the world map walk on the core rig.
//
// Only its place on the rig for now; its behaviour comes with the full service later.
#include "core/CoreSingleton.h"

class EnergyController : public CoreSingleton<EnergyController> {};
