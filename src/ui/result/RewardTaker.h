#pragma once
// The result screen of a won level, on the win panel. When the panel opens it credits the level's
// coin reward at once but keeps it blocked (out of the shown wallet) until the player collects it,
// counts the shown reward up from zero, pops the win-streak multiplier coins one by one, offers to
// double the reward for a rewarded advertisement ("Collect x2"), asks for the interstitial
// "Next_Level" and then shows the ways out: the next level and the castle.
//
// Leaving without collecting keeps the coins: every block is cleared at the next scene switch.
#include <cstdint>

#include "core/rig/Singleton.h"
#include "engine/anim/animator.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"

class UI_PublicClone;

class RewardTaker : public Singleton<RewardTaker> {
public:
    // --- static events ---
    static inline engine::Event<> OnRewardTake;
    static inline engine::Event<> OnEnabled;
    static inline engine::Event<> GoToCastleAction;
    static inline engine::Event<> GoOutButtonsAppear;

    // --- fields, in declaration order ---
    engine::Ref<engine::Text> tRewardAmount;
    float speed = 1;
    engine::Ref<engine::Animator> Coin1;
    engine::Ref<engine::Animator> Coin2;
    engine::Ref<engine::Animator> Coin3;
    engine::Ref<UI_PublicClone> publicClone;
    engine::Ref<engine::CanvasGroup> buttonsLayer;
    engine::Ref<engine::CanvasGroup> cGX2Button;
    engine::Ref<engine::GameObject> castleNotification;
    engine::Ref<engine::GameObject> x2Button;
    engine::Ref<engine::VerticalLayoutGroup> buttonsVerticalGroup;
    float maxBannerSizeBeforeMoveButtons = 200;
    float startSpacing = 0;
    engine::Ref<engine::CanvasGroup> goOutLayer;
    engine::Ref<engine::CanvasGroup> next;
    bool firstCoin = true;
    int32_t curReward = 0;
    bool isBonus = false;
    int32_t curRewardMultiply = 1;
    bool typeSelected = false;
    bool rewardGot = false;
    bool toZeroStart = false;
    engine::SequenceHandle FromZeroReward_Handler;

    // --- buttons and handlers ---
    void Collect();
    void CollectX2();
    void GoNext();
    void GoToCastle();
    void ToZeroRevard();
    void EnemyRewardAction(int32_t coins);
    void CoinTake();
    void UpdateBannerState();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool AllCoins() const { return Coin1 && Coin2 && Coin3; }
    void RestartCountUp();
    void SetShown(int32_t coins);
    void PopCoin(engine::Animator* coin);
    void DoubleReward();
    engine::Sequence CoinSetup();
    engine::Sequence DelayedCoinTake();
    engine::Sequence MainSequence();
    engine::Sequence FromZeroReward();
    engine::Sequence ToZeroRevardRoutine();
    engine::Sequence RebuildButtons();
    engine::Sequence AppearDisappearRoutine(engine::Ref<engine::CanvasGroup> group, bool appear, bool useCurrentAlpha);
    engine::Sequence GoNextRoutine();

    bool bannerSubscribed_ = false;
    bool coinSubscribed_ = false;
};
