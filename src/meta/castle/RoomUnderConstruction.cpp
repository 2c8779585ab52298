/*
 * Shows and hides a cover through two animator bools. Close activates the object before it touches
 * the animator, Open only clears the closed bool, and Opened deactivates the object as a separate
 * last step. Update drives the same two calls from a flag.
 */
#include "meta/castle/RoomUnderConstruction.h"

#include "core/audio/RandomPlaySound.h"
#include "engine/anim/animator.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(RoomUnderConstruction)
LF_REGISTER_METHOD(RoomUnderConstruction, Opened)

void RoomUnderConstruction::Serialize(engine::Archive& ar) {
    ar("anim", anim);
    ar("idleSound", idleSound);
    ar("changeState", changeState);
    ar("currentState", currentState);
    ar("debugSetImmediately", debugSetImmediately);
}

void RoomUnderConstruction::Close(bool setImmediately) {
    gameObject()->SetActive(true);
    if (engine::Animator* a = anim.get()) {
        a->SetBool(now, setImmediately);
        a->SetBool(close, true);
    }
    if (setImmediately)
        if (RandomPlaySound* s = idleSound.get()) s->RandomPlay();
}

void RoomUnderConstruction::Open() {
    if (engine::Animator* a = anim.get()) a->SetBool(close, false);
}

void RoomUnderConstruction::Opened() { gameObject()->SetActive(false); }

void RoomUnderConstruction::Update() {
    // Each raised flag gives one toggle: with currentState false the cover closes and currentState
    // becomes true. Direct calls to Close or Open leave currentState as it was.
    if (!changeState) return;
    changeState = false;
    const bool was = currentState;
    currentState = !currentState;
    if (was) Open();
    else Close(debugSetImmediately);
}
