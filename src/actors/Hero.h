#pragma once
// The knight of a puzzle level, as the level flow sees him: the knight of the current scene, whether
// he stands on the ground, holding him still, and the notice that he took the level's gold.
//
// Only what the level flow uses for now; walking, fighting, taking gold and dying come with the full
// knight later.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class Hero : public engine::Component {
public:
    // The knight created last; none once he is gone.
    static Hero* instance() { return instance_.get(); }
    // Raised when the knight has taken the level's loose gold.
    static inline engine::Event<> PlayerTakeCoin;

    bool grounded = true;
    bool IsGrounded() const { return grounded; }
    // Holds the knight still for `seconds` of game time.
    void StopCharacter(float seconds);
    bool IsHeldStill() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    double stillUntil_ = -1;
    static inline engine::Ref<Hero> instance_;
};
