#pragma once
// A projectile (an arrow): it flies along its own axis once activated, passes through what it is
// told to ignore and through non-killable triggers, hurts what is killable, and sticks in what it
// hit, fading out there.
#include <vector>

#include "actors/Health.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine
class RandomPlaySound;

class EnvironmentProjectile : public engine::Component {
public:
    float damage = 0;
    float speed = 0;
    float gravityRotationSpeed = 0;
    bool activated = false;
    engine::Vec3 localMotionVector{1, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> ignore;
    Health::DamageType damageType = Health::MECHANIC;
    engine::Ref<engine::SpriteRenderer> m_renderer;
    std::vector<engine::Ref<engine::Component>> enableOnActivate;
    float onDestroyOffsetMultiplayer = 1;
    engine::TemplateRef destroyEffectTemplate;
    engine::Ref<RandomPlaySound> randomPlaySound;

    void OnActivate();
    engine::Vec3 MotionDirection() const;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Hit(engine::Collider2D* other);
    engine::Sequence FadeOut();
    void End();
};
