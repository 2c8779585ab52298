#pragma once
// The state machine of a level scene: it waits for the player's input, for a mechanism to settle and
// for the knight's walk, until the game is over. A phase change is complete when its call returns:
// the state is stored and EventsController::OnGameStateChanged and OnGamePhaseChanged are raised,
// in that order, inside the call.
//
// Once the level is in GameOver, late callbacks of mechanisms and of the knight change no phase any
// more, so nothing becomes operable again in a decided level.
#include <cstdint>
#include <string>

#include "core/rig/Core.h"
#include "core/flow/LevelData.h"
#include "core/rig/Singleton.h"
#include "core/flow/WinLooseCondition.h"
#include "engine/kernel/sequence.h"

class GameplayController : public Singleton<GameplayController> {
public:
    enum class EGameplayState {
        NotInitialized = 0,
        Development = 1,
        PlayerInput = 2,
        WaitConstructionMotionDone = 3,
        WaitCharacterMotionDone = 4,
        HeroMovement = 5,
        WaithHeroCombat = 6,
        GameOver = 7,
        Menu = 8,
    };
    static const char* StateName(EGameplayState s);

    // --- fields, in declaration order ---
    EGameplayState gameplayState = EGameplayState::NotInitialized;
    engine::Ref<engine::GameObject> ui_object;
    engine::Ref<LevelData> levelData;
    bool suckingCoins = false;
    bool needToGetRewardByForce = false;
    bool conditionsLocked = false;
    int32_t hintUsed = 0;
    int32_t livesForCoins = 0, livesForAD = 0, savedWinStreak = 0;
    bool goldenTangleUsed = false;
    float coinsReward = 0;
    float t_overTime = 0.3f;
    float gameTime = 0;

    // --- operations ---
    bool IsInputAllowed() const;
    void SetGameState(EGameplayState state);
    void SetGamePhase(EGameplayState state);
    void OnInputDone();
    void OnConstructionMotionDone();
    void OnKnightMotionDone();
    void OnKnightFinishDone();
    void SetConditionsLocked(bool locked) { conditionsLocked = locked; }
    float CoinsReward() const { return coinsReward; }
    void SetCoinsReward(float reward) { coinsReward = reward; }
    void OnCondition(WinLooseCondition::Condition) {}
    void OnGameplayStateChanged(EGameplayState) {}
    void OnGameOver(WinLooseCondition::Condition condition, Core::EGameEvent gameEvent);
    void PlayerTakeCoin();

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence PhaseChange(EGameplayState state);
    void ChangePhase(EGameplayState state);
    void PrincessTest();

    engine::Event<>::Token coinToken_ = 0;
};
