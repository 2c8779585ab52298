#pragma once
// A small animator on the screen that reacts (trigger "Take") each time a level coin reaches the knight.
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"

class CoinReflector : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;

    void CoinTake();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
};
