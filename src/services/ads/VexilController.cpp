/*
 * Registers the behaviourless VexilController component with the engine's component registry.
 */
#include "services/ads/VexilController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(VexilController)
