#pragma once
// The level's backdrop pieces pinned to the edges of the camera's limit area: the level camera calls
// SetBackgroundPivot once it knows that area, and every piece moves to its edge, corner or the middle
// (the coordinate its pin does not name stays). Darkness levels also grey its sprites.
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/render/sprite_renderer.h"

class BackgroundMover : public Singleton<BackgroundMover> {
public:
    enum class Pivot { LEFT = 0, RIGHT = 1, CENTER_X = 2, BUTTOM = 3, TOP = 4, BOTTOM_LEFT = 5, BOTOOM_RIGHT = 6, TOP_LEFT = 7, TOP_RIGHT = 8, DEFAULT = 9 };
    struct ObjectPivot {
        engine::Ref<engine::SpriteRenderer> sprite;
        Pivot pivot = Pivot::DEFAULT;
        void Serialize(engine::Archive& ar);
    };

    std::vector<ObjectPivot> pivots;

    void Serialize(engine::Archive& ar) override;
    void SetBackgroundPivot();
    // Pins every piece to the area from bottom-left `bl` to top-right `tr`.
    void ClipWaiter(engine::Vec3 bl, engine::Vec3 tr);
};
