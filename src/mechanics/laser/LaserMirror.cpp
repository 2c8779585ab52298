/*
 * Loads the references of mirrors and reflected beam segments, lays a segment out to a given
 * length, and logs a portal whose other side is gone.
 */
#include "mechanics/laser/LaserMirror.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/render/sprite_renderer.h"

LF_REGISTER_COMPONENT(LaserMirror)
LF_REGISTER_COMPONENT(AfterPortalLaser)

void LaserMirror::Serialize(engine::Archive& ar) { ar("OtherSide", OtherSide); }

void LaserMirror::ReportOtherSideGone() {
    if (goneReported_) return;
    goneReported_ = true;
    engine::Log::Error("LaserMirror " + name() + ": its OtherSide is gone; beams end on it");
}

void AfterPortalLaser::SetPosition(float size) {
    // With a size of 4 the carrier moves to local y 2 and the sprite becomes 4 high, its width
    // unchanged.
    if (engine::GameObject* carrier = laserObject.get()) carrier->transform().SetLocalPosition({0, size * 0.5f, 0});
    if (engine::SpriteRenderer* sprite = laserSprite.get()) sprite->size = {sprite->size.x, size};
}

void AfterPortalLaser::Serialize(engine::Archive& ar) {
    ar("laserObject", laserObject);
    ar("laserSprite", laserSprite);
}
