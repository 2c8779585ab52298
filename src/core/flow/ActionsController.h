#pragma once
// The action lock of a level: the player operates one mechanism at a time, and none once the game
// is decided. A mechanism takes the lock when it starts moving (Lock) and gives it back with its
// release delay once it has settled (Unlock).
#include <cstdint>

#include "core/rig/Core.h"
#include "core/rig/Singleton.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"

class ActionsController : public Singleton<ActionsController> {
public:
    static inline engine::Event<> ActionBusy;
    static inline engine::Event<> ActionRelease;

    // --- fields, in declaration order ---
    bool globalLock = false;
    bool locked = false;
    engine::SequenceHandle releaseDelayRoutine;
    int32_t actionsCounter = 0;

    bool IsBusy() const;
    // False (and nothing changes) while busy; otherwise takes the lock.
    bool Lock();
    // Releases the lock after `releaseDelay` seconds of game time (at once for 0 or less); a second
    // call before the release restarts the wait. Nothing happens while nothing is busy.
    void Unlock(float releaseDelay);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence ReleaseSequence(float delay);
    void Release();
    void OnPrepareToGameOver();
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    bool subscribed_ = false;
};
