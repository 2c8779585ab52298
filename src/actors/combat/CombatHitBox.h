#pragma once
// A trigger area on a fighter's body (head, body, legs) that turns a weapon's touch into the
// defender's hit resolution and shows its outcome: a landed hit shows the defender's hit effect, a
// blocked one makes the attacker recoil and throws sparks ("Hit_FX"), a dodged one only logs.
// A weapon touching its own fighter's boxes is bad data ("same") and ignored, as is a weapon
// between strikes. One strike lands on a fighter once, on the first of his boxes it enters, which
// pauses the attacker briefly; the fighter's other boxes it meets in the same strike only log it.
#include "engine/kernel/object.h"
#include "engine/math.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace KnightCombat {

class Health;

class CombatHitBox : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<Health> m_health;
    bool noDamageToHP = false;  // touches count as dodged and take no hit points
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;  // flashes red on a touch
    engine::Ref<engine::BoxCollider2D> m_collider;
    engine::Color gizmColor = engine::Color::Green();

    // A new instance of the spark effect "Hit_FX" (the caller places and destroys it).
    static engine::GameObject* hit_particle();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace KnightCombat
