/*
 * Registers the component type with the engine and adds no behaviour.
 */
#include "core/flow/LevelsController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(LevelsController)
