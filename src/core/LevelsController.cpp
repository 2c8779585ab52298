/*
 * Makes LevelsController known to the engine's component registry, nothing more.
 */
#include "core/LevelsController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(LevelsController)
