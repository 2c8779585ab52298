#pragma once
// A fire pit: a bomb that goes off on contact (anything but a rope) or under a laser. The blast
// breaks the breakables and presses the plates in its radius, sets the breakables' loose parts
// alight, pushes every body of the level and kills the creatures in its radius.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;
}  // namespace engine
class CreatureBase;
class Destructable;
class PressablePlate;

class FirePit : public engine::Component {
public:
    float ExplodeRadius = 2;
    float ExplodePower = 5;
    bool AffectDesctructables = true;
    bool AffectPlateButtons = true;
    engine::TemplateRef VFXExplodeTemplate;
    engine::TemplateRef VFXFIreTemplate;
    engine::Ref<engine::ParticleSystem> PSExplode;
    std::vector<engine::Ref<engine::ParticleSystem>> PSFire;
    std::vector<engine::Ref<Destructable>> Destructables;
    std::vector<engine::Ref<PressablePlate>> Buttons;
    std::vector<engine::Ref<CreatureBase>> Creatures;
    std::vector<engine::Ref<engine::SpriteRenderer>> Sprites;
    std::vector<engine::Ref<engine::Rigidbody2D>> bodyes;

    // The blast, at most once. `collision` is the contact that set it off; none for a laser.
    void Explode(const engine::Collision2D* collision = nullptr);
    // For level wiring: the blast without a contact.
    void ExplodeNow() { Explode(nullptr); }
    bool exploded() const { return exploded_; }

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

private:
    bool exploded_ = false;
};
