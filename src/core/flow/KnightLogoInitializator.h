#pragma once
// The logo scene: while the core services start, the knight sits by the fire, the frog idles and the
// progress bar follows the start-up; once start-up is done (and no notification-reward window is
// open) the intro film plays if it never played, then the knight's start animation runs, the frog
// jumps, the loading display hides and the scene loader takes over (SceneLoader::LogoTap).
//
// The progress bar is the filled image `initProgress`: each reported value is filled in with an
// animation on unscaled time (`fillSpeed` per second), as the interface's progress bars do.
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "core/device/Video.h"
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/graphic.h"

class KnightLogoInitializator : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::AssetRef<engine::AnimationReference> sitOnFire;
    AnimationReferenceChain startGameReference;
    engine::Ref<SkeletonAnimator> m_csa;
    engine::Ref<SkeletonAnimator> frogAnimator;
    engine::AssetRef<engine::AnimationReference> idle1;
    engine::AssetRef<engine::AnimationReference> idle2;
    engine::AssetRef<engine::AnimationReference> jump;
    float frogDelaySaltoTime = 0;
    engine::Ref<engine::SkeletonAnimation> logoAnimation;  // not read
    std::vector<engine::AssetRef<engine::AnimationReference>> allLogoAnimations;  // not read
    engine::Ref<Video> videoPlayer;
    float loadLevelDelay = 0;
    engine::Ref<engine::Animator> loadingAnimator;
    engine::Ref<engine::Image> initProgress;
    float fillSpeed = 2;  // the progress bar's fill, per second
    bool skipWinAnimation = false;
    bool isPlay = false;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeInitStatus(float val);
    void KnightStartGame();
    void PlayFrogIdle();
    engine::Sequence IEFrogSalto();
    engine::Sequence IELoadLevel();

    // The value the progress bar moves to, and the shown one.
    float ProgressTarget() const { return progressTarget_; }
    float ProgressShown() const;

private:
    void StartCallback();
    void SetProgress(float val, bool immediately);
    engine::Sequence Fill(float from, float to);
    engine::SequenceHandle fill_;
    float progressTarget_ = 0;
    bool subscribed_ = false;
};
