#pragma once
// The coin bubble over a castle princess: her stored coins (shown times 5), the countdown to her
// next coin and a progress bar, a collect button that pays the store into the wallet, and a side
// button that offers twice the store for a rewarded advertisement. Bound to any other object it is
// a short-lived "coins collected" effect (over a defeated enemy, or a castle object).
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/math.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Princess;
class UIRewardedCoin;
class UI_Panel;

class UISentences : public engine::Component {
public:
    enum class RewardPanelSide { Left = 0, Top = 1, Right = 2 };

    // Raised when a payout's coin animation starts.
    static inline engine::Event<> StartAddCoinsEvent;

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> sentencesPanel;
    engine::Ref<engine::Text> sentencesText;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<UIRewardedCoin> getRewardButton;
    engine::Ref<engine::Text> timeProgress;
    engine::Ref<engine::GameObject> maxText;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::RectTransform> imageParent, imageRectTransform;
    engine::Vec2 sofiaPositionCorrection, oliviaPositionCorrection, frogPositionCorrection;
    engine::Vec2 sofiaRightPositionCorrection, sofiaLeftPositionCorrection;
    engine::Vec2 oliviaRightPositionCorrection, oliviaLeftPositionCorrection;
    float moveSpeed = 8;
    engine::Ref<engine::RectTransform> targetCanvas;
    engine::Ref<engine::RectTransform> holder;
    engine::Ref<Princess> princess;
    engine::Ref<engine::GameObject> holderTarget;
    engine::Vec2 targetPersentPos;
    engine::Ref<UI_Panel> leftAdRewardButton, rightAdRewardButton, topAdRewardButton;
    bool adPanelShown = false;
    engine::Ref<engine::Animator> leftAdButtonAnimator, rightAdButtonAnimator, topAdButtonAnimator;
    engine::Ref<engine::RectTransform> leftAdRewardPanel, rightAdRewardPanel;
    engine::Ref<engine::Button> addCoinsBtn;
    RewardPanelSide adPanelSide = RewardPanelSide::Left;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> timer;
    engine::Ref<engine::Text> doubleRewardLeft, doubleRewardTop, doubleRewardRight;
    bool maxCoins = false;
    bool adPanelShowed = false;
    engine::Ref<UIRewardedCoin> coin;

    void SetTarget(Princess* target);
    void SetTarget(engine::GameObject* target, bool defaultPos);
    void AddCoinsAction(bool enemy);
    void DestroyMePLS(float sec);
    void SetTimeText(const std::string& text);
    void SetProgressValue(float val01);
    void UpdateCoinsReward(int amount);
    void ShowAdPanel(bool show);
    void RefreshAdPanel(bool v);
    void EnableRewardPanel();
    void EnableCoinBtn(bool state);
    void SetText(const std::string& str);
    void SetReward(int amount);
    void DisableRewardText();
    void DisableAllPanels() {}
    void EnableSentencesPanel() {}
    void StartAddCoins();
    void StartAddCoinsForAD();
    void AddCoins(engine::RectTransform* pos);
    void UpdatePosition();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override { UpdatePosition(); }

private:
    // The bubble's place on its canvas for a screen percentage and an offset.
    engine::Vec2 CanvasPoint(engine::Vec2 percent, engine::Vec2 offset) const;
    engine::Vec2 ScreenPercent(engine::Vec3 world) const;
    engine::Vec2 OffsetFor(const Princess* p) const;
    UI_Panel* SidePanel(RewardPanelSide side) const;
    engine::Animator* SideAnimator(RewardPanelSide side) const;
    void SetSidesInteractable(bool on);
    // A copy of the bubble's coin at the collect button, parented to the coin panel; it spins and
    // its landing reaches AddCoins.
    UIRewardedCoin* MakeCoinCopy();
    void OnDoubled();
    void Subscribe(bool on);
};
