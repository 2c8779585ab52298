#pragma once
// Swings for ever between two offsets from where it was created, carrying a rope below it whose
// links it makes kinematic or dynamic on its first frame.
#include "engine/kernel/object.h"

class Chain;

class Moverator : public engine::Component {
public:
    enum class EChainBodyType { Kinematic = 0, Dynamic = 1 };

    // --- fields, in declaration order ---
    float Speed = 1;
    engine::Vec3 startPosition;
    engine::Vec3 endPosition;
    engine::Vec3 StartPos;
    bool forward = false;
    engine::Ref<Chain> chainChild;
    EChainBodyType chainBodyType = EChainBodyType::Kinematic;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};
