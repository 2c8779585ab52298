#include "mechanics/GoldBag.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(GoldBag)
