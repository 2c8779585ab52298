#pragma once
// A heavy thing that hangs from a rope or lies loose: its damage trigger crushes what it falls on,
// and a liquid stopper seals a liquid channel once it has come to rest.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine
class Chain;
class Chest;

class HandingObject : public engine::Component {
public:
    enum class EFallingType { AlwaysDamage = 0, DamageOnFall = 1, NotDamage = 2 };
    enum class EType { Unstoppable = 0, Stoppable = 1, Static = 2, FirePit = 3 };

    bool isGround = false;
    bool isSuspension = false;
    engine::Ref<Chain> handlerChain;
    EFallingType eFallingType = EFallingType::AlwaysDamage;
    EType eType = EType::Unstoppable;
    engine::Ref<engine::Collider2D> dmgCollider;
    engine::Ref<engine::Rigidbody2D> body;
    float bodyVelocityDmgLimit = 0;
    bool isLiquidStopper = false;
    engine::Ref<engine::Collider2D> liquidStopCollider;
    engine::SequenceHandle liquidStopRoutine;
    std::vector<engine::Ref<engine::Collider2D>> listColliders;
    engine::Ref<Chest> chest;
    engine::SequenceHandle fadeOutRoutine;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionStay2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Touching(const engine::Collision2D& c);
    void DamageTrigger(bool on);
    engine::Sequence LiquidStop();
    engine::Sequence FadeOut();
};
