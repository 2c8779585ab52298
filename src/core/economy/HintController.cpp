#include "core/economy/HintController.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(HintController)
