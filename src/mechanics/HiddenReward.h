#pragma once
// A hidden prize of a level that the beetle can find: collectable while a camera sees its renderer
// and it is not picked yet. Every hidden reward is listed in `hiddenRewards`.
#include <vector>

#include "engine/kernel/object.h"

class HiddenReward : public engine::Component {
public:
    enum class ERewardState { NotPicked = 0, Picked = 1 };

    static inline std::vector<engine::Ref<HiddenReward>> hiddenRewards;

    ERewardState rewardState = ERewardState::NotPicked;
    bool isVisibleByCamera = false;

    // The collectable reward nearest to the point (the earlier listed one on a tie), or none.
    static HiddenReward* GetClosestReward(engine::Vec2 toPosition);
    bool IsCollectable() const { return isVisibleByCamera && rewardState == ERewardState::NotPicked; }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;
    void OnBecameVisible() override { isVisibleByCamera = true; }
    void OnBecameInvisible() override { isVisibleByCamera = false; }
};
