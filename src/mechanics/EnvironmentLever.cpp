/*
 * Swings a lever's handle and fires the event of the position it reaches. Both ways in, TryToUse
 * and the registered OnClick, end in one Swing coroutine; TryToUse adds the check that an action
 * controller exists and is idle. The state field doubles as a lock: Swing holds it at Transition
 * while the handle moves, and both ways in refuse a use until it settles.
 */
#include "mechanics/EnvironmentLever.h"

#include <algorithm>
#include <cstdio>

#include "core/flow/ActionsController.h"
#include "core/flow/GameplayController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(EnvironmentLever)
LF_REGISTER_METHOD(EnvironmentLever, OnClick)
LF_REGISTER_METHOD(EnvironmentLever, SetLeverAngle)

const char* EnvironmentLever::StateName(ELeverState s) {
    switch (s) {
        case ELeverState::Up: return "Up";
        case ELeverState::Down: return "Down";
        case ELeverState::Transition: return "Transition";
    }
    return "Up";
}

void EnvironmentLever::Serialize(engine::Archive& ar) {
    InteractableObject::Serialize(ar);
    ar("state", state);
    ar("onInputDoneEvent", onInputDoneEvent);
    ar("autoReturn", autoReturn);
    ar("singleUse", singleUse);
    ar("isUsed", isUsed);
    ar("OnLeverUp", OnLeverUp);
    ar("OnLeverDown", OnLeverDown);
    ar("leverUpRotation", leverUpRotation);
    ar("leverDownRotation", leverDownRotation);
    ar("handleParnet", handleParnet);
    ar("tip", tip);
}

void EnvironmentLever::Awake() { InitIntObject(); }

void EnvironmentLever::Highlight(float alpha) {
    if (engine::GameObject* t = tip.get()) t->SetActive(alpha > 0);
}

void EnvironmentLever::SetLeverAngle(float angle) {
    if (engine::GameObject* h = handleParnet.get()) h->transform().SetLocalEulerAngles({0, 0, angle});
}

void EnvironmentLever::OnClick() {
    engine::Log::Info("On Click");
    if (state == ELeverState::Transition || blocked || (singleUse && isUsed)) return;
    isUsed = true;
    Highlight(0);
    OnObjectUsed();
    OnTurnOn();
    StartCoroutine(Swing(state == ELeverState::Up ? ELeverState::Down : ELeverState::Up));
}

bool EnvironmentLever::TryToUse() {
    ActionsController* actions = ActionsController::Get();
    if (!actions || blocked || actions->IsBusy() || state == ELeverState::Transition || (singleUse && isUsed))
        return false;
    OnClick();
    return true;
}

engine::Sequence EnvironmentLever::Swing(ELeverState newState) {
    // Both angles are read before state becomes Transition, because AngleOf gives the up angle for
    // anything but Down; read later, a lowered lever would start its swing from the wrong end.
    const float a1 = AngleOf(state);
    const float a2 = AngleOf(newState);
    char buf[96];
    std::snprintf(buf, sizeof buf, " a1[%.2f] -> a2[%.2f]", a1, a2);
    engine::Log::Info(name() + " Change state -> " + StateName(newState) + buf);
    const ELeverState old = state;
    state = ELeverState::Transition;
    float t = 0;
    while (t < 1) {
        // At 4 per second the swing lasts about 0.25 s, and the min stops an overshoot: from 60 to
        // -60, t = 0.5 gives 0 and t = 1.1 still gives -60.
        t += engine::Time::deltaTime * 4;
        SetLeverAngle(a1 + (a2 - a1) * std::min(t, 1.0f));
        co_await engine::NextFrame();
    }
    // The event fires while state is still Transition, so a listener that calls OnClick on this
    // lever is refused.
    if (newState == ELeverState::Down) OnLeverDown.Invoke();
    else OnLeverUp.Invoke();
    if (autoReturn) {
        co_await engine::WaitForSeconds(0.2f);
        t = 0;
        do {
            t += engine::Time::deltaTime * 1.5f;
            SetLeverAngle(a2 + (a1 - a2) * std::min(t, 1.0f));
            co_await engine::NextFrame();
        } while (t < 1);
        // The way back takes about 0.67 s and invokes no event; afterwards the lever stands in its
        // old state again.
        state = old;
    } else {
        state = newState;
    }
    if (onInputDoneEvent)
        if (GameplayController* gc = GameplayController::Get()) gc->OnInputDone();
}
