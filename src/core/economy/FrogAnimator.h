#pragma once
// The frog beside the hint controls: loops its idle and, after a random pause of 40 to 60 s, plays
// one of its idle variations (voicing it 0.2 s in) before looping the idle again. A somersault or a
// jump interrupts the cycle and returns to it when it completes.
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/sequence.h"

class FrogAnimator : public SkeletonAnimator {
public:
    // --- fields, in declaration order ---
    engine::AssetRef<engine::AnimationReference> mainIdle;
    engine::AssetRef<engine::AnimationReference> salto;
    engine::AssetRef<engine::AnimationReference> jump;
    std::vector<engine::AssetRef<engine::AnimationReference>> idleAnims;
    float minTime = 40;
    float maxTime = 60;
    engine::SequenceHandle waitingSequence;
    engine::Ref<RandomPlaySound> sound;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;

    void Salto();
    void Jump();
    void MainAnim();
    engine::Sequence WaitingSequence();
    void playSound();

private:
    void PlayOnceThenIdle(engine::AnimationReference* r);
    bool firstEnabled_ = false;
};

// Sounds at a time into animations of any SkeletonAnimator.
class SkeletonAudio : public engine::Component {
public:
    struct AnimSound {
        engine::AssetRef<engine::AnimationReference> animation;
        engine::Ref<RandomPlaySound> sound;
        float delay = 0;
        void Serialize(engine::Archive& ar);
    };
    engine::Ref<SkeletonAnimator> animator;
    std::vector<AnimSound> anims;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void playSound(engine::AnimationReference* animationReferenceAsset, RandomPlaySound* randomPlaySound,
                   const std::string& log);

private:
    bool registered_ = false;
};
