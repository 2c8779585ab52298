#pragma once
// One link of a rope: the link object's own hinge, body, collider and sprite, and the rope above it.
// Cut, it becomes a non-colliding trigger and tells the level through the static cutEvent; the link
// that a laser hit explodes.
#include <functional>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {
class Collider2D;
class HingeJoint2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine
class Chain;
class SoundController;

class Link : public engine::Component {
public:
    // Raised once for every link of a cut rope, with the link's object.
    static inline engine::Event<engine::GameObject*> cutEvent;

    // --- fields, in declaration order ---
    std::function<void(engine::GameObject*)> removeMeFromList;  // invoked when the link is destroyed
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::HingeJoint2D> hingeJoint2D;
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<Chain> parentChain;
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<engine::ParticleSystem> Explode;
    engine::Ref<SoundController> soundController;
    bool vfx = false;

    // Fetches missing references; sets `vfx` when the argument is true (never clears it).
    void Init(bool vfxOn);
    void Cut();
    void ForceCut();
    void CutAndExplode() { ForceCut(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayExplosion();
};
