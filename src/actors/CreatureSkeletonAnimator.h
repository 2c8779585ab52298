#pragma once
// The animator of every level creature: its named animation set, the choice of the looping motion
// animation from the creature's state, ground contact and motion (run when moving, fall when
// airborne, combat idle while fighting, die when dead), the flip toward the direction of motion, and
// two timed sequences that scale the creature or fade its material between black and white.
// One-shot animations are started by the creature classes through the plays of SkeletonAnimator;
// the motion choice takes over again when they end, or at once when the creature is told to walk.
#include <string>
#include <utility>

#include "actors/SkeletonAnimator.h"
#include "engine/anim/material.h"
#include "engine/kernel/sequence.h"

class MovableCreature;

class CreatureSkeletonAnimator : public SkeletonAnimator {
public:
    enum class EFade { Black = 0, White = 1 };
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    int flipDirrection = 1;
    // The skeleton whose renderer the fades colour; the world skeleton when left empty.
    engine::Ref<engine::SkeletonComponent> m_meshRenderer;
    AnimRef idle;
    AnimRef idleCombat;  // takes idle at creation when left empty
    AnimRef walk;
    AnimRef run;
    AnimRef fall;
    AnimRef grounded;
    AnimRef land;
    AnimRef weaponOn;
    AnimRef attack;
    AnimRef weaponOff;
    AnimRef onHit;
    AnimRef die;
    AnimationReferenceChain win;
    AnimRef sad;
    AnimRef happy;
    AnimRef winAsset;
    bool curDir = false;
    std::string animationVelocityDebug;
    engine::MaterialRef lateUpdateMaterial;

    // The motion choice, every frame (MovableCreature's frame step calls it with lock 0).
    void UpdateAnimationVelocity(MovableCreature* animatedCreature, float lockAnimationState);
    std::pair<engine::AnimationReference*, bool> GetTargetAnimation(const MovableCreature* mc) const;
    void FlipByDirrection(float xDir);
    void SetFade(EFade fade);
    // Started by the caller (StartCoroutine). A duration of 0 or less ends at once at the end value.
    engine::Sequence ScaleRoutineTo(float from, float to, float duration);
    engine::Sequence FadeRoutineTo(EFade fade, float duration);

    void Serialize(engine::Archive& ar) override;

protected:
    void OnCreate() override;

private:
    engine::SkeletonMeshRenderer* Renderer() const;
};
