#pragma once
// A lever: tapped, its handle swings between the up and the down angle in a quarter of a second,
// invokes the event of the state it reached, optionally swings back by itself, and reports the
// player's input as done. By default it can be used once.
#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"
#include "engine/kernel/sequence.h"
#include "mechanics/InteractableObject.h"

class EnvironmentLever : public InteractableObject {
public:
    enum class ELeverState { Up = 0, Down = 1, Transition = 2 };
    static const char* StateName(ELeverState s);

    ELeverState state = ELeverState::Up;
    bool onInputDoneEvent = true;
    bool autoReturn = false;
    bool singleUse = true;
    bool isUsed = false;
    engine::PersistentEvent<> OnLeverUp, OnLeverDown;
    float leverUpRotation = 60;
    float leverDownRotation = -60;
    engine::Ref<engine::GameObject> handleParnet;
    engine::Ref<engine::GameObject> tip;

    void OnClick();
    void Highlight() override { Highlight(1); }
    void Highlight(float alpha);
    bool TryToUse() override;
    void SetLeverAngle(float angle);

    void Serialize(engine::Archive& ar) override;
    void Awake() override;

private:
    float AngleOf(ELeverState s) const { return s == ELeverState::Down ? leverDownRotation : leverUpRotation; }
    engine::Sequence Swing(ELeverState newState);
};
