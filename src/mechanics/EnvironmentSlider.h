#pragma once
// The slider: a part that moves in a straight line between where it starts and an end point
// `distance` units along its own local x axis, one use per slide, started by a swipe like the
// pin's (OnClick on press, OnPointerUp on release) or by level wiring (Move). A player's slide
// holds the action lock; a slide started by Move neither takes nor releases it. An obstacle met on
// the way sends the slide on towards the same end.
//
// A hint on the slider draws the pin's arrow beside its track, pointing the way the slide goes
// next; the arrow goes away when the slide starts.
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

class EnvironmentSlider : public InteractableObject, public IReturnable {
public:
    // --- fields, in declaration order ---
    float distance = 0;
    float speed = 0;
    float tolerance = 0;
    float releaseActionDelay = 0;
    engine::Ref<engine::GameObject> motionPart;
    engine::Vec3 startPoint, endPoint;
    engine::SequenceHandle moveRoutine, startMotionCheckerRoutine;
    bool inMotion = false, returnByBlock = false, openState = false;

    // --- the contract ---
    void Highlight() override;
    bool TryToUse() override;
    bool IsReturnByBlock() override { return returnByBlock; }
    bool IsInMotion() override { return inMotion; }
    bool OpenState() override { return true; }
    void OnDoorColliderEnter(engine::Collider2D* myCollider, const engine::RaycastHit2D& hit) override;

    // --- bound operations (level wiring) ---
    void OnClick();
    void OnPointerUp();
    void Move();

    bool IsValid() const { return valid_; }
    // The hint's arrow, once a hint has drawn it.
    engine::GameObject* HintArrow() const { return tip_.get(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;

private:
    engine::Sequence StartMotionChecker();
    engine::Sequence Slide(bool byPlayer);

    bool valid_ = false;
    bool ready_ = false;        // the end points are fixed (first frame)
    bool holdsLock_ = false;    // the running slide took the action lock
    engine::Ref<engine::GameObject> tip_;
};
