/*
 * Overwrites world z once in Awake; later changes to z stay as made.
 */
#include "mechanics/DeepthUIRats.h"

#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(DeepthUIRats)

void DeepthUIRats::Awake() {
    engine::Vec3 p = transform().position();
    p.z = -4;
    transform().SetPosition(p);
}
