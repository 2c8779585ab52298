#include "meta/Princess.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(Princess)

void Princess::Serialize(engine::Archive& ar) { ar("allowFlipToPrince", allowFlipToPrince); }

void Princess::Awake() {
    if (!instance_) instance_ = this;
}

void Princess::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void Princess::FlipTo(engine::Vec3 point) { facingRight = point.x >= transform().position().x; }
