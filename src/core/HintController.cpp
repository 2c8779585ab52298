/*
 * Makes HintController known to the engine's component registry, nothing more.
 */
#include "core/HintController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(HintController)
