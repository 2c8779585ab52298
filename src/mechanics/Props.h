#pragma once
// Small props of the level assets: a death sound on a creature, an animation started by the first
// tap, a resolver that flattens its children onto depth 0, and plain data holders.
#include "actors/CreatureBase.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "mechanics/InteractableObject.h"

// Plays a random sound when its creature dies.
class DieCreatureSoundInvoker : public engine::Component {
public:
    engine::Ref<CreatureBase> creature;
    engine::Ref<RandomPlaySound> randomPlaySound;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDie();

private:
    engine::Event<>::Token token_ = 0;
    engine::Ref<CreatureBase> listened_;
};

// Its animator is off until the object is first tapped.
class MoveObstaclesOnTouch : public engine::Component {
public:
    engine::Ref<engine::Animator> m_Animator;
    bool isMove = false;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnMouseUpAsButton() override { MoveAnomationOn(); }
    void MoveAnomationOn();
};

// Puts every direct child at depth 0, keeping x and y.
class PropsResolver : public engine::Component {
public:
    void ResolvePoses();
};

// Orders mechanisms by their world x or y: 1, -1 or 0.
struct XSortList {
    int Compare(const InteractableObject* a, const InteractableObject* b) const;
};
struct YSortList {
    int Compare(const InteractableObject* a, const InteractableObject* b) const;
};

// A layer number for level tools.
class SpawnerHelper : public engine::Component {
public:
    int LayerOfWater = 4;
    void Serialize(engine::Archive& ar) override;
};
