/*
 * Drives a level scene from the player's input to the decided game. Awake subscribes to the coin
 * and event-hub signals and resolves the level's record, and Start counts the level as played.
 * Mechanisms and the knight then report through the On...Done methods, which go through
 * ChangePhase, where GameOver blocks any further phase. SetGameState is the lower step: it stores
 * and announces a state without that guard, and both the game-over handler and the princess
 * meeting use it to close the level. Update runs the meeting test and the level clock until then.
 */
#include "core/flow/GameplayController.h"

#include <string>

#include "actors/CameraController.h"
#include "actors/Hero.h"
#include "core/flow/CoinsController.h"
#include "core/flow/EventsController.h"
#include "core/flow/LevelsManager.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/time.h"
#include "liquids/EdgeToBoxManager.h"
#include "core/flow/PrincessRunController.h"
#include "meta/Princess.h"
#include "meta/castle/RewardManager.h"

LF_REGISTER_COMPONENT(GameplayController)

const char* GameplayController::StateName(EGameplayState s) {
    // The switch has no default, so a compiler that checks enums can point out a new state without
    // a name. A number outside the enum falls through to "Unknown".
    switch (s) {
        case EGameplayState::NotInitialized: return "NotInitialized";
        case EGameplayState::Development: return "Development";
        case EGameplayState::PlayerInput: return "PlayerInput";
        case EGameplayState::WaitConstructionMotionDone: return "WaitConstructionMotionDone";
        case EGameplayState::WaitCharacterMotionDone: return "WaitCharacterMotionDone";
        case EGameplayState::HeroMovement: return "HeroMovement";
        case EGameplayState::WaithHeroCombat: return "WaithHeroCombat";
        case EGameplayState::GameOver: return "GameOver";
        case EGameplayState::Menu: return "Menu";
    }
    return "Unknown";
}

void GameplayController::Serialize(engine::Archive& ar) {
    ar("gameplayState", gameplayState);
    ar("ui_object", ui_object);
}

// ---------------------------------------------------------------- creation
void GameplayController::Awake() {
    // The handler holds a weak reference and tests it, so a coin report that comes after this
    // object is gone does nothing. A lambda can't be found again by its value, so the token is
    // kept for OnDestroy.
    coinToken_ = Hero::PlayerTakeCoin.Add([self = engine::Ref<GameplayController>(this)] {
        if (GameplayController* g = self.get()) g->PlayerTakeCoin();
    });
    // Both subscriptions stand before the early returns below, so the removals in OnDestroy have a
    // match whichever way Awake ends.
    EventsController::OnGamePhaseChanged.Add(this, &GameplayController::OnGameplayStateChanged);
    EventsController::OnGameOver.Add(this, &GameplayController::OnGameOver);
    if (Core::AlreadyDestroyed()) return;

    if (engine::GameObject* ui = ui_object.get(); ui && !ui->activeSelf()) {
        ui->SetActive(true);
        engine::Log::Info(ui->name() + " " + (ui->activeSelf() ? "True" : "False"));
    }
    // A scene stored in Development stays there, which also keeps input allowed. Any other stored
    // state starts as PlayerInput.
    if (gameplayState != EGameplayState::Development) gameplayState = EGameplayState::PlayerInput;
    if (engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false)) return;

    if (LevelData* data = LevelsManager::GetCurLevelData()) {
        levelData = data;
        engine::Log::Info("<color=green> Success while get level data " + data->name() + " </color>");
    }
    // This runs even when no record was found. The conditions are then handed null.
    if (WinLooseCondition* conditions = WinLooseCondition::Get()) conditions->SetLevelData(levelData.get());
    if (engine::GameObject* visual = engine::GameObject::Find("Visual")) visual->AddComponent<EdgeToBoxManager>();
}

void GameplayController::Start() {
    // The level counts as played in its first frame. The castle scene is no level.
    if (engine::SceneManager::GetActiveScene().buildIndex == LevelsManager::GetCastleScene(false)) return;
    if (!CoreSingleton<LevelsManager>::Get()) return;
    // Called for its effect, not its number: it makes LevelsManager resolve the active scene
    // before the reward and the save ask about the level.
    LevelsManager::GetCurLevel();
    if (RewardManager* rewards = CoreSingleton<RewardManager>::Get()) rewards->EnsureLevelReward();
    gameTime = 0;
    if (SaveLoad* save = SaveLoad::instance()) save->LevelStart();
}

void GameplayController::OnDestroy() {
    Hero::PlayerTakeCoin.Remove(coinToken_);
    EventsController::OnGamePhaseChanged.Remove(this, &GameplayController::OnGameplayStateChanged);
    EventsController::OnGameOver.Remove(this, &GameplayController::OnGameOver);
}

// ---------------------------------------------------------------- states and phases
bool GameplayController::IsInputAllowed() const {
    return gameplayState == EGameplayState::PlayerInput || gameplayState == EGameplayState::Development;
}

