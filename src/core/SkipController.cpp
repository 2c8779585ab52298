/*
 * Makes SkipController known to the engine's component registry, nothing more.
 */
#include "core/SkipController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(SkipController)
