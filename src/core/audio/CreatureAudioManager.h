#pragma once
// Sounds at set moments of a creature's skeleton animations: each entry plays its RandomPlaySound
// `delay` seconds into every animation it lists (unless muted, or skipped by chance), and is
// stopped when one of those animations is cut off by a new play.
#include <string>
#include <vector>

#include "actors/SkeletonAnimator.h"
#include "core/audio/RandomPlaySound.h"
#include "engine/kernel/object.h"

class CreatureAudioManager : public engine::Component {
public:
    struct Sound {
        std::string name;
        std::vector<engine::AssetRef<engine::AnimationReference>> animationReferenceAssets;
        std::vector<engine::Ref<RandomPlaySound>> stopWhenPlayIt;
        engine::Ref<RandomPlaySound> randomPlaySound;
        float delay = 0;
        bool whenIsPlaying = false;
        float probabilityOfSkipping = 0;  // in [0, 1]
        void Serialize(engine::Archive& ar);
    };

    engine::Ref<SkeletonAnimator> skeletonAnimator;
    bool mute = false;
    std::vector<Sound> sounds;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayEntry(const Sound& s);
    void OnAnimationSkip(engine::Animation* animation);

private:
    engine::Event<engine::Animation*>::Token skipToken_ = 0;
    engine::Ref<SkeletonAnimator> subscribedTo_;
};