void GameplayController::SetGameState(EGameplayState state) {
    engine::Log::Info(std::string("<color=cyan>[GAMEPLAY] GAMESTATE state changet to ") + StateName(state) + " </color>");
    // Stored before the event is raised, so a handler that reads gameplayState or calls
    // IsInputAllowed already sees the new state.
    gameplayState = state;
    EventsController::OnGameStateChanged.Invoke(state);
}

// All the work stands before the first wait. Moving a co_await above it would delay the state and
// both events to a later frame, and callers of ChangePhase count on them being done on return.
engine::Sequence GameplayController::PhaseChange(EGameplayState state) {
    engine::Log::Info(std::string("<color=magenta>[GAMEPLAY] Phase state changet to ") + StateName(state) + " </color>");
    SetGameState(state);
    EventsController::OnGamePhaseChanged.Invoke(state);
    co_await engine::NextFrame();
}

void GameplayController::ChangePhase(EGameplayState state) {
    // A decided level stays decided: late callbacks of mechanisms and of the knight must not make
    // anything operable again.
    if (gameplayState == EGameplayState::GameOver) return;
    StartCoroutine(PhaseChange(state));
}

void GameplayController::SetGamePhase(EGameplayState state) { ChangePhase(state); }
void GameplayController::OnInputDone() { ChangePhase(EGameplayState::WaitConstructionMotionDone); }
void GameplayController::OnConstructionMotionDone() { ChangePhase(EGameplayState::HeroMovement); }

void GameplayController::OnKnightMotionDone() {
    // The end of a walk must not hand input back while a combat is awaited; that state has to be
    // left by another call.
    if (gameplayState == EGameplayState::WaithHeroCombat) return;
    ChangePhase(EGameplayState::PlayerInput);
}

void GameplayController::OnKnightFinishDone() {
    engine::Log::Info("Finish !!!! Player win the game");
    EventsController::OnCharacterReachFinish.Invoke();
}

// Only Win and Loose close the level; other game events leave the state alone. While
// conditionsLocked is set, even those two are ignored here. OnGamePhaseChanged is not raised on
// this path, only OnGameStateChanged.
void GameplayController::OnGameOver(WinLooseCondition::Condition, Core::EGameEvent gameEvent) {
    if (conditionsLocked) {
        engine::Log::Info("<color=red>[CONDITIONS] Conditions are locked and game over cant be checked</color>");
        return;
    }
    if (gameEvent == Core::EGameEvent::Win || gameEvent == Core::EGameEvent::Loose) SetGameState(EGameplayState::GameOver);
}

void GameplayController::PlayerTakeCoin() {
    // The flag tells the knight and the liquids that the collection runs. Without a gold run the
    // knight's own report has decided the level already.
    suckingCoins = true;
    if (CoinsController* coins = CoinsController::Get()) coins->SuckCoins();
    else engine::Log::Error("[GAMEPLAY] no CoinsController in the level: the coins are not collected");
}

// ---------------------------------------------------------------- per frame
void GameplayController::Update() {
    if (gameplayState == EGameplayState::GameOver || gameplayState == EGameplayState::Menu) return;
    // In a princess-run link with a next scene the run decides, not the meeting.
    if (!PrincessRunController::ControlWinByRunScript()) PrincessTest();
    // The meeting test may just have ended the level, so the state is read again. The deciding
    // frame then adds nothing to gameTime.
    if (gameplayState == EGameplayState::GameOver) return;
    gameTime += engine::Time::deltaTime;
}

void GameplayController::PrincessTest() {
    Princess* princess = Princess::get();
    Hero* knight = Hero::instance();
    if (!princess || !knight) return;
    const engine::Vec3 p = princess->transform().position();
    const engine::Vec3 k = knight->transform().position();
    // The distance in the plane of play: the two may stand at different depths.
    const float dx = p.x - k.x, dy = p.y - k.y;
    // Squares are compared to spare a root: offsets 0.9 and 1.1 give 2.02, below 2.25, and count
    // as a meeting, while exactly 1.5 apart does not. A knight in the air never meets the
    // princess.
    if (dx * dx + dy * dy >= 1.5f * 1.5f || !knight->IsGrounded()) return;
    // Time runs down only in frames where the two are close and the knight is grounded, and it
    // isn't refilled when they part. With 0.3 s and frames of 0.02 s, that is about 15 frames of
    // contact in total before the level is decided.
    if (t_overTime > 0) {
        t_overTime -= engine::Time::deltaTime;
        return;
    }
    // The state is closed first, so phase changes set off by the steps below are refused by
    // ChangePhase. The win delay is set to 0 before PRINCESS_SAVED is raised, so listeners find it
    // already in place.
    SetGameState(EGameplayState::GameOver);
    needToGetRewardByForce = true;
    engine::Log::Info("Flip princess to hero");
    if (princess->allowFlipToPrince) princess->FlipTo(k);
    if (WinLooseCondition* conditions = WinLooseCondition::Get()) conditions->SetWinDelay(0);
    knight->StopCharacter(100);
    if (CameraController* camera = CameraController::instance()) camera->SetTarget(&knight->transform(), &princess->transform());
    EventsController::OnCondition.Invoke(WinLooseCondition::Condition::PRINCESS_SAVED);
}
