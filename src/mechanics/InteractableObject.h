#pragma once
// The contract of the mechanisms the player operates in a level (pins, sliders, ropes, levers, lifts,
// lasers, moving hazards): the hint number `iD` (-1: in no solution), the `blocked` switch of the
// step tutorial, the two operations every mechanism answers, and the static events through which
// mechanisms tell the rest of the level what happened. Raising an event nobody listens to does
// nothing; listeners that live in a scene remove themselves when they go.
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

namespace engine {
class Collider2D;
struct RaycastHit2D;
}  // namespace engine

class InteractableObject : public engine::Component {
public:
    // --- static events, one set for the whole run ---
    static inline engine::Event<InteractableObject*> ImTurnOff;    // switched off or left play
    static inline engine::Event<InteractableObject*> ImTurnOn;     // switched on, or a player's motion began
    static inline engine::Event<InteractableObject*> CantDoRight;  // stopped by an obstacle and sent back
    static inline engine::Event<InteractableObject*> ObjectUsed;   // one use complete (a hint solution step)
    // Invoked just before a mechanism starts to move, so that the hint snapshots keep the current
    // positions; subscribers add and remove themselves directly.
    static inline engine::Event<> ImSavePosEmitters;

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> iDObject;  // marker, hidden when the mechanism initialises
    bool blocked = false;
    int iD = -1;

    // --- virtual operations ---
    // Shows that this mechanism is the one to use next.
    virtual void Highlight() = 0;
    // Uses the mechanism now if the level allows it; whether it was used.
    virtual bool TryToUse() = 0;

    // --- operations ---
    void InitIntObject();
    void Block() { blocked = true; }
    void Unblock() { blocked = false; }
    void OnTurnOff() { ImTurnOff.Invoke(this); }
    void OnTurnOn() { ImTurnOn.Invoke(this); }
    void OnCantDoRight() { CantDoRight.Invoke(this); }
    // Not while blocked: a blocked mechanism's use is not counted.
    void OnObjectUsed();
    void OnSavePositions() { ImSavePosEmitters.Invoke(); }

    void Serialize(engine::Archive& ar) override;
};

// A mechanism that an obstacle can send back (pin, slider); called by its obstacle detector.
class IReturnable {
public:
    virtual ~IReturnable() = default;
    virtual bool IsReturnByBlock() = 0;
    virtual bool IsInMotion() = 0;
    virtual bool OpenState() = 0;
    virtual void OnDoorColliderEnter(engine::Collider2D* myCollider, const engine::RaycastHit2D& hit) = 0;
};
