/*
 * Makes SceneLoader known to the engine's component registry, nothing more.
 */
#include "core/SceneLoader.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(SceneLoader)
