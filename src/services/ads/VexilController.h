#pragma once
// The publisher's games-services kit on the core rig. It has no behaviour in this build.
#include "engine/kernel/object.h"

class VexilController : public engine::Component {};
