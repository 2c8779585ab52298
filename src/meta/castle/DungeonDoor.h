#pragma once
// The rats dungeon door in the castle. Locked (dimmed) while the Sofia rats event is off; while it
// runs and the door is still locked it glows and knocks every 4 to 10 s; once unlocked it opens and
// an arrow invites the player in. The door's press is the castle upgrade controller's
// EnterRatsDungeon, bound in the scene.
//
// RatDoorLockedPanel is the castle's pay-to-unlock panel of the door (its price label shows the
// price as the player sees coins).
#include <string>
#include <vector>

#include "engine/anim/animation_reference.h"
#include "engine/anim/material.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

class PlaySound;
class SkeletonAnimator;
namespace engine {
class Animator;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace engine

class DungeonDoor : public engine::Component {
public:
    enum class EDoorState { Nan = 0, Locked = 1, AtEventAnimation = 2, Unlocked = 3 };

    // --- fields, in declaration order ---
    engine::Ref<SkeletonAnimator> doorAnimator;
    engine::AssetRef<engine::AnimationReference> lockDoor, atEvent, closedIdle, unlocked;
    engine::Ref<engine::Animator> Glow;
    // Sounds: 0 lock, 1 unlock, 2 knock.
    engine::Ref<PlaySound> doorSounds;
    engine::Ref<engine::GameObject> enterArrowPointer;
    // The door's tint ("_Color"); replaced at creation by a copy of its own.
    engine::MaterialRef tintMaterial;
    bool disabled = false;
    EDoorState doorState = EDoorState::Nan;
    float t_knockKnock = 0;

    // Moves to `state`: the glow, the arrow, the tint, the sound and the animation of the new
    // state. Returns the duration of the animation the new state stands for; 0 when the state is
    // unchanged (and then nothing happens).
    float DoorSetState(EDoorState state);
    // Knocks on the next frame.
    void DoorKnockKnock();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;

private:
    float PlayOnce(engine::AnimationReference* reference);
    void Tint(engine::Color c);
    static float Duration(engine::AnimationReference* reference);
};

// The glow behind the door: the Glow animator's states "Shown" and "Hidden" call GlowOn and
// GlowOff; while on, the sprite pulses.
class DungeonDoorGlow : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> glowSprite;
    float pulsePeriod = 1.2f;

    void GlowOn() { on_ = true; }
    void GlowOff() { on_ = false; }
    bool IsOn() const { return on_; }

    void Serialize(engine::Archive& ar) override;
    void Update() override;

private:
    bool on_ = false;
    float t_ = 0;
};

class RatDoorLockedPanel : public engine::Component {
public:
    engine::Ref<engine::Text> price;
    engine::Ref<engine::RectTransform> trToRebuild;
    std::vector<engine::Ref<engine::GameObject>> adObjects;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    engine::Sequence RebuildRoutine();
};
