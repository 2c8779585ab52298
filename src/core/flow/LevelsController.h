#pragma once
// A scene controller of the level scenes; it has no fields and no operations of its own.
#include "core/rig/Singleton.h"

class LevelsController : public Singleton<LevelsController> {};
