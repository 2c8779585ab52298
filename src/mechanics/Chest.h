#pragma once
// The level's treasure chest, as the screens see it: whether the level has one.
//
// Only its registry for now; opening, taking and melting the chest come with the level mechanics.
#include "engine/kernel/object.h"

class Chest : public engine::Component {
public:
    // The level's chest, or none.
    static Chest* instance() { return instance_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Chest> instance_;
};
