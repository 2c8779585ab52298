#pragma once
// The pull pin: a bar with a handle that holds back liquids, rocks, coins and creatures. The player
// presses it and swipes along it; once the swipe passes the signed `tolerance` the pin moves out
// under the level's action lock. A one-way pin then drops out of its rails as a free body; a
// two-way pin (`returnable`) moves between its two positions, one use per swipe, with an arrow
// showing the next direction. A bar that runs into a "Mechanism" while it moves springs back.
//
// Level wiring binds the touch area's press to OnClick and its release to OnPointerUp; VoidTryToUse
// and UnlockDoor are offered for other level events.
#include <vector>

#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

namespace engine {
class Animator;
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine
class DoorCollidersHandler;
class RandomPlaySound;

class EnvironmentDoor : public InteractableObject, public IReturnable {
public:
    struct Rail {
        engine::Ref<engine::GameObject> rail;
        float xOffset = 0;
        void Serialize(engine::Archive& ar);
    };

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> motionParent;
    float doorSpeed = 4;
    engine::Ref<engine::Collider2D> colliderToDisableBar, colliderToDisableHandle, colliderToDisableButton;
    engine::Ref<engine::SpriteRenderer> handleGlowRenderer, barGlowRenderer;
    engine::Ref<engine::GameObject> tip;
    float force = 0;
    float yForceLimit = 0;
    bool ignorPlayerCollision = false;
    engine::Ref<engine::GameObject> startObject, desiredObject;
    engine::TemplateRef sparksObject;
    float tolerance = 0;
    engine::Ref<RandomPlaySound> turnOutSound, blockedSound;
    float releaseActionDelay = 0;
    bool returnable = false;
    engine::Ref<engine::GameObject> arrowObject;
    float highlightSpeed = 0;
    engine::SequenceHandle startMotionCheckerRoutine, startMotionRoutine, arrowRotateRoutine, highlightRoutine;
    engine::Vec2 swipeVector;
    bool openState = false;
    bool returnByBlock = false;
    bool inMotion = false;
    engine::Vec2 startDoorPos;
    engine::Quat startDoorRot;
    engine::Ref<engine::Rigidbody2D> rigidbodyMotionParent;
    std::vector<engine::Ref<engine::Collider2D>> motionParentChildColliders;
    engine::PersistentEvent<> onFinish;
    engine::Ref<engine::SpriteRenderer> sR_bar, sR_handle;
    engine::Ref<engine::GameObject> locked;
    std::string locked_barSprite, locked_handleSprite, unlocked_barSprite, unlocked_handleSprite;
    std::vector<Rail> rails;
    std::vector<engine::Ref<engine::Collider2D>> allDoorColliders;
    bool isUsed = false;
    engine::Ref<engine::CircleCollider2D> circleButtonCollider;
    engine::Ref<engine::BoxCollider2D> barCollider, gripCollider;
    engine::Ref<engine::SpriteRenderer> barSprite;
    engine::Ref<DoorCollidersHandler> barTriggerColliderObject;
    bool mirrorLastRails = false;
    float barSize = 0, barStartOffset = 0, barTopExtenceCollider = 0, barButtomExtenceCollider = 0, gripSize = 0,
          additionalGlowSize = 0;
    bool runtimeUpdate = false;

    // --- the contract ---
    void Highlight() override;
    bool TryToUse() override;
    bool IsReturnByBlock() override { return returnByBlock; }
    bool IsInMotion() override { return inMotion; }
    bool OpenState() override { return openState; }
    void OnDoorColliderEnter(engine::Collider2D* myCollider, const engine::RaycastHit2D& hit) override;

    // --- bound operations (level wiring) ---
    void OnClick();
    void OnPointerUp();
    void VoidTryToUse() { TryToUse(); }
    void UnlockDoor();

    // Brings the moving part back to the pose its current motion started from.
    engine::Sequence ReturnDoor();
    // The layout rule: places bar, glow, detector, rails and grip for the design values; `design`
    // also places the end markers (outside play, and once when a pin built at run time is set up).
    void ApplyLayout(bool design);
    // Set up with all its parts (moving part, end markers, a positive speed); a pin that is not
    // refuses every use.
    bool IsValid() const { return valid_; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UseDoor();
    void RefreshVisual();
    void EnableCollisionIgnore(bool ignore);
    void DropOut();
    void StartHighlight(float target);
    void OnActionBusy();
    void OnActionRelease();
    engine::Sequence StartMotionChecker();
    engine::Sequence Motion(bool byPlayer);
    engine::Sequence Higlighter(float target);
    engine::Sequence ArrowRotate();

    bool valid_ = false;
    bool subscribed_ = false;
};
