#pragma once
// The door in the back wall of a level, drawn by a skeleton with an open and a close animation, in
// one of three uses:
//  - the knight's entrance (`knightSpawnPoint`): when the level is set up it creates the knight
//    from the settings' template (unless one exists), hides him behind the open door, and at game
//    start runs him out, closes behind him, hands input to the player and raises OnKnightSpawned;
//  - a rat door: open while any mini-game rat stands in its trigger;
//  - a teleport door (`teleportTarget`): a creature on "Player" that enters is walked to the door's
//    centre, disappears, comes out of the paired door and is handed back to its own logic.
// Every door of the scene is listed in `all`.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_reference.h"
#include "engine/anim/material.h"
#include "engine/audio/audio_clip.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class SkeletonAnimator;
class MovableCreature;

class EnvironmentDoor1 : public engine::Component {
public:
    enum class EDoorState { NotInited = 0, Open = 1, Closed = 2 };

    static inline std::vector<engine::Ref<EnvironmentDoor1>> all;
    static inline engine::Event<> OnKnightSpawned;

    // --- fields, in declaration order ---
    engine::Ref<SkeletonAnimator> animator;
    engine::AssetRef<engine::AnimationReference> openDoor, closeDoor;
    engine::AudioClipRef doorOpen, doorClose;
    EDoorState doorState = EDoorState::NotInited;
    bool openAtStart = false;
    engine::Ref<engine::GameObject> doorCenter;
    engine::Ref<EnvironmentDoor1> teleportTarget;
    bool knightSpawnPoint = false;
    std::vector<engine::Ref<engine::Collider2D>> stayingRats;
    std::unordered_map<std::uint64_t, engine::SequenceHandle> teleportRoutine;

    // False when the door is in that state already; otherwise plays its animation and sound.
    bool SetDoorState(EDoorState newState);
    // The knight's entrance, not started.
    engine::Sequence IEAwakeHero();
    void TeleportCharacter(MovableCreature* mc, std::shared_ptr<engine::Material> fadeOut, float delay,
                           std::function<void()> onTeleport);
    // Fades the creature's skeleton to black (or back from black) on a material of its own.
    engine::SequenceHandle FadeOutTargetTo(bool black, MovableCreature* creature);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void OnGameStart();
    engine::Sequence SetUp();
    engine::Sequence Teleport(engine::Ref<MovableCreature> mc, std::shared_ptr<engine::Material> fadeOut, float delay,
                              std::function<void()> onTeleport);
    engine::Sequence IEFadeOutIn(std::shared_ptr<engine::Material> material, bool black);
    engine::Vec3 Center() const;
    float OpenDuration() const;
    engine::Sequence PlayCloseSoundLater();
};
