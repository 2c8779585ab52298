#include "mechanics/Chest.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(Chest)

void Chest::Awake() { instance_ = this; }

void Chest::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}
