#pragma once
// The princess of a rats round: she starts the round's music, reacts when the boss comes out, and
// celebrates the win or mourns the loss.
#include "actors/SkeletonAnimator.h"
#include "engine/anim/animation_reference.h"
#include "engine/audio/audio_clip.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "core/audio/PlaySound.h"

class PrincessMiniGame : public engine::Component {
public:
    using AnimRef = engine::AssetRef<engine::AnimationReference>;

    // --- fields, in declaration order ---
    AnimationReferenceChain onBossReaction, onStartAnimation, onWin, onLoose;
    AnimRef angryByBoss, hideMusicInstrument;
    engine::Ref<SkeletonAnimator> m_skeletonAnimator;
    engine::Ref<PlaySound> onBossSound;  // kept for the data; nothing plays it
    engine::AudioClipRef musicOnStart;   // only its name is logged

    // The scene's princess.
    static PrincessMiniGame* Get() { return instance_.get(); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void OnBossSpawned();
    void OnWin();
    void OnLoose();

    engine::Sequence IEStart();
    engine::Sequence IEBossSpawned();

    static inline engine::Ref<PrincessMiniGame> instance_;

private:
    void EndReaction(AnimationReferenceChain& chain);
    bool listening_ = false;
};
