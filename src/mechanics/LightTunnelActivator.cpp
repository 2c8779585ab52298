#include "mechanics/LightTunnelActivator.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(LightTunnelActivator)
