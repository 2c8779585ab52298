#pragma once
// The family of moving hazards and platforms the player sets going (swinging axe, path saw, point
// platform, side-swap platform, wheel of platforms). The family moves things and deals no damage of
// its own: kill triggers and saws placed on the dangerous parts do that.
//
// The base carries whatever body touches the hazard: the body is parented to the hazard while it
// touches and gets its former parent back when it leaves. Each carried body keeps its own record of
// that parent, so two bodies on one hazard each get their own back.
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

class EnvMoveRotateKill : public InteractableObject {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> tip;
    engine::Transform* m_Transform = nullptr;
    float speed = 1;
    engine::Ref<engine::GameObject> movableTransform;
    engine::Ref<engine::GameObject> movableParentTransform;
    engine::SequenceHandle m_Routine;

    // --- virtual operations, in slot order ---
    void Highlight() override;
    // The family is set going by the level and by touches on it; this answers false.
    bool TryToUse() override { return false; }
    void Awake() override;
    void Update() override;
    virtual void Action() {}
    virtual bool CheckActionBegin() { return true; }
    virtual void CheckTrigger() {}
    virtual void StopAction() {}
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    // Shows the tip above 0, hides it otherwise.
    void Highlight(float endAlpha);

    void Serialize(engine::Archive& ar) override;

protected:
    // The body a contact is about: the other collider's body object, else its own object.
    static engine::GameObject* BodyOf(const engine::Collision2D& collision);
    // Parents `body` under `carrier`, recording the parent it had (once per body).
    void Carry(engine::GameObject* body, engine::Transform* carrier);
    // Gives `body` back its recorded parent (the scene root when it had none or that parent is gone).
    void Release(engine::GameObject* body);
    // Every carried body to the scene root.
    void ReleaseAllToRoot();
    // The carried bodies standing under `carrier`, to the scene root.
    void ReleaseCarriedBy(const engine::Transform* carrier);
    bool IsCarried(const engine::GameObject* body) const;

private:
    struct Carried {
        engine::Ref<engine::GameObject> body;
        engine::Ref<engine::GameObject> parent;  // none: it was a root
    };
    std::vector<Carried> carried_;
};
