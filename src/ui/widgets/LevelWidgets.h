#pragma once
// Widgets that look at the level: RandomDelayTrigger hands its animator to the object's
// AnimatorSequenceTrigger each time the animator enters the state it belongs to (stateName; any
// state when empty); CoinsChestContainer shows the chest art on levels that hold a chest and the
// coins art on the others.
#include <string>

#include "engine/anim/animator.h"
#include "engine/kernel/object.h"

class RandomDelayTrigger : public engine::Component {
public:
    std::string stateName;
    engine::Ref<engine::Animator> animator;  // the object's own when not set

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateEnter(engine::Animator* animator, const std::string& state);
    engine::Ref<engine::Animator> hooked_;
};

class CoinsChestContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> Coins;
    engine::Ref<engine::GameObject> Chest;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
};
