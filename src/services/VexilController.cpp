/*
 * Registers VexilController with the engine's component registry and does nothing more.
 */
#include "services/VexilController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(VexilController)
