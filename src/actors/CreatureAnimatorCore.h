#pragma once
// What the level creature animator and the duel creature animator share on top of their own
// animator (`Animator`): the named animation set, the flip toward the direction of motion, the
// motion animation's choice from the creature's state, and the timed sequences that scale the
// creature or fade its material between black and white.
#include <cmath>
#include <string>
#include <utility>

#include "actors/AnimatorShared.h"
#include "actors/LogText.h"
#include "engine/anim/material.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/sequence.h"

namespace actors {

template <class Animator>
class CreatureAnimatorCore : public Animator {
public:
    enum class EFade { Black = 0, White = 1 };
    using AnimRef = engine::AssetRef<engine::AnimationReference>;
    using Chain = typename Animator::ChainType;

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
    Chain win;
    AnimRef sad;
    AnimRef happy;
    AnimRef winAsset;
    bool curDir = false;
    std::string animationVelocityDebug;
    engine::MaterialRef lateUpdateMaterial;

    void FlipByDirrection(float xDir) {
        if (xDir == 0) return;
        const bool flip = static_cast<float>(flipDirrection) * xDir > 0;
        if (engine::SkeletonComponent* s = this->LiveHolder()) s->SetFlipX(flip);
        curDir = flip;
    }
    void SetFade(EFade fade) {
        engine::Log::Info(this->gameObject()->name() + " go to fade: [" + FadeName(fade) + "]");
        SetFadeColor(Renderer(), fade == EFade::White);
    }
    // Started by the caller (StartCoroutine). A duration of 0 or less ends at once at the end value.
    engine::Sequence ScaleRoutineTo(float from, float to, float duration) {
        return ScaleTransform(this->transform(), from, to, duration);
    }
    engine::Sequence FadeRoutineTo(EFade fade, float duration) {
        engine::Log::Info(std::string("Fade to:") + FadeName(fade) + " duration: " + Num(duration));
        return FadeRenderer([this] { return Renderer(); }, lateUpdateMaterial, this->gameObject()->name() + "_fade",
                            fade == EFade::White, duration);
    }
    // The renderer the fades colour (and the duel's root motion reads); none without a skeleton.
    engine::SkeletonMeshRenderer* Renderer() const {
        if (engine::SkeletonComponent* s = m_meshRenderer.get()) return &s->meshRenderer();
        if (engine::SkeletonComponent* s = this->skeletonAnimation.get()) return &s->meshRenderer();
        return nullptr;
    }

protected:
    void OnCreate() override {
        Animator::OnCreate();
        if (idleCombat.path().empty()) idleCombat = idle;
    }

    // The looping motion animation for creature `c`'s state: die when dead (no loop), fall when
    // airborne, `moving` when it moves, combat idle while fighting, idle otherwise.
    template <class Creature>
    std::pair<engine::AnimationReference*, bool> TargetFor(const Creature* c, const AnimRef& moving) const {
        using State = typename Creature::ECreatureState;
        if (c->GetState() == State::DEAD) return {die.get(), false};
        if (!c->isGrounded) return {fall.get(), true};
        if (std::fabs(c->motionDirrection.x) > 0.3f) return {moving.get(), true};
        if (c->GetState() == State::COMBAT) return {idleCombat.get(), true};
        return {idle.get(), true};
    }

    // The set's fields, in their order; `afterRenderer` and `afterWalk` add a set's own fields
    // where they stand.
    template <class AfterRenderer, class AfterWalk>
    void SerializeSet(engine::Archive& ar, AfterRenderer afterRenderer, AfterWalk afterWalk) {
        Animator::Serialize(ar);
        ar("flipDirrection", flipDirrection);
        ar("m_meshRenderer", m_meshRenderer);
        afterRenderer();
        ar("idle", idle);
        ar("idleCombat", idleCombat);
        ar("walk", walk);
        afterWalk();
        ar("run", run);
        ar("fall", fall);
        ar("grounded", grounded);
        ar("land", land);
        ar("weaponOn", weaponOn);
        ar("attack", attack);
        ar("weaponOff", weaponOff);
        ar("onHit", onHit);
        ar("die", die);
        ar("win", win);
        ar("sad", sad);
        ar("happy", happy);
        ar("winAsset", winAsset);
    }

private:
    static const char* FadeName(EFade f) { return f == EFade::White ? "White" : "Black"; }
};

}  // namespace actors
