#include "mechanics/BackgroundMover.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(BackgroundMover)
