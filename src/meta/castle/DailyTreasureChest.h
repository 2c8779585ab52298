#pragma once
// The daily chest in the castle hall: open and idle while full, closed with a countdown while it
// fills. A tap on it (while no blocking panel is open) or on its bubble opens the daily reward
// panel when the chest is full and the castle's reward interface is shown.
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class RandomPlaySound;
class UI_Panel_DailyReward;
namespace engine {
class Animator;
class GameObject;
class Localize;
class SkeletonAnimation;
class Text;
class TrackEntry;
}  // namespace engine

class DailyTreasureChest : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Ref<UI_Panel_DailyReward> dailyRewardPanel;
    std::string close = "close";
    std::string open = "open";
    std::string idle = "idle";
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Localize> bubbleTextLocalize;
    engine::Ref<RandomPlaySound> OpenSounds;
    engine::Ref<RandomPlaySound> CloseSounds;
    engine::Ref<engine::GameObject> bubbleObject;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Animator> bubbleAnimator;

    static inline bool isCharging = false;
    static inline engine::Event<> OnDailyChestFirstAppear;
    static inline engine::Event<> OnDailyChestClick;
    static inline engine::Event<> OnDailyChestClose;

    void ChestClickLogic();
    void ArrowLogic();
    void PlayOpen();
    void PlayClose();
    void PlayIdle();
    void ChargedReward();
    void ResetReward();
    void UpdateRewardTimer(float seconds);

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnMouseUpAsButton() override;

private:
    void OnTrackComplete(engine::TrackEntry* entry);
    bool subscribed_ = false;
};

// The chest's bubble: a tap on it always counts.
class DailyTreasureBubble : public engine::Component {
public:
    engine::Ref<DailyTreasureChest> treasureChest;
    void Serialize(engine::Archive& ar) override;
    void OnMouseUpAsButton() override;
};
