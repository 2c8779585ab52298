#pragma once
// A castle boost panel: the double boost, the time boost or the time warp. Its activate control
// turns the boost on (the very first use is free, later ones are paid by a rewarded advertisement),
// its add-time control adds the next use's minutes, and it shows the uses spent in the cycle, the
// boost's remaining time and the warp's coins. A panel that is hiding takes no taps.
#include <string>

#include "engine/kernel/object.h"
#include "engine/widgets/rect_transform.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class LocalizationParams;
class RectTransform;
class Text;
}  // namespace engine
class ScaleGlow;

class BoostRewardPanel : public engine::Component {
public:
    enum class PanelType { Default = 0, DoubleReward = 1, TimeReward = 2, WarpReward = 3 };
    enum class State { NotActivate = 0, Activate = 1, Charged = 2 };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> iconAnimator;
    engine::Ref<engine::Image> adFiller;
    engine::Ref<ScaleGlow> scaleGlow;
    float changeSpeed = 2;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Text> warpReward;
    engine::Ref<engine::Text> maxText;
    engine::Ref<engine::LocalizationParams> plusQuantLocalize;
    engine::Ref<engine::Button> addAdditionalTimeBtn;
    engine::Ref<engine::RectTransform> startCoinPos;
    engine::Ref<engine::GameObject> freeActivate;
    PanelType panelType = PanelType::Default;

    State CurStatr() const { return curStatr; }
    void SetCurStatr(State state);

    void ActivatePanel();
    // The add-time control (firstUse false) and the activation steps (firstUse true).
    void ChargePanel(bool firstUse);
    void AddTime() { ChargePanel(false); }
    void UpdateNextTimeBoost();
    void SetScale(float fraction);
    void SetTimer(const std::string& text);
    void UpdateUITextValues();
    void UpdateAnimmator();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void Update() override;

private:
    const char* Placement() const;
    int Boost() const { return panelType == PanelType::DoubleReward ? 0 : 1; }
    float UsesSpent() const;
    bool BoostOn() const;
    void PayWarp(bool paid);
    void StartHide();

    State curStatr = State::NotActivate;
    bool hiding_ = false;
    bool filling_ = false;
    float fillFrom_ = 0, fillTo_ = 0, fillProgress_ = 0;
};
