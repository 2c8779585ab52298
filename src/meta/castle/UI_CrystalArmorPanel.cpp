#include "meta/castle/UI_CrystalArmorPanel.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UI_CrystalArmorPanel)
