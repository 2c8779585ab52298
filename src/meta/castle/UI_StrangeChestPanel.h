#pragma once
// The strange chest: the frame on the castle HUD reads free or shows the charge time left; the
// panel plays the advertisement (or opens for free where advertisements are off), opens the chest
// on a random 30 to 60 coins, counts them up and starts the next charge. The charge itself is
// RewardManager's.
#include <cstdint>
#include <string>

#include "actors/SkeletonAnimator.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"

namespace engine {
class Animator;
class Button;
class Localize;
class Text;
}  // namespace engine
class UI_Frame_StrangeChest;
class UI_Panel;
class UI_PublicClone;

class UI_StrangeChestPanel : public engine::Component {
public:
    enum class State { Watch = 0, Collect = 1, Collected = 2 };

    // --- fields, in declaration order ---
    engine::Ref<SkeletonAnimator> sa;
    engine::AssetRef<engine::AnimationReference> closed, close, idle;
    AnimationReferenceChain open;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> collectGoldButtonAnimator;
    engine::Ref<UI_PublicClone> publicClone;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Button> watchButton;
    engine::Ref<engine::Localize> T_button;
    engine::Ref<UI_Frame_StrangeChest> uiFrameChest;
    std::int32_t rewardCoins = 10;
    std::int32_t curCoinsCount = 0;
    State state = State::Watch;
    engine::SequenceHandle countRoutine;
    engine::Ref<UI_Panel> uiPanel;

    void AdsWatched();
    // Pays the drawn coins once per opening and starts the charge.
    void CollectButtonPress();
    // Pays the drawn coins once per opening, without starting the charge.
    void UpdateChargeState();
    void UpdateState();
    engine::Sequence AdsWatchedRoutine();
    engine::Sequence CollectRoutine();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;

private:
    void Open();
    // The payment and the closing shared by both collect operations; false when nothing is due.
    bool Collect();
    void Play(const engine::AssetRef<engine::AnimationReference>& clip);
    void ShowCoins();
};

class UI_Frame_StrangeChest : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> free;
    engine::Ref<engine::Text> timer;
    engine::Ref<UI_StrangeChestPanel> uI_StrangeChestPanel;
    float runtimeTimer = 0, hoursToReset = 0, debugMultiply = 1, offlineTimeDiff = 0;
    bool isCharging = false;

    void SetState(bool available);
    void ChestCharged() { SetState(true); }
    static std::string UpdateTimer(float seconds);
    void SetTimer(const std::string& text);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
};
