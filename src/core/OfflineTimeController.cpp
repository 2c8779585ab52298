/*
 * Registers OfflineTimeController with the engine as a component, nothing more.
 */
#include "core/OfflineTimeController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(OfflineTimeController)
