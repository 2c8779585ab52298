#pragma once
// An animation reference: an asset that names one animation of one skeleton data and yields the
// runtime animation on first use. Data file (content/resources/<path>.json):
//   {"type": "AnimationReference", "skeletonData": "Skeletons/Knight", "animationName": "attack"}
// Two references to the same animation yield the same Animation object, so code compares the
// animations, not the references.
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/kernel/asset.h"

namespace engine {

class AnimationReference : public Asset {
public:
    AssetRef<SkeletonData> skeletonData;
    std::string animationName;

    void Serialize(Archive& ar) override;
    // For references made in code (tests, tools).
    static AnimationReference* Create(SkeletonData* data, std::string animationName);

    // The runtime animation; loads the skeleton data if needed. Null (logged once) when the data or
    // the name is unknown.
    Animation* GetAnimation();
    Animation* Initialize() { return GetAnimation(); }
    const std::string& AnimationName() const { return animationName; }
    // The animation's duration in seconds; 0 when it does not resolve.
    float Duration();

private:
    SkeletonData* direct_ = nullptr;
    Ref<SkeletonData> directRef_;
    Ref<SkeletonData> resolvedFrom_;
    Animation* animation_ = nullptr;
    bool reported_ = false;
};

}  // namespace engine
