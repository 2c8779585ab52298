/*
 * Runs the door as a small state machine: DoorSetState changes glow, arrow, tint, sound and
 * animation together, and Update repeats the knock while the state is AtEventAnimation. The colour
 * goes through tintMaterial, so Awake has to come before the first state change. Setting disabled
 * turns Awake, Update, DoorSetState and DoorKnockKnock into no-ops. The glow component pulses a
 * sprite's alpha on its own clock, and the panel component refreshes its price label each time it
 * is enabled.
 */
#include "meta/castle/DungeonDoor.h"

#include <cmath>

#include "actors/SkeletonAnimator.h"
#include "core/audio/PlaySound.h"
#include "core/economy/ResourcesController.h"
#include "core/rig/GlobalConfigs.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "meta/castle/CastleController.h"

LF_REGISTER_COMPONENT(DungeonDoor)
LF_REGISTER_METHOD(DungeonDoor, DoorKnockKnock)
LF_REGISTER_COMPONENT(DungeonDoorGlow)
LF_REGISTER_METHOD(DungeonDoorGlow, GlowOn)
LF_REGISTER_METHOD(DungeonDoorGlow, GlowOff)
LF_REGISTER_COMPONENT(RatDoorLockedPanel)

namespace {
constexpr float kMix = 0.1f;
// Seconds between knocks, before the knock's own length.
float KnockPause() { return engine::Random::Global().Range(4.0f, 10.0f); }
}  // namespace

void DungeonDoor::Serialize(engine::Archive& ar) {
    ar("doorAnimator", doorAnimator);
    ar("lockDoor", lockDoor);
    ar("atEvent", atEvent);
    ar("closedIdle", closedIdle);
    ar("unlocked", unlocked);
    ar("Glow", Glow);
    ar("doorSounds", doorSounds);
    ar("enterArrowPointer", enterArrowPointer);
    ar("disabled", disabled);
}

void DungeonDoor::Awake() {
    if (disabled) return;
    engine::SkeletonAnimation* skeleton = nullptr;
    if (SkeletonAnimator* a = doorAnimator.get()) skeleton = a->skeletonAnimation.get();
    if (!skeleton) skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
    // The base is the assigned material, else the skeleton's shared one, else a new one. Copying
    // it keeps Tint from recolouring other users of a shared material.
    const engine::Material& base = tintMaterial ? *tintMaterial
                                   : skeleton   ? skeleton->meshRenderer().sharedMaterial()
                                                : engine::Material("DungeonDoor");
    tintMaterial = base.Instantiate(base.name + "_customInstance");
    if (skeleton) skeleton->meshRenderer().SetMaterial(tintMaterial);
}

void DungeonDoor::Update() {
    if (disabled || doorState != EDoorState::AtEventAnimation) return;
    if (t_knockKnock > 0) {
        t_knockKnock -= engine::Time::deltaTime;
        return;
    }
    // The timer counts from the start of the knock, so the clip's length is added: a pause of 6 s
    // and a clip of 1.5 s put 7.5 s between knock starts and leave 6 s of quiet.
    t_knockKnock = KnockPause() + Duration(atEvent.get());
    if (PlaySound* s = doorSounds.get()) s->PlaySoundNimber(2);
    PlayOnce(atEvent.get());
}

float DungeonDoor::DoorSetState(EDoorState state) {
    // doorState starts as Nan, so the first real state gets through; without this check, repeating
    // a state would replay its sound and animation.
    if (disabled || state == doorState) return 0;
    doorState = state;
    if (engine::Animator* g = Glow.get()) g->SetBool("Show", state == EDoorState::AtEventAnimation);
    if (engine::GameObject* arrow = enterArrowPointer.get()) arrow->SetActive(state == EDoorState::Unlocked);
    switch (state) {
        case EDoorState::Unlocked:
            if (PlaySound* s = doorSounds.get()) s->PlaySoundNimber(1);
            Tint(engine::Color::White());
            return PlayOnce(unlocked.get());
        case EDoorState::AtEventAnimation:
            // Plays nothing yet: the first knock comes from Update after this pause, though the
            // clip's length is returned already.
            t_knockKnock = KnockPause();
            Tint(engine::Color::White());
            return Duration(atEvent.get());
        case EDoorState::Locked:
            if (PlaySound* s = doorSounds.get()) s->PlaySoundNimber(0);
            Tint({0.7f, 0.7f, 0.7f, 1.0f});
            return PlayOnce(lockDoor.get());
        case EDoorState::Nan: break;
    }
    return 0;
}

void DungeonDoor::DoorKnockKnock() {
    if (disabled) return;
    doorState = EDoorState::AtEventAnimation;
    if (engine::Animator* g = Glow.get()) g->SetBool("Show", true);
    // Update knocks when the timer is not above 0, so zero skips the rest of the pause.
    t_knockKnock = 0;
}

float DungeonDoor::PlayOnce(engine::AnimationReference* reference) {
    if (SkeletonAnimator* a = doorAnimator.get()) a->PlayAnimation(reference, false, true, kMix);
    return Duration(reference);
}

void DungeonDoor::Tint(engine::Color c) {
    if (tintMaterial) tintMaterial->SetColor("_Color", c);
}

float DungeonDoor::Duration(engine::AnimationReference* reference) { return reference ? reference->Duration() : 0.0f; }

// ---------------------------------------------------------------- glow
void DungeonDoorGlow::Serialize(engine::Archive& ar) {
    ar("glowSprite", glowSprite);
    ar("pulsePeriod", pulsePeriod);
}

void DungeonDoorGlow::Update() {
    engine::SpriteRenderer* s = glowSprite.get();
    if (!s) return;
    t_ = on_ ? t_ + engine::Time::deltaTime : 0;
    // A zero or negative period falls back to 1 s, which avoids dividing by zero.
    const float period = pulsePeriod > 0 ? pulsePeriod : 1.0f;
    const float pulse = 0.5f + 0.5f * std::sin(t_ / period * 6.2831853f);
    // Alpha swings between 0.45 and 0.85. With a period of 1.2 s it peaks at 0.3 s and bottoms out
    // at 0.9 s; t_ is zeroed while off, so each glow starts from the same phase, near 0.65.
    s->color.a = on_ ? 0.45f + 0.4f * pulse : 0.0f;
}

// ---------------------------------------------------------------- locked panel
void RatDoorLockedPanel::Serialize(engine::Archive& ar) {
    ar("price", price);
    ar("trToRebuild", trToRebuild);
    ar("adObjects", adObjects);
}

void RatDoorLockedPanel::Awake() {
    const GlobalConfigs* configs = GlobalConfigs::Get();
    if (configs && !configs->CurStoreInfo().AdsIsOn())
        for (const auto& o : adObjects)
            if (engine::GameObject* g = o.get()) g->SetActive(false);
}

void RatDoorLockedPanel::OnEnable() {
    if (engine::Text* t = price.get()) t->text = std::to_string(ResourcesController::Shown(CastleController::RatsDoorPrice()));
    StartCoroutine(RebuildRoutine());
}

engine::Sequence RatDoorLockedPanel::RebuildRoutine() {
    // Waits out the frame so the rebuild comes after the price text set in OnEnable.
    co_await engine::WaitForEndOfFrame();
    if (engine::RectTransform* r = trToRebuild.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}
