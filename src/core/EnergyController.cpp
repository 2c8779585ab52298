/*
 * Registers EnergyController with the engine; the class adds no behaviour of its own.
 */
#include "core/EnergyController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(EnergyController)
