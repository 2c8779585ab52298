#pragma once
// A wheel of platforms: each Action turns its centre by `rotationDeegres` about the view axis while
// the platforms keep their world rotation (or turn along), carrying the bodies found standing on
// them. An obstacle found by the periodic test during a turn sends the wheel back to where the turn
// began. At the end of each turn every body it carried is let go (to the scene root).
#include <cstdint>
#include <vector>

#include "engine/kernel/asset.h"

#include "engine/kernel/sequence.h"
#include "mechanics/hazards/EnvMoveRotateKill.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
class RandomPlaySound;

class EnvirontmentRotareOnZPlatform : public EnvMoveRotateKill {
public:
    enum class RotateOrNotPlatformItself { FreezeRotationForPlatform = 0, RotatePlatform = 1 };
    enum class PlatformBehavior { OnStartRotateAndNotStopped = 0, OnPlayerClickRotate = 1, OtherEventToStart = 2 };

    // --- fields, in declaration order ---
    std::vector<engine::Ref<engine::Collider2D>> ignoreColliders;
    RotateOrNotPlatformItself m_RotateOrNotPlatformItself = RotateOrNotPlatformItself::FreezeRotationForPlatform;
    PlatformBehavior m_PlatformBehavior = PlatformBehavior::OnPlayerClickRotate;
    float delayOnPointPath = 0;
    float rotationDeegres = 90;
    engine::Ref<engine::SpriteRenderer> rotationImage;
    std::vector<engine::Ref<engine::GameObject>> clearPlatformTransform;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRendClearPlatform;
    std::vector<engine::Transform*> allPlatformInChild;
    engine::Quat newQuaternionPlatformCentr;
    engine::Quat oldQuaternionPlatformCentr;
    std::vector<engine::Quat> startQuaternionsPlatformItself;
    std::vector<engine::Quat> newQuaternionsPlatformItself;
    bool objectOnPlatform = false;
    engine::Vec2 overlapSize{1, 1};
    std::uint32_t overlapMask = 0;
    float checkObstacleTime = 0;
    float _checkObstacleTime = 0;
    bool isMoving = false;
    std::uint32_t obstaclesMask = 0;
    engine::TemplateRef MoweEffectTemplate;
    engine::Ref<engine::ParticleSystem> MowePS;
    engine::Ref<RandomPlaySound> MoweSound;

    void Awake() override;
    void Action() override;
    bool CheckActionBegin() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D&) override {}
    void OnCollisionExit2D(const engine::Collision2D&) override {}

    void Serialize(engine::Archive& ar) override;

private:
    engine::Sequence OnceRotatePlatform();
    engine::Sequence ReturnRotatePlatform();
    // One frame of a turn towards `target`; true once within 0.1 degree (then set exactly).
    bool TurnStep(engine::Quat target, const char* logLine);
    void HoldPlatforms();
    void StopMoveEffects();
    // The body a collider found on a platform stands for.
    static engine::GameObject* RiderOf(engine::Collider2D* c);
};
