/*
 * Gives each event of the hub one handler that does nothing, at program start and again at each
 * run-state reset. Because Clear drops every handler, listeners that should outlive a reset must
 * subscribe again.
 */
#include "core/flow/EventsController.h"

#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"

LF_REGISTER_COMPONENT(EventsController)

namespace {
template <class... A>
void DoNothing(A...) {}

template <class... A>
void Restart(engine::Event<A...>& e) {
    // Clear comes first, so repeated resets leave one empty handler rather than a growing pile.
    e.Clear();
    e.Add(&DoNothing<A...>);
}

[[maybe_unused]] const int kInitialHandlers = [] {
    EventsController::ResetEvents();
    return engine::RunState::OnReset([] { EventsController::ResetEvents(); });
}();
}  // namespace

void EventsController::ResetEvents() {
    Restart(OnCharacterDie);
    Restart(OnCharacterReachFinish);
    Restart(OnLifeSpend);
    Restart(OnLifeAdd);
    Restart(OnAllLifeSpend);
    Restart(OnLevelRestart);
    Restart(OnGameStart);
    Restart(OnGameOver);
    Restart(OnCondition);
    Restart(OnGameStateChanged);
    Restart(OnGamePhaseChanged);
    Restart(GoToStore);
}
