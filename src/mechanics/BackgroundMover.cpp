/*
 * Shifts listed sprites so that their bounds touch the sides of a rectangle. SetBackgroundPivot
 * takes the rectangle's corners from the camera controller, or does nothing without one, and hands
 * them to ClipWaiter, which moves the sprites.
 */
#include "mechanics/BackgroundMover.h"

#include "actors/CameraController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(BackgroundMover)

void BackgroundMover::ObjectPivot::Serialize(engine::Archive& ar) {
    ar("sprite", sprite);
    ar("pivot", pivot);
}

void BackgroundMover::Serialize(engine::Archive& ar) { ar("pivots", pivots); }

void BackgroundMover::SetBackgroundPivot() {
    CameraController* cam = CameraController::Get();
    if (!cam) return;
    ClipWaiter(cam->GetBotLeftPoint(), cam->GetTopRightPoint());
}

void BackgroundMover::ClipWaiter(engine::Vec3 bl, engine::Vec3 tr) {
    const float middle = bl.x + (tr.x - bl.x) / 2;
    for (const ObjectPivot& entry : pivots) {
        engine::SpriteRenderer* s = entry.sprite.get();
        if (!s || entry.pivot == Pivot::DEFAULT) continue;
        const engine::Bounds b = s->bounds();
        const float hw = b.extents.x, hh = b.extents.y;
        engine::Vec3 p = s->transform().position();
        switch (entry.pivot) {
        // Half the sprite's size brings its centre inward so that its edge meets the side: with
        // bl.x at -10 and hw at 3, x becomes -7. This relies on the position being the centre of
        // the bounds.
        case Pivot::LEFT: p.x = bl.x + hw; break;
        case Pivot::RIGHT: p.x = tr.x - hw; break;
        case Pivot::CENTER_X: p.x = middle; break;
        case Pivot::BUTTOM: p.y = bl.y + hh; break;
        case Pivot::TOP: p.y = tr.y - hh; break;
        case Pivot::BOTTOM_LEFT: p = {bl.x + hw, bl.y + hh, p.z}; break;
        case Pivot::BOTOOM_RIGHT: p = {tr.x - hw, bl.y + hh, p.z}; break;
        case Pivot::TOP_LEFT: p = {bl.x + hw, tr.y - hh, p.z}; break;
        case Pivot::TOP_RIGHT: p = {tr.x - hw, tr.y - hh, p.z}; break;
        case Pivot::DEFAULT: break;
        }
        s->transform().SetPosition(p);
    }
}
