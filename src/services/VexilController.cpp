#include "services/VexilController.h"

#include "engine/registry.h"

LF_REGISTER_COMPONENT(VexilController)
