#pragma once
// A breakable: it withstands `life` seconds of contact, then falls apart into its loose parts; a
// fire pit going off nearby breaks it at once.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

namespace engine {
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

class Destructable : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> removableParts;
    engine::Ref<engine::GameObject> destructSound;
    float life = 0.2f;
    std::vector<engine::Ref<engine::GameObject>> hideOnDestroy;
    std::vector<engine::Ref<engine::GameObject>> effects;
    float shakePower = 1;
    float shakeTimer = 0.4f;
    float explosionPower = 2;
    engine::PersistentEvent<> onDestroy;
    bool depthDebug = false;
    bool devidePartByTop = true;
    int frame = 0;

    // Breaks the object. The parts are pushed from the collision's first contact point, or else
    // away from its other object; with no collision at all (a blast without a contact) away from
    // `blastOrigin` when given, else from the breakable's own position.
    void Explode(const engine::Collision2D* collision, const engine::Vec3* blastOrigin = nullptr);
    void SetLive(float live) { life = live; }
    bool broken() const { return broken_; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Contact(c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Contact(c); }

private:
    void Contact(const engine::Collision2D& c);
    bool broken_ = false;
};
