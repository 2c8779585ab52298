#pragma once
// The event hub of a level: every subsystem raises and listens to these static events. Each event
// starts out holding one handler that does nothing (again after a run-state reset), so raising one
// never needs a test for listeners.
#include "core/rig/Core.h"
#include "core/flow/GameplayController.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/event.h"
#include "engine/kernel/object.h"

class EventsController : public engine::Component {
public:
    enum class GoToStoreReason { UNKNOWN = 0, HINT = 1, COINS = 2, LIFE = 3 };

    // In declaration order.
    static inline engine::Event<> OnCharacterDie;
    static inline engine::Event<> OnCharacterReachFinish;
    static inline engine::Event<> OnLifeSpend;
    static inline engine::Event<> OnLifeAdd;
    static inline engine::Event<> OnAllLifeSpend;
    static inline engine::Event<> OnLevelRestart;
    static inline engine::Event<> OnGameStart;
    static inline engine::Event<WinLooseCondition::Condition, Core::EGameEvent> OnGameOver;
    static inline engine::Event<WinLooseCondition::Condition> OnCondition;
    static inline engine::Event<GameplayController::EGameplayState> OnGameStateChanged;
    static inline engine::Event<GameplayController::EGameplayState> OnGamePhaseChanged;
    static inline engine::Event<GoToStoreReason> GoToStore;

    // Clears every event and gives each its handler that does nothing.
    static void ResetEvents();
};
