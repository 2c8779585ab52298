#pragma once
// The darkness of a darkness level: a clock against the player. After a delay the skull's eye fires
// die down and the backdrop greys, a dark cloud sinks toward the knight, then a skeletal hand reaches
// him, grabs him (a life is spent and the level's conditions are locked), pulls him up and leaves his
// bones; the level ends as a loss through the game-over event. Any game over that comes first
// stops the darkness for good. Nothing moves before the level's play begins.
#include <vector>

#include "core/audio/BackgroundMusicManager.h"
#include "core/audio/PlaySound.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/render/sprite_renderer.h"
#include "mechanics/SkullIndicator.h"

class DarknessController : public engine::Component {
public:
    enum class EDarknessState { DarknessDelay = 0, DarknessCome = 1, WaitForHand = 2, HandCome = 3, Catch = 4, GrabBack = 5, Done = 6 };

    // --- fields, in declaration order ---
    engine::Vec3 startPosition{0, 25, 0};
    engine::Vec3 finalPos{-1.2f, 10, 0};
    engine::Ref<engine::GameObject> handParent;
    engine::Ref<engine::GameObject> hand_ik;
    engine::Ref<engine::GameObject> bones;
    engine::Ref<engine::GameObject> skull;
    engine::Ref<engine::Animator> handAnimator;
    float darknessDelay = 5;
    float darknessComeTime = 6;
    float handAppearDelay = 1;
    float handCatchDelay = 8;
    float handAppearSpeed = 0.3f;  // kept for the data; nothing reads it
    float d_delay = 0;
    engine::Ref<engine::GameObject> cloudsObject;
    std::vector<engine::Ref<engine::GameObject>> shakeBones;
    float shakeFrequency = 25;
    float shakePower = 6;
    engine::AudioClipRef darknessHorrorClip;
    EDarknessState darknessState = EDarknessState::DarknessDelay;
    std::vector<engine::Ref<engine::SpriteRenderer>> backs;
    engine::Ref<BackgroundMusicChecker> music;
    engine::Ref<PlaySound> grabSound, killSound, bonesSound;
    engine::Ref<SkullIndicator> skullIndicator;  // kept for the data; the skull is the scene's
    bool foundHero = false;
    bool isGameStart = false;
    engine::Vec3 handIkStartPos, handParentStartPos;
    float h_downSpeed = 0;
    float t_ct = 0, t_hcd = 0, t_eFd = 0;
    engine::Vec3 prepareToCatchPos;
    engine::SequenceHandle catchRoutine;
    std::vector<engine::Quat> shakeRotations;
    float t_newShakeRotations = 0;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnGameStart();
    void GameOverEvent(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void SetState(EDarknessState state);

    // Seconds left until the hand reaches the knight, as the horror music counts them.
    float Remaining() const;

    engine::Sequence IECatch();
    engine::Sequence IEClouds();

private:
    void MusicCheck();
    bool conditionsLockedByGrab_ = false;
    bool handStarted_ = false;
};
