#pragma once
// The level's treasure chest: the container the knight takes to win. Taking it opens it and ends
// the level (the state machine goes to GameOver; the reward is then given by force).
//
// Only the registry and the taking for now; the chest's art, its opening animation and its melting
// in lava come with the level mechanics.
#include "mechanics/TakebleObject.h"

class Chest : public TakebleObject {
public:
    // The level's chest, or none.
    static Chest* instance() { return instance_.get(); }

    bool opened = false;

    Type ObjectType() const override { return Type::CONTAINER; }
    void Take() override;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Chest> instance_;
};
