#pragma once
// A duel fighter's named animation set and the choice of the looping motion animation from its
// state, ground contact and motion. Unlike the level set it has a walk-backward animation for
// fighters that keep facing their opponent (WalkOnlyOneDirrection), switches the weapon from events
// keyed into the animations ("on", "arrow": on; "off": off), and a basic play with loop on
// suspends the motion choice until the target is the animation playing or a play without loop.
#include <functional>
#include <string>
#include <utility>

#include "actors/combat/SkeletonAnimator.h"
#include "engine/anim/material.h"
#include "engine/kernel/sequence.h"

namespace KnightCombat {

class MovableCreature;

class CreatureSkeletonAnimator : public SkeletonAnimator {
public:
    enum class EMotionType { FlipToDirrection = 0, WalkOnlyOneDirrection = 1 };
    enum class EFade { Black = 0, White = 1 };
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    int flipDirrection = 1;
    engine::Ref<engine::SkeletonComponent> m_meshRenderer;  // the world skeleton when left empty
    EMotionType motionType = EMotionType::FlipToDirrection;
    AnimRef idle;
    AnimRef idleCombat;  // takes idle at creation when left empty
    AnimRef walk;
    AnimRef walkBack;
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
    // Raised true by the events "on" and "arrow", false by "off".
    engine::Event<bool> weaponEvent;
    std::string animationVelocityDebug;
    engine::MaterialRef lateUpdateMaterial;

    void UpdateAnimationVelocity(MovableCreature* creature, float lockAnimationState);
    std::pair<engine::AnimationReference*, bool> GetTargetAnimation(const MovableCreature* creature) const;
    bool IsMoveForward(const MovableCreature* creature) const;
    bool IsMoveBackward(const MovableCreature* creature) const;
    // Right when the skeleton is flipped, left otherwise.
    engine::Vec3 GetLookDirrection() const;
    void HandleEvent(engine::TrackEntry* entry, const engine::EventKey& e);
    void FlipByDirrection(float xDir);
    void SetFade(EFade fade);
    // Started by the caller (StartCoroutine).
    engine::Sequence ScaleRoutineTo(float from, float to, float duration);
    engine::Sequence FadeRoutineTo(EFade fade, float duration);
    // The renderer whose switch root motion reads; none without a skeleton.
    engine::SkeletonMeshRenderer* Renderer() const;

    void Serialize(engine::Archive& ar) override;
    void OnDestroy() override;

protected:
    void OnCreate() override;

private:
    engine::AnimationState* eventsOn_ = nullptr;
};

}  // namespace KnightCombat
