#pragma once
// A princess of a level, as the level flow sees her: the level's princess, whether she may turn to
// face the knight who saves her, and that turn.
//
// Only what the level flow uses for now; the castle princesses and their rewards come with the
// castle later.
#include "engine/math.h"
#include "engine/kernel/object.h"

class Princess : public engine::Component {
public:
    // The level's princess, or none.
    static Princess* get() { return instance_.get(); }

    bool allowFlipToPrince = true;
    // Turns her to face `point` (mirrors her along x when it lies on her other side).
    void FlipTo(engine::Vec3 point);
    bool facingRight = true;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Princess> instance_;
};
