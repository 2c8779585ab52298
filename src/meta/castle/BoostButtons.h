#pragma once
// The castle's boost buttons: the double-boost and time-boost buttons show their sparks and active
// icon while their boost is on (refreshed when enabled and when the boost is activated); the warp
// button and the tutorial unlock markers have no behaviour of their own. DoubleRewardPanel is the
// simpler boost panel: its state on one animator, a mask for the uses and a timer text; the HUD's
// double-boost button keeps the one beside it in step with the boost each frame.
#include <string>

#include "engine/kernel/event.h"
#include "engine/kernel/object.h"
#include "engine/widgets/rect_transform.h"

namespace engine {
class Animator;
class Image;
class Sprite;
class Text;
}  // namespace engine

class BoostIconButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> SparksParticleSystem;
    engine::Ref<engine::Image> ButtonIcon;
    std::string NonActiveIcon;
    std::string ActiveIcon;

    void Refresh();
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual bool BoostOn() const = 0;
    virtual engine::Event<>& Activation() const = 0;

private:
    bool subscribed_ = false;
};

class DoubleRewardPanel;

class DoubleRewardButton : public BoostIconButton {
public:
    // The strip beside the button: the boost's state, the uses spent of the day's five and the time left.
    engine::Ref<DoubleRewardPanel> rewardPanel;
    void Serialize(engine::Archive& ar) override;
    void Update() override;

protected:
    bool BoostOn() const override;
    engine::Event<>& Activation() const override;

private:
    float shownFraction_ = -1;
};

class FasterRewardButton : public BoostIconButton {
protected:
    bool BoostOn() const override;
    engine::Event<>& Activation() const override;
};

class WarpButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> SparksParticleSystem;
    engine::Ref<engine::Image> ButtonIcon;
    std::string NonActiveIcon;
    std::string ActiveIcon;
    void Serialize(engine::Archive& ar) override;
};

class DoubleRewardPanel : public engine::Component {
public:
    enum class State { NotActivate = 0, Activate = 1, Charged = 2 };
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> greenMask;
    engine::Ref<engine::Text> timer;

    void SetState(State state);
    State GetState() const { return state_; }
    void SetScale(float fraction);
    void SetTimer(const std::string& text);

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void OnEnable() override;

private:
    State state_ = State::NotActivate;
    float fullWidth_ = -1;
};

class DoubleRewardTutorialUnlock : public engine::Component {};
class AccelerationRewardTutorialUnlock : public engine::Component {};
