/*
 * Keeps the button in step with SkipController through events: enabling draws the current count
 * and subscribes, later changes arrive in Redraw, and a decided result arrives in Withdraw. The
 * block flag joins the two sources of refusal, and no method here clears it once set. The two
 * bubbles poll the pointer every frame instead: one is shown at scene start on request, the other
 * is a wait that each press starts again.
 */
#include "ui/controls/UI_SkipButton.h"

#include "core/economy/SkipController.h"
#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Core.h"
#include "engine/input.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"
#include "engine/widgets/selectable.h"

LF_REGISTER_COMPONENT(UI_SkipButton)
LF_REGISTER_METHOD(UI_SkipButton, TryToSkip)
LF_REGISTER_COMPONENT(UI_SkipReminderBubble)
LF_REGISTER_COMPONENT(UI_HintsReminderBubble)

namespace {
// A press of the pointer (the mouse's left button is also the single touch).
bool Touched() { return engine::Input::GetMouseButtonDown(0); }
}  // namespace

// ---------------------------------------------------------------- skip button
void UI_SkipButton::Serialize(engine::Archive& ar) {
    ar("T_Quantity", T_Quantity);
    ar("counterAnim", counterAnim);
    ar("reminderBubble", reminderBubble);
    ar("addObject", addObject);
}

void UI_SkipButton::OnEnable() {
    if (!Core::AlreadyDestroyed())
        if (SkipController* skips = CoreSingleton<SkipController>::Get()) Redraw(skips->GetQuantity());
    SkipController::NewQuantity.Add(this, &UI_SkipButton::Redraw);
    WinLooseCondition::PrepareToGameOver.Add(this, &UI_SkipButton::Withdraw);
    EventsController::OnGameOver.Add(this, &UI_SkipButton::OnGameOver);
    // Runs after the first draw, so a level that accepts no skip still shows the count but refuses
    // presses.
    if (!SkipController::LevelAcceptsSkip()) Withdraw();
}

void UI_SkipButton::OnDisable() {
    SkipController::NewQuantity.Remove(this, &UI_SkipButton::Redraw);
    WinLooseCondition::PrepareToGameOver.Remove(this, &UI_SkipButton::Withdraw);
    EventsController::OnGameOver.Remove(this, &UI_SkipButton::OnGameOver);
}

// Once the result is decided (or a win is on its way) a skip is no longer offered.
void UI_SkipButton::Withdraw() {
    block = true;
    if (engine::Button* button = gameObject()->GetComponent<engine::Button>()) button->interactable = false;
}

void UI_SkipButton::OnGameOver(WinLooseCondition::Condition, Core::EGameEvent) { Withdraw(); }

void UI_SkipButton::Redraw(int count) {
    if (T_Quantity) T_Quantity->text = std::to_string(count);
    // Must compare before currentCount is overwritten: going from 3 to 2 sends "sub", while an
    // unchanged 3 sends "add", as does a first draw of 3 against the initial 0.
    if (engine::Animator* a = counterAnim.get()) a->SetTrigger(count < currentCount ? "sub" : "add");
    currentCount = count;
    if (addObject) addObject->SetActive(count <= 0);
}

void UI_SkipButton::TryToSkip() {
    if (block) return;
    // The latch takes the result of Skip, so a false leaves the button open to another press.
    if (SkipController* skips = CoreSingleton<SkipController>::Get()) block = skips->Skip();
}

// ---------------------------------------------------------------- skip reminder
void UI_SkipReminderBubble::Serialize(engine::Archive& ar) { ar("reminderBubble", reminderBubble); }

void UI_SkipReminderBubble::Start() {
    SkipController* skips = CoreSingleton<SkipController>::Get();
    if (!skips || !skips->NeedShowSkipReminder()) return;
    if (engine::Animator* bubble = reminderBubble.get()) bubble->gameObject()->SetActive(true);
    // Withdrawing the request makes the bubble a one-time notice: a later Start finds false and
    // returns early.
    skips->SetNeedShowSkipReminder(false);
}

void UI_SkipReminderBubble::Update() {
    engine::Animator* bubble = reminderBubble.get();
    if (bubble && bubble->gameObject()->activeSelf() && Touched()) bubble->SetTrigger("Hide");
}

// ---------------------------------------------------------------- hint reminder
void UI_HintsReminderBubble::Serialize(engine::Archive& ar) {
    ar("reminderBubble", reminderBubble);
    ar("timer", timer);
}

void UI_HintsReminderBubble::OnEnable() { Restart(); }
void UI_HintsReminderBubble::OnDisable() { StopWait(); }

void UI_HintsReminderBubble::Update() {
    if (Touched()) Restart();
}

void UI_HintsReminderBubble::StopWait() {
    engine::Animator* bubble = reminderBubble.get();
    if (bubble && bubble->gameObject()->activeSelf()) bubble->SetTrigger("Hide");
    TimerHandler.Stop();
}

void UI_HintsReminderBubble::Restart() {
    // The running wait has to end before the next begins, or the older one would still show the
    // bubble at its own time. With a timer of 10, a press at second 7 moves the bubble from second
    // 10 to second 17.
    StopWait();
    TimerHandler = StartCoroutine(Wait());
}

engine::Sequence UI_HintsReminderBubble::Wait() {
    co_await engine::WaitForSeconds(timer);
    if (engine::Animator* bubble = reminderBubble.get()) bubble->gameObject()->SetActive(true);
}
