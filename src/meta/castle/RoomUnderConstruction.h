#pragma once
// The cover a castle floor shows while its upgrade runs: closed (at once or animated) when the
// upgrade starts, opened when it has been shown finished.
#include "engine/kernel/object.h"

class RandomPlaySound;
namespace engine {
class Animator;
}

class RoomUnderConstruction : public engine::Component {
public:
    static constexpr const char* close = "close";
    static constexpr const char* now = "now";

    engine::Ref<engine::Animator> anim;
    engine::Ref<RandomPlaySound> idleSound;
    bool changeState = false;
    bool currentState = false;
    bool debugSetImmediately = false;

    void Close(bool setImmediately);
    void Open();
    // The end of the opening animation.
    void Opened();

    void Serialize(engine::Archive& ar) override;
    void Update() override;
};
