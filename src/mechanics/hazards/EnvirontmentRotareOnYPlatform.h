#pragma once
// A platform that swaps sides: the body standing on it moves to its mirror place across the
// platform's centre, and an object of the level (`environtGO`) moves to the other side opposite it.
#include "engine/kernel/sequence.h"
#include "mechanics/hazards/EnvMoveRotateKill.h"

namespace engine {
class CapsuleCollider2D;
}

class EnvirontmentRotareOnYPlatform : public EnvMoveRotateKill {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> environtGO;
    engine::Transform* tr_environtGO = nullptr;
    engine::Ref<engine::CapsuleCollider2D> colliderEnvirontGO;
    engine::Vec2 endKnightPos;
    engine::Vec2 endEnvPos;

    void Awake() override;
    void Action() override;
    bool CheckActionBegin() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence ChangePlaceGO();
};
