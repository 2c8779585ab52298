#pragma once
// The knight switch of a duel level: the walking knight (the level's hero) and the player's duel
// fighter, one shown at a time. An enemy that notices the player asks for the fight
// (StartCombatWith): the walking knight hands over, the fight's combat zone appears and the fighter
// takes his place. When the last listed enemy is gone the fighter hands back, the zone hides and
// the next fight will use the next zone.
//
// Every enemy that opens a fight is listed, also while the knight already fights, and the knight
// walks again only when the list is empty; a destroyed enemy counts as gone. A new state request
// stops a switch still running, so the knight shown always matches `knightstate`.
// The developer key Tab and the button "strike_c" (both only in a --dev run) toggle the knights.
#include <vector>

#include "engine/anim/animation_reference.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Camera;
class Collider2D;
class Rigidbody2D;
class SkeletonComponent;
}  // namespace engine
class SkeletonAnimator;
namespace KnightCombat {
class SkeletonAnimator;
}

// One knight of the switch, filled in the scene; the parts left empty are taken from under its root
// (a knight placed from a template cannot be reached into). Missing parts are skipped.
struct KnightHolder {
    engine::Ref<SkeletonAnimator> animator;                      // the walking knight's animation layer
    engine::Ref<KnightCombat::SkeletonAnimator> combatAnimator;  // the fighter's animation layer
    engine::Ref<engine::GameObject> root;                        // its position is the knight's position
    engine::AssetRef<engine::AnimationReference> switchAnimation;      // played when handing over
    engine::AssetRef<engine::AnimationReference> switchToMeAnimation;  // played when taking over
    engine::Ref<engine::SkeletonComponent> meshRenderer;               // drawn while shown
    engine::Ref<engine::Collider2D> collider;                          // on while shown
    engine::Ref<engine::Rigidbody2D> mBody;                            // simulated while shown

    void Serialize(engine::Archive& ar);
    void FillFromRoot();
    void Show(bool shown);
    void StopBody();
    void PlaceAt(engine::Vec3 position);
    engine::Vec3 Position() const;
    float SwitchDuration();
};

class KnightDungeonController : public engine::Component {
public:
    enum class EKnightState { Combat = 0, Walk = 1, Switch = 2 };
    static const char* StateName(EKnightState s);

    // --- fields, in declaration order ---
    KnightHolder combatKnight;
    KnightHolder walkKnight;
    EKnightState knightstate = EKnightState::Walk;
    std::vector<engine::Ref<engine::GameObject>> combatTargets;
    int currentCombatZoneIndex = 0;

    // The scene's switch, or none.
    static KnightDungeonController* get();

    // Lists an enemy and starts the switch to the fighter; the seconds the enemy waits.
    float StartCombatWith(engine::GameObject* target);
    void DoneCombatWith(engine::GameObject* target);
    void SetState(EKnightState s);
    void SetActiveKnight(bool walk);
    void ActivateCombatZone();
    void DeactivateCombatZone();
    // The live enemies of the current fight.
    std::vector<engine::GameObject*> Targets();
    bool IsSwitching() const { return switch_.IsRunning(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Sequence SwitchSequence(EKnightState s);
    bool IsListed(engine::GameObject* target) const;
    // Drops destroyed enemies; true when that emptied the list.
    bool PruneTargets();
    engine::SequenceHandle switch_;
};

// Scene objects shown during one fight (the arena's walls). Zones are used in order of creation,
// one per fight.
class CombatZone : public engine::Component {
public:
    // The live zones, in order of creation.
    static std::vector<CombatZone*> zones();

    void Awake() override;
    void OnDestroy() override;
};

// A camera that frames two fighters: halfway between them at its start height, sized to their
// distance (4 to 9), eased in the physics step.
class CombatCamera : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> characterLeft;
    engine::Ref<engine::GameObject> characterRight;
    float moveSpeed = 3;
    engine::Vec2 cameraStartPosition;
    engine::Ref<engine::Camera> cam;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void FixedUpdate() override;
};
