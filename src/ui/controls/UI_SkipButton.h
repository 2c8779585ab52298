#pragma once
// The skip button with its counter, the reminder bubble shown on a level reloaded from the refill
// window, and the hint reminder bubble that shows after a while without a touch.
//
// A counter redraw sets the animator trigger "sub" when the count went down, else "add", and shows
// the invitation to get more while the count is 0 or less.
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/anim/animator.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/text.h"

class UI_SkipButton : public engine::Component {
public:
    engine::Ref<engine::Text> T_Quantity;
    engine::Ref<engine::Animator> counterAnim;
    engine::Ref<engine::Animator> reminderBubble;
    engine::Ref<engine::GameObject> addObject;
    int currentCount = 0;
    // Set once a skip has been made or the result is decided: further presses do nothing for the
    // rest of the scene.
    bool block = false;

    void TryToSkip();
    void Redraw(int count);
    void Withdraw();

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameOver(WinLooseCondition::Condition c, Core::EGameEvent gameEvent);
};

class UI_SkipReminderBubble : public engine::Component {
public:
    engine::Ref<engine::Animator> reminderBubble;
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override;
};

class UI_HintsReminderBubble : public engine::Component {
public:
    engine::Ref<engine::Animator> reminderBubble;
    float timer = 10;
    engine::SequenceHandle TimerHandler;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restart();
    void StopWait();
    engine::Sequence Wait();
};
