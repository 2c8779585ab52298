#pragma once
// A lift: a platform that rides along a straight path between its start and an end point. It
// carries the creatures standing on it (they become its children), can start when one steps on it,
// reverses on an obstacle or when a mechanism is in the way above a passenger, and ends each ride
// with a small bounce of its sprite.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;
}  // namespace engine
class RandomPlaySound;

class Elevator : public InteractableObject {
public:
    enum class EElevState { Start = 0, Transition = 1, End = 2 };
    enum class Direction { UNDEFINED = 0, UP = 1, DOWN = 2 };
    static constexpr float passangerOffset = 1.4f;
    static constexpr float collisionDelay = 1.0f;

    engine::TemplateRef MoweEffectTemplate, CollisionEffectTemplate;
    engine::Ref<engine::ParticleSystem> MowePS, CollisionPS;
    engine::Ref<RandomPlaySound> MoweSound, CollisionSound;
    engine::Ref<engine::GameObject> ElevatorSprite;
    bool ingnorePassenger = false;
    engine::Vec3 ElevatorSprite_StartLocalPos;
    float elevatorSpeed = 3;
    engine::Vec3 startPosition, endPosition;
    engine::Quat startRotation;
    engine::Vec2 pathPosition;
    float endRotation = 0;
    engine::Ref<engine::BoxCollider2D> m_collider;
    engine::Vec3 twich;
    EElevState positionState = EElevState::Start;
    float t_motionDelay = 0.1f;
    float t_currentDelay = 0;
    bool moveByCollision = false;
    engine::Ref<engine::SpriteRenderer> rail;
    engine::Ref<engine::GameObject> tip;
    bool withPassenger = false;
    Direction direction = Direction::UNDEFINED;
    float collisionTime = 0;
    bool isInTransition = false;
    bool moveBack = false;
    float transationProgress = 0;
    float nCollisionTime = 0;
    engine::SequenceHandle C_twitchPlatfort;

    void ElevatorStart();
    void Highlight() override;
    bool TryToUse() override;
    void OnPointerClick() {}

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionStay2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    struct Rider {
        engine::Ref<engine::Rigidbody2D> body;
        float lastTouch = 0;
    };
    static constexpr float kRiderGrace = 0.5f;
    void ReleaseRiders();
    void LayOutRail();
    void StopStartEffect();
    engine::Sequence Bounce();
    std::vector<Rider> riders_;
};
