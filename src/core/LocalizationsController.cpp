/*
 * Registers LocalizationsController with the engine; its text handling sits in the class itself.
 */
#include "core/LocalizationsController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(LocalizationsController)
