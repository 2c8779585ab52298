/*
 * Registers ABTestsController with the engine as a component, nothing more.
 */
#include "core/ABTestsController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(ABTestsController)
